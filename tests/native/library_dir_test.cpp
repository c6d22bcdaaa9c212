// The library directory handed to the interpreter as OCAMLLIB (derived, then chosen by where
// the standard library is), and the bounds on paths.
#include "ground/registry_value.h"
#include "interp/library_dir.h"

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
    char buffer[1024];
    std::string fits(511, 'a');
    std::memcpy(buffer, fits.c_str(), fits.size() + 1);
    EXPECT_TRUE(FitsInterpreterPath(buffer, sizeof buffer));

    std::string tooLong(512, 'a');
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

    // At the full capacity: a 511-character folder holding the library is taken; one that
    // leaves no room for "\ocaml" is never probed there.
    std::string folder = "C:\\" + std::string(504, 'a') + "\\lib"; // 511 characters
    std::string exe = "C:\\" + std::string(504, 'a') + "\\bin\\ocaml.exe";
    ASSERT_EQ(511u, folder.size());
    char full[InterpreterPathCapacity];
    ExistingFiles = {folder + "\\stdlib.cma", folder + "\\ocaml\\stdlib.cma"};
    EXPECT_TRUE(ChooseLibraryDir(exe.c_str(), FakeExists, full, sizeof full));
    EXPECT_EQ(folder, full);
    ExistingFiles = {folder + "\\ocaml\\stdlib.cma"};
    Probed.clear();
    EXPECT_FALSE(ChooseLibraryDir(exe.c_str(), FakeExists, full, sizeof full));
    EXPECT_EQ(folder, full);
    EXPECT_EQ(1u, Probed.size());

    // "\ocaml" just fits: 505 + 6 = 511 characters.
    std::string shorter = "C:\\" + std::string(498, 'a') + "\\lib";
    ASSERT_EQ(505u, shorter.size());
    ExistingFiles = {shorter + "\\ocaml\\stdlib.cma"};
    EXPECT_TRUE(ChooseLibraryDir(("C:\\" + std::string(498, 'a') + "\\bin\\ocaml.exe").c_str(),
                                 FakeExists, full, sizeof full));
    EXPECT_EQ(shorter + "\\ocaml", full);
}

TEST(LibraryDir, RegistryBufferWithoutNulIsRefused) {
    // The bytes a registry read reports, in a cleared 16-byte buffer.
    const struct {
        const char* name;
        const char* bytes;
        size_t reported;
        bool accepted;
    } cases[] = {
        {"terminated value", "C:\\ocaml.exe\0", 13, true},
        {"empty string", "\0", 1, true},
        {"a registry-style buffer without NUL is refused", "C:\\ocaml.exe", 12, false},
        {"no bytes at all", "", 0, false},
        {"NUL inside the value", "ab\0cd", 5, true},
        {"size beyond the buffer", "0123456789abcdef", 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[16] = {};
        std::memcpy(buffer, c.bytes, std::min(std::strlen(c.bytes), sizeof buffer));
        // Zeros past the reported bytes do not count: they are not the value's.
        EXPECT_EQ(c.accepted, RegistryValueIsString(buffer, c.reported, sizeof buffer));
    }
}

} // namespace
