// The directives the assistant repeats of the user's phrases, and its questions for the
// folders of packages.
#include "assistant/repeated_directives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A directive as the cases write it: the text to give, or "folders of LIST" for a #require.
std::vector<std::string> Shown(const std::vector<AssistantDirective>& directives) {
    std::vector<std::string> shown;
    for (const AssistantDirective& directive : directives)
        shown.push_back(directive.kind == DirectiveKind::PackageFolders
                            ? "folders of " + directive.text
                            : directive.text);
    return shown;
}

TEST(RepeatedDirectives, OpensAndFoldersInTheirSafeFormAndNoLoadOfCode) {
    const struct {
        const char* name;
        const char* phrase;
        std::vector<std::string> directives;
    } cases[] = {
        {"open", "open List;;\n", {"open List;;\n"}},
        {"open!", "open! Printf;;\n", {"open Printf;;\n"}},
        {"open of a path, code after it",
         "open Stdlib.List let x = 1;;\n",
         {"open Stdlib.List;;\n"}},
        // A load runs the library's code, and adds nothing to the load path.
        {"a load", "#load \"str.cma\";;\n", {}},
        {"a load in a folder", "#load \"C:\\\\lib\\\\a b.cma\";;\n", {}},
        {"load_rec", "#load_rec \"lib/x/m.cmo\";;", {}},
        {"the folder of a library, then its load",
         "#directory \"C:\\\\lib\";; #load \"a b.cma\";;\n",
         {"#directory \"C:\\\\lib\";;\n"}},
        {"decimal escape becomes the byte, escaped again",
         "#directory \"a\\059b\";;",
         {"#directory \"a;b\";;\n"}},
        {"topfind, and a require's folders",
         "#use \"topfind\";;\n#require \"str,unix\";;\n",
         {"#use \"topfind\";;\n", "folders of str,unix"}},
        {"several phrases, one line",
         "open List;; #cd \"..\";; let x = 1;;",
         {"open List;;\n", "#cd \"..\";;\n"}},
        {"a use of another file runs code", "#use \"script.ml\";;\n", {}},
        {"a quote inside stays inside",
         "#directory \"a\\\";; Sys.command \\\"x\";;\n",
         {"#directory \"a\\\";; Sys.command \\\"x\";;\n"}},
        {"code after a directive", "#cd \"a\" ;; \"x\";;", {"#cd \"a\";;\n"}},
        // Phrases end at a ";;" of code only: one in a comment or a character ends nothing.
        {"a comment holding phrases",
         "1;; (* ;; open Unix;; *) ';';; open List;;",
         {"open List;;\n"}},
        {"trailing text is refused", "#cd \"a\" foo;;", {}},
        {"require of odd characters", "#require \"a\\\"b\";;", {}},
        {"require of nothing", "#require \" , \";;", {}},
        {"unterminated string", "#directory \"a;;\n", {}},
        {"open of a value", "open x;;", {}},
        {"local open", "let open List in map;;", {}},
        {"a let", "let f x = x;;\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.directives, Shown(RepeatedDirectives(c.phrase))) << c.name;
}

TEST(PackageFolders, TheQuestionNamesEachPackageAndTheAnswerGivesTheFolders) {
    EXPECT_EQ("List.iter (Printf.printf \"\\nkestrune-folder: %S\") (List.map "
              "Findlib.package_directory (Findlib.package_deep_ancestors !Topfind.predicates "
              "[\"str\"; \"unix\"; \"a.b\"])); print_newline ();;\n",
              PackageFoldersQuestion("str, unix a.b"));
    // As a toplevel prints it (%S), a folder given twice once; text that is not a line of the
    // mark, or whose literal is broken, is no folder.
    const std::string answer = "\nkestrune-folder: \"Z:/switch/lib/ocaml\"\n"
                               "kestrune-folder: \"C:\\\\Users\\\\\\195\\169 \\\"q\\\"\"\n"
                               "kestrune-folder: \"Z:/switch/lib/ocaml\"\n"
                               "say kestrune-folder: \"not/this\"\n"
                               "kestrune-folder: \"broken\n"
                               "- : unit = ()\n";
    EXPECT_EQ((std::vector<std::string>{"Z:/switch/lib/ocaml", "C:\\Users\\\xc3\xa9 \"q\""}),
              ReadPackageFolders(answer));
    EXPECT_TRUE(ReadPackageFolders("Exception: Fl_package_base.No_such_package (\"nope\", \"\").\n")
                    .empty());
    EXPECT_EQ("#directory \"C:\\\\Users\\\\\\\"q\\\"\";;\n",
              DirectoryDirective("C:\\Users\\\"q\""));
}

TEST(QuoteOcamlString, EscapesWhatWouldEndOrBendTheLiteral) {
    EXPECT_EQ("\"plain\"", QuoteOcamlString("plain"));
    EXPECT_EQ("\"a\\\"b\\\\c\"", QuoteOcamlString("a\"b\\c"));
    EXPECT_EQ("\"l\\010\\013\\127\"", QuoteOcamlString("l\n\r\x7f"));
    EXPECT_EQ("\"\xc3\xa9\"", QuoteOcamlString("\xc3\xa9"));
}

} // namespace
