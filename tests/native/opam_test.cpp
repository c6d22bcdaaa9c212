// opam's rules: the root, the config file's switch, safe switch names, the order of the
// toplevels found, the child's environment block and command line, and the versions read.
#include "finding/opam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Checks opam's rules on plain strings, with no opam installed: tables pair an input with the
// exact text or answer expected. The checks go from finding the root and the current switch,
// through turning its name into a folder and choosing among the toplevels, to the environment and
// command line of the child and the version it reports. Questions about files are answered by
// `InFiles` from the global `Files`, which a test must fill before it calls a function that asks.
TEST(OpamRoot, FromOpamRootElseLocalAppData) {
    struct Case {
        const char* opamRoot;
        const char* localAppData;
        const char* root;
    } cases[] = {
        {"", "C:\\Users\\me\\AppData\\Local", "C:\\Users\\me\\AppData\\Local\\opam"},
        {"", "C:\\Users\\me\\AppData\\Local\\", "C:\\Users\\me\\AppData\\Local\\opam"},
        {"D:\\opam-root", "C:\\Users\\me\\AppData\\Local", "D:\\opam-root"},
        {"D:\\opam-root", "", "D:\\opam-root"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.root, OpamRootFolder(c.opamRoot, c.localAppData))
            << c.opamRoot << " | " << c.localAppData;
}

// Only a quoted `switch` field outside comments, lists and sections counts. Comments run from # to
// the line's end or between (* and *), which nest: in the "old" case the first *) closes the inner
// comment, so "older" is still commented out. Backslash escapes are undone, triple quotes are
// accepted, and a string without its closing quote gives the text up to the end. A bare word such
// as `switch: default` gives no name.
TEST(OpamConfig, TheTopLevelSwitchFieldUnquoted) {
    struct Case {
        const char* text;
        const char* name; // null: none
    } cases[] = {
        {"opam-version: \"2.0\"\nswitch: \"default\"\n", "default"},
        {"switch:\"4.14.2\"", "4.14.2"},
        {"# switch: \"commented\"\nswitch: \"real\"", "real"},
        {"(* switch: \"old\" (* nested *) switch: \"older\" *)\nswitch: \"new\"", "new"},
        {"installed-switches: [\"a\" \"switch\" \"b\"]\nswitch: \"b\"", "b"},
        // A field of the same name inside a section is not the current switch.
        {"repo { switch: \"inner\" }\nswitch: \"outer\"", "outer"},
        {"switch: \"C:\\\\Users\\\\me\\\\project\"", "C:\\Users\\me\\project"},
        {"switch: \"with \\\"quotes\\\"\"", "with \"quotes\""},
        {"switch: \"\"\"triple\"\"\"", "triple"},
        {"switch: \"default\"\r\nwrap-build-commands: []\r\n", "default"},
        {"opam-version: \"2.0\"\ninstalled-switches: [\"default\"]\n", nullptr},
        {"switch: default", nullptr},
        {"switch:", nullptr},
        {"switch: \"unterminated", "unterminated"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string name = "unchanged";
        bool found = ReadConfigSwitch(c.text, &name);
        EXPECT_EQ(c.name != nullptr, found) << c.text;
        // Compared only when there is a name on both sides, because a null `c.name` must not be
        // compared with a std::string.
        if (c.name && found) {
            EXPECT_EQ(c.name, name) << c.text;
        }
    }
}

// A plain name becomes a folder under the root, and a full drive path is a local switch whose
// files are in its `_opam` folder, with no doubled backslash when the path already ends in one.
// Other names are refused and give an empty prefix: names of dots alone, relative paths, ".."
// within a path, network paths, quotes, control characters and a blank at the end. "D:project" is
// refused too, as Windows takes it relative to the current folder of drive D.
TEST(OpamConfig, SwitchNamesBecomePathsOnlyWhenSafe) {
    const std::string root = "C:\\Users\\me\\AppData\\Local\\opam";
    struct Case {
        const char* name;
        SwitchNameKind kind;
        const char* prefix;
    } cases[] = {
        {"default", SwitchNameKind::Named, "C:\\Users\\me\\AppData\\Local\\opam\\default"},
        {"4.14.2+flambda", SwitchNameKind::Named,
         "C:\\Users\\me\\AppData\\Local\\opam\\4.14.2+flambda"},
        {"café", SwitchNameKind::Named, "C:\\Users\\me\\AppData\\Local\\opam\\café"},
        {"D:\\work\\project", SwitchNameKind::Local, "D:\\work\\project\\_opam"},
        {"D:\\work\\project\\", SwitchNameKind::Local, "D:\\work\\project\\_opam"},
        {"..", SwitchNameKind::Unsafe, ""},
        {".", SwitchNameKind::Unsafe, ""},
        {"...", SwitchNameKind::Unsafe, ""},
        {"..\\..\\Windows", SwitchNameKind::Unsafe, ""},
        {"a\\b", SwitchNameKind::Unsafe, ""},
        {"a/b", SwitchNameKind::Unsafe, ""},
        {"D:\\work\\..\\other", SwitchNameKind::Unsafe, ""},
        {"D:project", SwitchNameKind::Unsafe, ""},
        {"\\\\server\\share", SwitchNameKind::Unsafe, ""},
        {"x\" -init evil.ml \"", SwitchNameKind::Unsafe, ""},
        {"name ", SwitchNameKind::Unsafe, ""},
        {"tab\there", SwitchNameKind::Unsafe, ""},
        {"", SwitchNameKind::Unsafe, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.kind, ClassifySwitchName(c.name)) << c.name;
        EXPECT_EQ(c.prefix, SwitchPrefix(root, c.name)) << c.name;
    }
}

// A file system of the listed paths.
std::set<std::string> Files;
// Matches the whole path exactly, case included, so a test finds just the spellings it listed. A
// folder exists only if it is listed itself.
bool InFiles(const char* path) {
    return Files.count(path) > 0;
}

// The checks go in order and the first failure is the one named: with no files at all the answer
// is "is not there", not the missing ocaml.exe. The standard library may be in lib\ocaml or
// directly in lib.
TEST(OpamSwitch, ProblemsNameWhatIsMissing) {
    struct Case {
        std::set<std::string> files;
        const char* problem;
    } cases[] = {
        {{"S", "S\\bin\\ocaml.exe", "S\\lib\\ocaml\\stdlib.cma"}, ""},
        {{"S", "S\\bin\\ocaml.exe", "S\\lib\\stdlib.cma"}, ""},
        {{}, "is not there"},
        {{"S", "S\\lib\\ocaml\\stdlib.cma"}, "has no bin\\ocaml.exe"},
        {{"S", "S\\bin\\ocaml.exe"}, "has no standard library (lib\\ocaml\\stdlib.cma)"},
    };
    for (const Case& c : cases) {
        Files = c.files;
        EXPECT_EQ(c.problem, SwitchProblem("S", InFiles)) << c.problem;
    }
}

// The exe must be in a `bin` folder, and the folder above must contain `.opam-switch`.
// "BIN\OCaml.EXE" passes although `InFiles` minds case, because those two parts are cut off before
// the lookup. A path that leaves nothing before `\bin` gives no prefix.
TEST(OpamSwitch, AnExeBelongsToASwitchWhenItsPrefixIsOne) {
    Files = {"C:\\opam\\default\\.opam-switch"};
    EXPECT_EQ("C:\\opam\\default", SwitchPrefixOfExe("C:\\opam\\default\\bin\\ocaml.exe", InFiles));
    EXPECT_EQ("C:\\opam\\default", SwitchPrefixOfExe("C:\\opam\\default\\BIN\\OCaml.EXE", InFiles));
    EXPECT_EQ("", SwitchPrefixOfExe("C:\\opam\\other\\bin\\ocaml.exe", InFiles));
    EXPECT_EQ("", SwitchPrefixOfExe("C:\\opam\\default\\ocaml.exe", InFiles));
    EXPECT_EQ("", SwitchPrefixOfExe("\\bin\\ocaml.exe", InFiles));
}

// The answer is an index into the list as given, or -1 when nothing can be used. Rank comes from
// the source and not from the position, so the first case picks the stored entry at index 3. A
// stored entry with an empty value is passed over, as is an entry whose last field names a
// problem.
TEST(OpamCandidates, TheStoredValueThenTheEnvironmentThenTheRootThenThePath) {
    using S = ToplevelSource;
    struct Case {
        std::vector<Candidate> candidates;
        int chosen;
    } cases[] = {
        {{{S::Path, "p", "", ""},
          {S::RootSwitch, "r", "R", ""},
          {S::EnvironmentSwitch, "e", "E", ""},
          {S::Stored, "s", "", ""}},
         3},
        {{{S::Stored, "", "", ""},
          {S::EnvironmentSwitch, "e", "E", ""},
          {S::RootSwitch, "r", "R", ""},
          {S::Path, "p", "", ""}},
         1},
        // A broken environment switch is skipped for the root's.
        {{{S::EnvironmentSwitch, "e", "E", "has no bin\\ocaml.exe"},
          {S::RootSwitch, "r", "R", ""},
          {S::Path, "p", "", ""}},
         1},
        {{{S::RootSwitch, "r", "R", "is not there"}, {S::Path, "p", "", ""}}, 1},
        {{{S::RootSwitch, "r", "R", "is not there"}}, -1},
        {{}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.chosen, ChooseCandidate(c.candidates)) << c.candidates.size();
}

// The entries as the block the toplevel gets would hold them, a '|' for each NUL.
std::string Block(const std::vector<std::string>& entries) {
    std::string block;
    for (const std::string& entry : entries)
        block += entry + "|";
    return block + "|";
}

// Variable names match without regard to case, and a replaced variable keeps its place and
// spelling: "ocamllib=old" becomes "ocamllib=C:\OCaml\lib". New variables go at the end. The
// switch's bin folder goes in front of the existing Path with a semicolon, but stands alone when
// Path is empty or absent. The entry "=C:=C:\work", whose name itself starts with '=', must come
// through unchanged.
TEST(OpamEnvironment, TheChildGetsWhatOpamsEnvironmentSets) {
    const std::vector<std::string> parent = {"=C:=C:\\work", "Path=C:\\Windows", "ocamllib=old",
                                             "TEMP=C:\\Temp"};
    SwitchLayout full = {"C:\\opam\\default", true, true, true, true};
    SwitchLayout bare = {"C:\\opam\\bare", false, false, false, false};
    // With just the second flag set, CAML_LD_LIBRARY_PATH gets lib\ocaml\stublibs alone, and
    // OCAML_TOPLEVEL_PATH is not added.
    SwitchLayout onlyOcaml = {"C:\\opam\\o", false, true, false, false};
    struct Case {
        std::vector<std::string> parent;
        const char* libraryDir;
        const SwitchLayout* layout;
        const char* block;
    } cases[] = {
        {parent, "C:\\OCaml\\lib", nullptr,
         "=C:=C:\\work|Path=C:\\Windows|ocamllib=C:\\OCaml\\lib|TEMP=C:\\Temp|_NO_DEBUG_HEAP=1||"},
        // No standard library found: the user's OCAMLLIB stays.
        {parent, nullptr, nullptr,
         "=C:=C:\\work|Path=C:\\Windows|ocamllib=old|TEMP=C:\\Temp|_NO_DEBUG_HEAP=1||"},
        {parent, "C:\\opam\\default\\lib\\ocaml", &full,
         "=C:=C:\\work|Path=C:\\opam\\default\\bin;C:\\Windows|ocamllib=C:"
         "\\opam\\default\\lib\\ocaml|"
         "TEMP=C:\\Temp|_NO_DEBUG_HEAP=1|OPAM_SWITCH_PREFIX=C:\\opam\\default|"
         "CAML_LD_LIBRARY_PATH=C:\\opam\\default\\lib\\stublibs;C:"
         "\\opam\\default\\lib\\ocaml\\stublibs|"
         "OCAML_TOPLEVEL_PATH=C:\\opam\\default\\lib\\toplevel||"},
        // What the switch lacks is not set; another switch's values are replaced.
        {{"OPAM_SWITCH_PREFIX=C:\\opam\\other",
          "CAML_LD_LIBRARY_PATH=C:\\opam\\other\\lib\\stublibs"},
         nullptr,
         &onlyOcaml,
         "OPAM_SWITCH_PREFIX=C:\\opam\\o|CAML_LD_LIBRARY_PATH=C:\\opam\\o\\lib\\ocaml\\stublibs|"
         "_NO_DEBUG_HEAP=1|PATH=C:\\opam\\o\\bin||"},
        {{"PATH="},
         nullptr,
         &bare,
         "PATH=C:\\opam\\bare\\bin|_NO_DEBUG_HEAP=1|OPAM_SWITCH_PREFIX=C:\\opam\\bare||"},
        {{}, nullptr, nullptr, "_NO_DEBUG_HEAP=1||"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.block, Block(ChildEnvironment(c.parent, c.libraryDir, c.layout))) << c.block;
}

// Backslashes are doubled only where a quote follows, since elsewhere Windows programs read them
// literally. "C:\dir\" therefore ends in two, or the last one would escape the closing quote. In
// a\"b the backslash becomes two and the quote gets one of its own, three in a row. An empty
// argument needs its pair of quotes, or it would vanish from the command line.
TEST(OpamCommandLine, QuotedSoThatTheChildReadsItBack) {
    struct Case {
        const char* argument;
        const char* quoted;
    } cases[] = {
        {"C:\\Program Files\\opam\\default\\bin\\ocaml.exe",
         "\"C:\\Program Files\\opam\\default\\bin\\ocaml.exe\""},
        {"C:\\dir\\", "\"C:\\dir\\\\\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.quoted, QuoteArgument(c.argument)) << c.argument;

    // The two layouts differ in the last flag, apart from their prefixes, and only the one that
    // has it set gets `-I` with lib\toplevel. A null layout, for a toplevel outside any switch,
    // gives the quoted exe alone.
    SwitchLayout withTopfind = {"C:\\opam\\my switch", false, false, true, true};
    SwitchLayout withoutTopfind = {"C:\\opam\\s", false, false, true, false};
    EXPECT_EQ("\"C:\\opam\\my switch\\bin\\ocaml.exe\" -I \"C:\\opam\\my switch\\lib\\toplevel\"",
              ToplevelCommandLine("C:\\opam\\my switch\\bin\\ocaml.exe", &withTopfind));
    EXPECT_EQ("\"C:\\opam\\s\\bin\\ocaml.exe\"",
              ToplevelCommandLine("C:\\opam\\s\\bin\\ocaml.exe", &withoutTopfind));
    EXPECT_EQ("\"C:\\OCaml\\bin\\ocaml.exe\"",
              ToplevelCommandLine("C:\\OCaml\\bin\\ocaml.exe", nullptr));
}

// The three readers share a signature, so one table can hold the function to call. An answer may
// be a sentence or the bare number, and the version ends before the line break. In the switch
// state the package name must match as a whole: "ocaml-config.3" is not version 3 of ocaml, and
// "ocaml.9.9" in a comment is ignored.
TEST(OpamVersion, FromTheAnswerTheSwitchStateAndTheBanner) {
    struct Case {
        bool (*read)(const std::string&, std::string*);
        const char* text;
        const char* version; // null: none
    } cases[] = {
        {ParseVersionAnswer, "The OCaml toplevel, version 4.13.1\r\n", "4.13.1"},
        {ParseVersionAnswer, "The OCaml toplevel, version 5.3.0+dev0-2024\n", "5.3.0+dev0-2024"},
        {ParseVersionAnswer, "5.3.0\n", "5.3.0"},
        {ParseVersionAnswer, "Cannot find file ocaml.exe", nullptr},
        {ParseVersionAnswer, "", nullptr},
        {VersionFromSwitchState,
         "opam-version: \"2.0\"\ncompiler: [\"ocaml-base-compiler.5.3.0\"]\n"
         "installed: [\"base-threads.base\" \"ocaml.5.3.0\" \"ocaml-config.3\" "
         "\"ocamlfind.1.9.6\"]\n",
         "5.3.0"},
        {VersionFromSwitchState, "installed: [\"ocaml-base-compiler.4.14.2\" \"ocamlfind.1.9.6\"]",
         "4.14.2"},
        {VersionFromSwitchState, "installed: [\"ocaml-config.3\" \"ocamlfind.1.9.6\"]", nullptr},
        {VersionFromSwitchState, "# \"ocaml.9.9\"\ninstalled: [\"ocaml.4.13.1\"]", "4.13.1"},
        {VersionFromBanner, "        OCaml version 4.13.1\r\n\r\n# ", "4.13.1"},
        {VersionFromBanner, "OCaml version 5.3.0\r\nEnter \"#help;;\" for help.", "5.3.0"},
        {VersionFromBanner, "Cannot find file topfind.", nullptr},
    };
    for (const Case& c : cases) {
        std::string version;
        bool found = c.read(c.text, &version);
        EXPECT_EQ(c.version != nullptr, found) << c.text;
        if (c.version && found) {
            EXPECT_EQ(c.version, version) << c.text;
        }
    }
}

} // namespace
