// The file dialogs' filter lists.
#include "ground/file_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The explicit count keeps the NULs inside the list; a string built from the pointer alone would
// stop at the first one.
std::u16string Units(const char16_t* filter, size_t count) {
    return std::u16string(filter, count);
}

TEST(FileFilter, PipesBecomeNulsAndTheListEndsWithTwo) {
    char16_t filter[64];
    MakeFileFilter(filter, 64, "Ocaml interpreter|ocaml.exe");
    // 17 units of name, a NUL, 9 of pattern and the two closing NULs make 29.
    EXPECT_EQ(std::u16string(u"Ocaml interpreter\0ocaml.exe\0\0", 29), Units(filter, 29));
}

TEST(FileFilter, NonAsciiNamesBecomeTheirUnits) {
    char16_t filter[32];
    MakeFileFilter(filter, 32, "Fichiers \xc3\xa9t\xc3\xa9|*.ml|\xf0\x9f\x90\xab|*.*");
    EXPECT_EQ(std::u16string(u"Fichiers \u00e9t\u00e9\0*.ml\0\U0001F42B\0*.*\0\0", 26),
              Units(filter, 26));
}

// With two of the 8 units taken by the closing NULs, six are left: "abc", the separator and two
// more. So "defghijkl" keeps only "de", while a pair right after the separator still fits.
TEST(FileFilter, LongSpecIsCutAndStillEndsWithTwoNuls) {
    const struct {
        const char* name;
        const char* pairs;
        std::u16string expected; // all 8 units
    } cases[] = {
        {"ASCII", "abc|defghijkl", std::u16string(u"abc\0de\0\0", 8)},
        // The cut would fall between the two units of U+1F42B: both go.
        {"surrogate pair", "abc|de\xf0\x9f\x90\xab", std::u16string(u"abc\0de\0\0", 8)},
        {"pair just fits", "abc|\xf0\x9f\x90\xab", std::u16string(u"abc\0\U0001F42B\0\0", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char16_t filter[8];
        MakeFileFilter(filter, 8, c.pairs);
        EXPECT_EQ(c.expected, Units(filter, 8));
    }
}

} // namespace
