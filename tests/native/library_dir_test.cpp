// The library directory handed to the interpreter as OCAMLLIB, and the bounds on paths.
#include "interp/library_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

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
