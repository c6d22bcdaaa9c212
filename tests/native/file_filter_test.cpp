// The file dialogs' filter lists.
#include "ground/file_filter.h"

#include <gtest/gtest.h>

#include <string>

TEST(FileFilter, PipesBecomeNulsAndTheListEndsWithTwo) {
    char filter[64];
    MakeFileFilter(filter, sizeof filter, "Ocaml interpreter|ocaml.exe");
    EXPECT_EQ(std::string("Ocaml interpreter\0ocaml.exe\0\0", 29), std::string(filter, 29));
}

TEST(FileFilter, LongSpecIsCutAndStillEndsWithTwoNuls) {
    char filter[8];
    MakeFileFilter(filter, sizeof filter, "abc|defghijkl");
    EXPECT_EQ(std::string("abc\0de\0\0", 8), std::string(filter, 8));
}
