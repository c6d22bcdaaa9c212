// Text search by characters: case folded or kept, whole words, wrapping in both directions,
// and what a byte that is not UTF-8 stands for.
#include "ground/text_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs a table of searches through FindInText, then checks reads at the end of a cut text, the
// yes-or-no filter TextHolds and the case folding of FoldCase. A row gives the text, the needle,
// the caret, the direction and the options, with the expected match as a half-open range.
// Positions are byte offsets into the text, although the comparison goes character by character.
struct SearchCase {
    const char* name;
    const char* text;
    const char* needle;
    // The caret as a byte offset. It may lie past the end of the text, as the row with 99 shows.
    int32_t from;
    bool forward;
    // Zero folds case and accepts parts of words; SearchMatchCase and SearchWholeWord each narrow
    // that.
    int options;
    int32_t matchFrom, matchTo; // -1: no match
};

const SearchCase SearchCases[] = {
    {"ASCII, case folded", "let X = 1;; let x = 2;;", "LET x", 0, true, 0, 0, 5},
    {"ASCII, match case skips the first", "let X = 1;; let x = 2;;", "let x", 0, true,
     SearchMatchCase, 12, 17},
    {"from the caret on", "abc abc abc", "abc", 1, true, 0, 4, 7},
    {"a match right at the caret", "abc abc", "abc", 4, true, 0, 4, 7},
    {"wraps to the start", "abc abc xyz", "abc", 5, true, 0, 0, 3},
    {"at the end of the text", "xyz abc", "abc", 7, true, 0, 4, 7},
    {"match ending the text", "xyz abc", "abc", 2, true, 0, 4, 7},
    {"backward: the last before the caret", "abc abc abc", "abc", 8, false, 0, 4, 7},
    {"backward wraps to the last", "abc abc xyz", "abc", 0, false, 0, 4, 7},
    {"backward from past the end", "abc abc", "ABC", 99, false, 0, 4, 7},
    {"not found", "let x = 1;;", "y", 0, true, 0, -1, -1},
    // A needle of ASCII may still begin beyond it: the capital dotted I folds to i.
    {"a letter beyond ASCII folds to the first",
     "x\xC4\xB0"
     "f if",
     "if", 0, true, 0, 1, 4},
    {"the wrap reaches a match over the caret", "abc xyz", "bc x", 2, true, 0, 1, 5},
    {"not found with match case", "Error: x", "error", 0, true, SearchMatchCase, -1, -1},
    {"needle longer than the text", "ab", "abc", 0, true, 0, -1, -1},
    {"empty needle", "abc", "", 0, true, 0, -1, -1},
    {"whole word skips a part", "xs x_1 x", "x", 0, true, SearchWholeWord, 7, 8},
    {"whole word: a quote belongs to the word", "x' x", "x", 0, true, SearchWholeWord, 3, 4},
    {"whole word: punctuation bounds it", "(x)", "x", 0, true, SearchWholeWord, 1, 2},
    {"whole word: a letter beyond ASCII does not", "\xC3\xA9x x", "x", 0, true, SearchWholeWord, 4,
     5},
    // Latin, Greek and Cyrillic letters fold as ASCII does.
    {"Latin-1", "caf\xC3\xA9 CAF\xC3\x89", "CAF\xC3\x89", 1, true, 0, 6, 11},
    {"Latin Extended-A",
     "\xC5\x81\xC3\xB3"
     "d\xC5\xBA",
     "\xC5\x82\xC3\x93"
     "D\xC5\xB9",
     0, true, 0, 0, 7},
    {"Greek, final sigma", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82",
     0, true, 0, 0, 8},
    {"Greek, an accent counts", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3",
     "\xCE\xBF\xCE\xB4\xCF\x8C\xCF\x82", 0, true, 0, -1, -1},
    {"Greek", "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3",
     "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", 0, true, 0, 0, 10},
    {"Cyrillic", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\x81",
     "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x91", 0, true, 0, 0, 15},
    {"Cyrillic with match case", "\xD0\x9F\xD0\xB8 \xD0\xBF\xD0\xB8", "\xD0\xBF\xD0\xB8", 0, true,
     SearchMatchCase, 5, 9},
    // A byte that begins no sequence is its Windows-1252 character: 0xE9 is é.
    {"Windows-1252 byte", "caf\xE9!", "CAF\xC3\x89", 0, true, 0, 0, 4},
    {"a character outside the BMP",
     "a\xF0\x9F\x98\x80"
     "b",
     "\xF0\x9F\x98\x80"
     "B",
     0, true, 0, 1, 6},
};

// A search that finds its match only past the end (or, backwards, the start) says so.
TEST(TextSearch, SaysWhenItWrapped) {
    const struct {
        const char* name;
        int32_t from;
        bool forward;
        bool wrapped;
    } cases[] = {
        {"forward, ahead", 1, true, false},
        {"forward, from the top", 5, true, true},
        {"backward, behind", 5, false, false},
        {"backward, from the bottom", 0, false, true},
    };
    const char text[] = "abc abc xyz";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextMatch match = {-1, -1, false};
        ASSERT_TRUE(FindInText(text, 11, "abc", 3, c.from, c.forward, 0, &match));
        EXPECT_EQ(c.wrapped, match.wrapped);
    }
}

TEST(TextSearch, FindsByCharacters) {
    for (const SearchCase& c : SearchCases) {
        SCOPED_TRACE(c.name);
        TextMatch match = {-1, -1, false};
        bool found = FindInText(c.text, static_cast<int32_t>(std::strlen(c.text)), c.needle,
                                static_cast<int32_t>(std::strlen(c.needle)), c.from, c.forward,
                                c.options, &match);
        EXPECT_EQ(found, c.matchFrom >= 0);
        EXPECT_EQ(match.from, c.matchFrom);
        EXPECT_EQ(match.to, c.matchTo);
    }
}

TEST(TextSearch, ACutSequenceAtTheEndIsReadSafely) {
    // Blocks of exactly the text, so AddressSanitizer sees any read beyond.
    const std::string text = "x \xCE\xBB";
    for (size_t length = 0; length <= text.size(); ++length) {
        SCOPED_TRACE(length);
        std::string block = text.substr(0, length);
        char* exact = new char[length ? length : 1];
        std::memcpy(exact, block.data(), length);
        TextMatch match = {-1, -1, false};
        bool found =
            FindInText(exact, static_cast<int32_t>(length), "\xCE\x9B", 2, 0, true, 0, &match);
        EXPECT_EQ(found, length == text.size());
        FindInText(exact, static_cast<int32_t>(length), "x", 1, 99, false, SearchWholeWord, &match);
        delete[] exact;
    }
}

// An empty or null needle is held by any text here, even a null one, so an empty filter hides
// nothing. FindInText differs: for it an empty needle is no match.
TEST(TextSearch, TextHoldsForFilters) {
    EXPECT_TRUE(TextHolds("List.map f l", "LIST.M", 0));
    EXPECT_FALSE(TextHolds("List.map f l", "LIST.M", SearchMatchCase));
    EXPECT_TRUE(TextHolds("anything", "", 0));
    EXPECT_TRUE(TextHolds(nullptr, nullptr, 0));
    EXPECT_FALSE(TextHolds(nullptr, "a", 0));
}

// The pairs sit mostly at the edges of the folded ranges, where the distance changes: 0xC0 to 0xE0
// is 32 apart, 0x100 to 0x101 is one, and 0x178 folds down to 0xFF.
TEST(TextSearch, FoldCasePairs) {
    const struct {
        char32_t upper, lower;
    } pairs[] = {{'A', 'a'},     {0xC0, 0xE0},   {0xDE, 0xFE},   {0x100, 0x101}, {0x139, 0x13A},
                 {0x178, 0xFF},  {0x17D, 0x17E}, {0x391, 0x3B1}, {0x3A9, 0x3C9}, {0x386, 0x3AC},
                 {0x38F, 0x3CE}, {0x400, 0x450}, {0x42F, 0x44F}, {0x460, 0x461}, {0x4D0, 0x4D1}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(static_cast<uint32_t>(pair.upper));
        EXPECT_EQ(FoldCase(pair.upper), pair.lower);
        // Folding must leave a small letter alone, or text and needle would not meet at one common
        // form.
        EXPECT_EQ(FoldCase(pair.lower), pair.lower);
    }
    // 0xD7 lies inside the range 0xC0 to 0xDE, so adding 32 without an exception would turn it
    // into 0xF7, the division sign.
    EXPECT_EQ(FoldCase(0xD7), char32_t(0xD7)) << "the multiplication sign has no case";
    EXPECT_EQ(FoldCase(0x3C2), char32_t(0x3C3)) << "final sigma is sigma";
}

} // namespace
