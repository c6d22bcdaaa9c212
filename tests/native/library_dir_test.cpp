// The library directory handed to the interpreter as OCAMLLIB (derived, then chosen by where
// the standard library is), and the bounds on paths.
#include "ground/registry_value.h"
#include "finding/library_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

struct LibraryDirCase {
    const char* exe;
    const char* libraryDir;
};

const LibraryDirCase LibraryDirCases[] = {
    {"C:\\Program Files\\Objective Caml\\bin\\ocaml.exe", "C:\\Program Files\\Objective Caml\\lib"},
    {"D:\\ocaml\\BIN\\ocaml.exe", "D:\\ocaml\\lib"},
    {"D:\\ocaml\\Bin\\ocaml.exe", "D:\\ocaml\\lib"},
    {"D:\\ocaml\\ocaml.exe", "D:\\ocaml"},
    {"D:\\tools\\binaries\\ocaml.exe", "D:\\tools\\binaries"},
    {"D:\\tools\\bin2\\ocaml.exe", "D:\\tools\\bin2"},
    {"D:\\tools\\xbin\\ocaml.exe", "D:\\tools\\xbin"},
    {"C:\\bin\\ocaml.exe", "C:\\lib"},
    {"C:\\ocaml.exe", "C:"},
    {"ocaml.exe", ""},
    {"C:/ocaml/bin/ocaml.exe", ""},
    {"bin\\ocaml.exe", "bin"},
    // UTF-8 passes through byte for byte.
    {"C:\\Ünïcødé λ 天\\bin\\ocaml.exe", "C:\\Ünïcødé λ 天\\lib"},
};

TEST(LibraryDir, DerivesFromInterpreterPath) {
    for (const auto& c : LibraryDirCases) {
        SCOPED_TRACE(c.exe);
        char out[InterpreterPathCapacity];
        ASSERT_TRUE(DeriveLibraryDir(c.exe, out, sizeof out));
        EXPECT_STREQ(c.libraryDir, out);
    }
}

TEST(LibraryDir, RefusesWhatDoesNotFit) {
    // "C:\x\bin\ocaml.exe" gives "C:\x\lib": 8 characters and the terminator.
    char out[9];
    EXPECT_TRUE(DeriveLibraryDir("C:\\x\\bin\\ocaml.exe", out, sizeof out));
    EXPECT_STREQ("C:\\x\\lib", out);
    char small[8] = "garbage";
    EXPECT_FALSE(DeriveLibraryDir("C:\\x\\bin\\ocaml.exe", small, sizeof small));
    EXPECT_STREQ("", small);
}

TEST(LibraryDir, BoundsOnRegistryPaths) {
    // A path of MAX_PATH - 1 units of three bytes each fits; one byte more does not.
    ASSERT_EQ(778u, InterpreterPathCapacity);
    char buffer[1024];
    std::string fits;
    for (int i = 0; i < 259; ++i)
        fits += "\xe5\xa4\xa9";
    std::memcpy(buffer, fits.c_str(), fits.size() + 1);
    EXPECT_TRUE(FitsInterpreterPath(buffer, sizeof buffer));

    std::string tooLong = fits + "a";
    std::memcpy(buffer, tooLong.c_str(), tooLong.size() + 1);
    EXPECT_FALSE(FitsInterpreterPath(buffer, sizeof buffer));

    // A value that fills the whole buffer without a terminator.
    std::memset(buffer, 'b', sizeof buffer);
    EXPECT_FALSE(FitsInterpreterPath(buffer, sizeof buffer));

    buffer[0] = '\0';
    EXPECT_TRUE(FitsInterpreterPath(buffer, sizeof buffer));
}

// The files that exist for the choice under test.
std::set<std::string> ExistingFiles;
std::vector<std::string> Probed;

bool FakeExists(const char* path) {
    Probed.push_back(path);
    return ExistingFiles.count(path) != 0;
}

struct ChoiceCase {
    const char* exe;
    std::vector<std::string> files;
    bool found;
    const char* libraryDir;
};

TEST(LibraryDir, ChoosesTheFolderHoldingTheStandardLibrary) {
    const ChoiceCase cases[] = {
        // OCaml 4: the library straight in lib.
        {"C:\\OCaml\\bin\\ocaml.exe", {"C:\\OCaml\\lib\\stdlib.cma"}, true, "C:\\OCaml\\lib"},
        // OCaml 5: in lib\ocaml.
        {"C:\\OCaml\\bin\\ocaml.exe",
         {"C:\\OCaml\\lib\\ocaml\\stdlib.cma"},
         true,
         "C:\\OCaml\\lib\\ocaml"},
        // Both: lib comes first.
        {"C:\\OCaml\\bin\\ocaml.exe",
         {"C:\\OCaml\\lib\\stdlib.cma", "C:\\OCaml\\lib\\ocaml\\stdlib.cma"},
         true,
         "C:\\OCaml\\lib"},
        // Neither: the derived folder stays for the dialogs, OCAMLLIB is left alone.
        {"C:\\OCaml\\bin\\ocaml.exe", {"C:\\OCaml\\stdlib.cma"}, false, "C:\\OCaml\\lib"},
        // Only the file name counts, not a folder of that name elsewhere.
        {"C:\\OCaml\\bin\\ocaml.exe", {"C:\\OCaml\\lib\\ocaml"}, false, "C:\\OCaml\\lib"},
        // Without a "bin" folder the interpreter's own folder is the first candidate.
        {"D:\\ocaml\\ocaml.exe", {"D:\\ocaml\\stdlib.cma"}, true, "D:\\ocaml"},
        {"D:\\ocaml\\ocaml.exe", {"D:\\ocaml\\ocaml\\stdlib.cma"}, true, "D:\\ocaml\\ocaml"},
        // Nothing derived: no probe at the root of the current drive.
        {"ocaml.exe", {"\\stdlib.cma", "\\ocaml\\stdlib.cma"}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exe) + " with " + (c.files.empty() ? "" : c.files[0]));
        ExistingFiles = std::set<std::string>(c.files.begin(), c.files.end());
        char out[InterpreterPathCapacity];
        EXPECT_EQ(c.found, ChooseLibraryDir(c.exe, FakeExists, out, sizeof out));
        EXPECT_STREQ(c.libraryDir, out);
    }
}

TEST(LibraryDir, ChoiceKeepsToTheBuffer) {
    // "C:\x\lib\ocaml" is 14 characters: it fits 15 bytes, not 14.
    ExistingFiles = {"C:\\x\\lib\\ocaml\\stdlib.cma"};
    char out[15];
    EXPECT_TRUE(ChooseLibraryDir("C:\\x\\bin\\ocaml.exe", FakeExists, out, sizeof out));
    EXPECT_STREQ("C:\\x\\lib\\ocaml", out);
    Probed.clear();
    EXPECT_FALSE(ChooseLibraryDir("C:\\x\\bin\\ocaml.exe", FakeExists, out, 14));
    EXPECT_STREQ("C:\\x\\lib", out);
    EXPECT_EQ(std::vector<std::string>{"C:\\x\\lib\\stdlib.cma"}, Probed);

    // At the full capacity: a folder of the longest length holding the library is taken; one
    // that leaves no room for "\ocaml" is never probed there.
    const size_t longest = InterpreterPathCapacity - 1;
    std::string folder = "C:\\" + std::string(longest - 7, 'a') + "\\lib";
    std::string exe = "C:\\" + std::string(longest - 7, 'a') + "\\bin\\ocaml.exe";
    ASSERT_EQ(longest, folder.size());
    char full[InterpreterPathCapacity];
    ExistingFiles = {folder + "\\stdlib.cma", folder + "\\ocaml\\stdlib.cma"};
    EXPECT_TRUE(ChooseLibraryDir(exe.c_str(), FakeExists, full, sizeof full));
    EXPECT_EQ(folder, full);
    ExistingFiles = {folder + "\\ocaml\\stdlib.cma"};
    Probed.clear();
    EXPECT_FALSE(ChooseLibraryDir(exe.c_str(), FakeExists, full, sizeof full));
    EXPECT_EQ(folder, full);
    EXPECT_EQ(1u, Probed.size());

    // "\ocaml" just fits: six characters more make the longest.
    std::string shorter = "C:\\" + std::string(longest - 13, 'a') + "\\lib";
    ASSERT_EQ(longest - 6, shorter.size());
    ExistingFiles = {shorter + "\\ocaml\\stdlib.cma"};
    EXPECT_TRUE(
        ChooseLibraryDir(("C:\\" + std::string(longest - 13, 'a') + "\\bin\\ocaml.exe").c_str(),
                         FakeExists, full, sizeof full));
    EXPECT_EQ(shorter + "\\ocaml", full);
}

TEST(RegistryValue, WideValueWithoutNulIsRefused) {
    // The bytes a wide registry read reports, in a cleared 8-unit (16-byte) buffer.
    const struct {
        const char* name;
        std::u16string units;
        size_t reported; // bytes
        bool accepted;
    } cases[] = {
        {"terminated value", std::u16string(u"C:\\a.ml\0", 8), 16, true},
        {"empty string", std::u16string(u"\0", 1), 2, true},
        {"a value without NUL is refused", u"C:\\a.ml", 14, false},
        {"no bytes at all", u"", 0, false},
        {"NUL inside the value", std::u16string(u"ab\0cd", 5), 10, true},
        {"an odd size: the half unit is no NUL", u"abc", 7, false},
        {"size beyond the buffer", u"01234567", 40, false},
        // A unit with one zero byte is no terminator.
        {"zero byte inside a unit", u"\u0100\u0001", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char16_t buffer[8] = {};
        std::memcpy(buffer, c.units.data(), std::min(c.units.size(), size_t(8)) * 2);
        // Zeros past the reported bytes do not count: they are not the value's.
        EXPECT_EQ(c.accepted, RegistryValueIsString(buffer, c.reported, sizeof buffer));
    }
}

TEST(RegistryValue, TextIsUtf8ThatFitsTheBuffer) {
    const struct {
        const char* name;
        std::u16string units; // terminated in the buffer
        size_t outCapacity;
        const char* text; // null: refused
    } cases[] = {
        {"ASCII", u"Courier New", 16, "Courier New"},
        {"non-ASCII", u"C:\\\u00dc \u03bb \u5929", 16, "C:\\\xc3\x9c \xce\xbb \xe5\xa4\xa9"},
        {"outside the BMP", u"\U0001F42B", 5, "\xf0\x9f\x90\xab"},
        {"exactly fills the buffer", u"\u5929\u5929", 7, "\xe5\xa4\xa9\xe5\xa4\xa9"},
        {"one byte too many", u"\u5929\u5929", 6, nullptr},
        {"more units than bytes", u"abcdef", 6, nullptr},
        {"a lone surrogate becomes U+FFFD", u"\xd800", 4, "\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char16_t> buffer(c.units.begin(), c.units.end());
        buffer.push_back(0);
        size_t bytes = buffer.size() * 2;
        std::string out(c.outCapacity, 'x');
        EXPECT_EQ(c.text != nullptr,
                  RegistryValueText(buffer.data(), bytes, bytes, &out[0], out.size()));
        EXPECT_STREQ(c.text ? c.text : "", out.c_str());
    }
    // No terminator among the reported bytes: refused, the output emptied.
    const char16_t unterminated[] = {u'a', u'b', 0};
    char out[8] = "xxxxxxx";
    EXPECT_FALSE(RegistryValueText(unterminated, 4, sizeof unterminated, out, sizeof out));
    EXPECT_STREQ("", out);
}

} // namespace
