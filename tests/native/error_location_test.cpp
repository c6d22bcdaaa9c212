// Error report reading: the keyword's mark, the old "Characters N-M:" report, and the line
// headers of current toplevels turned into phrase offsets. Every chunk is also fed cut at each
// byte, as a read may end anywhere.
#include "input/error_location.h"

#include "ground/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct LocationCase {
    const char* name;
    const char* chunk;
    const char* phrase; // CR LF-joined lines of the phrase the recall shows
    ErrorMark mark;
    int32_t n, m;
};

const LocationCase LocationCases[] = {
    // The old report.
    {"old form", "Characters 8-10:\r\nSyntax error\r\n# ", "let x = ;;", ErrorMark::SyntaxError, 8,
     10},
    {"old form, offsets not numbers", "Characters x-y:\r\nSyntax error\r\n# ", "x",
     ErrorMark::SyntaxError, 0, 0},
    {"old form, dash and colon on later lines", "Characters 3\r\nSyntax error-7\r\n:", "",
     ErrorMark::SyntaxError, 3, 7},
    {"old form, no dash", "Characters 8\r\nSyntax error\r\n# ", "", ErrorMark::None, 0, 0},
    {"old form, no colon after dash", "Characters 8-10\r\nSyntax error\r\n# ", "", ErrorMark::None,
     0, 0},
    {"old form wins over a line header",
     "Line 1, characters 1-2:\r\nCharacters 5-6:\r\nError: Syntax error\r\n", "abcdefgh",
     ErrorMark::SyntaxError, 5, 6},
    {"old form without keyword", "Characters 3-7:\r\n# ", "abcdefgh", ErrorMark::None, 0, 0},

    // Line headers of OCaml 4.08 and later.
    {"syntax error on line 1",
     "Line 1, characters 8-10:\r\n1 | let x = ;;\r\n            ^^\r\nError: Syntax error\r\n# ",
     "let x = ;;", ErrorMark::SyntaxError, 8, 10},
    {"unbound value on line 1",
     "Line 1, characters 0-3:\r\n1 | foo;;\r\n    ^^^\r\nError: Unbound value foo\r\n# ", "foo;;",
     ErrorMark::UnboundValue, 0, 3},
    {"illegal character",
     "Line 1, characters 8-9:\r\n1 | let x = \x01;;\r\n            ^\r\nError: Illegal character "
     "(\\001)\r\n# ",
     "let x = \x01;;", ErrorMark::IllegalCharacter, 8, 9},
    {"line 2 of a two-line phrase",
     "Line 2, characters 2-3:\r\n2 |   y;;\r\n      ^\r\nError: Unbound value y\r\n# ",
     "let x =\r\n  y;;", ErrorMark::UnboundValue, 11, 12},
    {"span over two lines",
     "Lines 1-2, characters 4-3:\r\n1 | let (x =\r\n2 |   1;;\r\nError: Syntax error\r\n# ",
     "let (x =\r\n  1;;", ErrorMark::SyntaxError, 4, 13},
    {"span over lines 2-3", "Lines 2-3, characters 0-5:\r\nError: Syntax error\r\n",
     "a\r\nbb\r\nccc", ErrorMark::SyntaxError, 3, 12},
    {"no phrase, line 1", "Line 1, characters 2-4:\r\nError: Syntax error\r\n", nullptr,
     ErrorMark::SyntaxError, 2, 4},
    {"line beyond the phrase", "Line 3, characters 0-1:\r\nError: Syntax error\r\n", "a\r\nb",
     ErrorMark::None, 0, 0},
    {"line 0", "Line 0, characters 0-1:\r\nError: Syntax error\r\n", "a", ErrorMark::None, 0, 0},
    {"last header before the keyword wins",
     "Line 1, characters 0-3:\r\nAlert deprecated: foo\r\nLine 1, characters 8-10:\r\nError: "
     "Syntax error\r\nLine 1, characters 4-5:\r\n  This '(' might be unmatched\r\n# ",
     "let x = ;;", ErrorMark::SyntaxError, 8, 10},
    {"header only after the keyword", "Error: Syntax error\r\nLine 1, characters 4-5:\r\n# ",
     "let x = ;;", ErrorMark::None, 0, 0},
    {"after continuation prompts",
     "    Lines 1-3, characters 8-10:\r\n1 | ........function\r\nError: Syntax error\r\n",
     "let f = function\r\n  | 1 -> 2\r\n  | 3 -> 4;;", ErrorMark::SyntaxError, 8, 40},
    {"after a queued prompt", "#   Line 2, characters 2-3:\r\nError: Unbound value y\r\n",
     "let x =\r\n  y;;", ErrorMark::UnboundValue, 11, 12},
    // The toplevel read an empty line before the phrase (left over from an interrupt): the
    // line it shows under the header tells.
    {"one empty line before the phrase",
     "Line 2, characters 8-10:\r\n2 | let x = ;;\r\n            ^^\r\nError: Syntax error\r\n# ",
     "let x = ;;", ErrorMark::SyntaxError, 8, 10},
    {"two empty lines before a two-line phrase",
     "Line 4, characters 2-3:\r\n4 |   y;;\r\n      ^\r\nError: Unbound value y\r\n# ",
     "let x =\r\n  y;;", ErrorMark::UnboundValue, 11, 12},
    {"span after an empty line",
     "Lines 2-3, characters 4-3:\r\n2 | let (x =\r\n3 |   1;;\r\nError: Syntax error\r\n# ",
     "let (x =\r\n  1;;", ErrorMark::SyntaxError, 4, 13},
    {"own line shown: no shift, though an earlier line is the same",
     "Line 2, characters 0-1:\r\n2 | a\r\nError: Syntax error\r\n", "a\r\na",
     ErrorMark::SyntaxError, 3, 4},
    {"shown line in no line of the phrase",
     "Line 2, characters 0-1:\r\n2 | zz\r\nError: Syntax error\r\n", "a\r\nb",
     ErrorMark::SyntaxError, 3, 4},
    {"shown line under another number",
     "Line 2, characters 0-1:\r\n1 | a\r\nError: Syntax error\r\n", "a", ErrorMark::None, 0, 0},
    {"shown line with CR before its LF",
     "Line 2, characters 0-3:\r\n2 | foo;;\r\r\nError: Unbound value foo\r\n# ", "foo;;",
     ErrorMark::UnboundValue, 0, 3},
    {"header after other text on its line", "- Line 1, characters 0-3:\r\nError: Syntax error\r\n",
     "abc", ErrorMark::None, 0, 0},
    {"header inside a line", "xLine 1, characters 0-3:\r\nError: Syntax error\r\n", "abc",
     ErrorMark::None, 0, 0},
    {"file header of #use", "File \"x.ml\", line 3, characters 2-5:\r\nError: Syntax error\r\n# ",
     "#use \"x.ml\";;", ErrorMark::None, 0, 0},
    {"lower-case characters alone", "characters 8-10:\r\nError: Syntax error\r\n# ", "let x = ;;",
     ErrorMark::None, 0, 0},
    {"header without its colon", "Line 1, characters 0-3\r\nError: Syntax error\r\n", "abc",
     ErrorMark::None, 0, 0},
    {"header without keyword", "Line 1, characters 0-3:\r\nError: Unbound module X\r\n# ", "abc",
     ErrorMark::None, 0, 0},
    {"keyword written in lower case", "Line 1, characters 0-3:\r\nError: syntax error\r\n", "abc",
     ErrorMark::None, 0, 0},

    // Keyword order.
    {"syntax error preferred over unbound value",
     "Characters 1-2:\r\nUnbound value x\r\nSyntax error\r\n", "", ErrorMark::SyntaxError, 1, 2},
    {"illegal character preferred over unbound value",
     "Characters 1-2:\r\nUnbound value x\r\nIllegal character\r\n", "", ErrorMark::IllegalCharacter,
     1, 2},
    {"header before the preferred keyword",
     "Error: Unbound value x\r\nLine 1, characters 1-2:\r\nError: Syntax error\r\n", "abc",
     ErrorMark::SyntaxError, 1, 2},

    // Numbers beyond 32 bits clamp.
    {"old form, huge offsets", "Characters +99999999999--99999999999:\r\nSyntax error", "",
     ErrorMark::SyntaxError, INT32_MAX, INT32_MIN},
    {"header, huge columns",
     "Line 2, characters 99999999999-4294967296:\r\nError: Syntax error\r\n", "a\r\nb",
     ErrorMark::SyntaxError, INT32_MAX, INT32_MAX},
    {"header, huge line number", "Line 99999999999, characters 0-1:\r\nError: Syntax error\r\n",
     "a\r\nb", ErrorMark::None, 0, 0},
};

TEST(ErrorLocation, MarkAndOffsets) {
    for (const LocationCase& c : LocationCases) {
        SCOPED_TRACE(c.name);
        int32_t n = -99, m = -99;
        EXPECT_EQ(FindErrorLocation(c.chunk, c.phrase, &n, &m), c.mark);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(m, c.m);
    }
}

TEST(ErrorLocation, EveryPrefixIsSafe) {
    for (const LocationCase& c : LocationCases) {
        std::string chunk = c.chunk;
        for (size_t length = 0; length <= chunk.size(); ++length) {
            SCOPED_TRACE(testing::Message() << c.name << ", cut at " << length);
            // A block of exactly the prefix and its NUL, so ASan sees any read beyond it.
            std::vector<char> block(chunk.begin(), chunk.begin() + length);
            block.push_back('\0');
            int32_t n, m;
            ErrorMark mark = FindErrorLocation(block.data(), c.phrase, &n, &m);
            if (length == chunk.size()) {
                EXPECT_EQ(mark, c.mark);
            } else if (c.mark == ErrorMark::None) {
                EXPECT_EQ(mark, ErrorMark::None) << "a prefix found more than the whole chunk";
            }
        }
    }
}

TEST(ErrorLocation, KeywordChoice) {
    const struct {
        const char* chunk;
        ErrorMark mark;
    } cases[] = {
        {"Error: Syntax error", ErrorMark::SyntaxError},
        {"Error: Illegal character (\\000)", ErrorMark::IllegalCharacter},
        {"Error: Unbound value foo", ErrorMark::UnboundValue},
        {"Unbound value a Illegal character b Syntax error", ErrorMark::SyntaxError},
        {"Error: Unbound module Foo", ErrorMark::None},
        {"", ErrorMark::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk);
        EXPECT_EQ(ErrorKeywordMark(c.chunk), c.mark);
    }
    EXPECT_EQ(ErrorKeywordMark(nullptr), ErrorMark::None);
}

TEST(ErrorLocation, NumbersReadLikeAtoiButClamped) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {" \t\r\n 7", 7},
        {"-7", -7},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"999999999999999999999999999999", INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(ParseClampedInt(text.data(), text.data() + text.size()), c.value);
    }
    const char* digits = "123";
    EXPECT_EQ(ParseClampedInt(digits, digits + 1), 1) << "stops at the end bound";
}

TEST(ErrorLocation, ReportGatheredOverPollsReadsAsOne) {
    const std::string report = "Characters 8-10:\r\nSyntax error\r\n# ";
    static AnswerReport gathered; // too large for the stack of a test
    for (size_t cut = 0; cut <= report.size(); ++cut) {
        SCOPED_TRACE("split at " + std::to_string(cut));
        ClearReport(&gathered);
        GatherReport(&gathered, report.data(), static_cast<int32_t>(cut));
        GatherReport(&gathered, report.data() + cut, static_cast<int32_t>(report.size() - cut));
        EXPECT_EQ(report, gathered.text);
        int32_t n = 0;
        int32_t m = 0;
        EXPECT_EQ(ErrorMark::SyntaxError, FindErrorLocation(gathered.text, "let x = ;;", &n, &m));
        EXPECT_EQ(8, n);
        EXPECT_EQ(10, m);
    }
}

TEST(ErrorLocation, FullReportKeepsTheNewestBytes) {
    static AnswerReport gathered;
    const int32_t room = ReportTextCapacity - 1;
    const struct {
        const char* name;
        std::vector<int32_t> chunks; // lengths, filled with letters counting on
        int32_t length;
    } cases[] = {
        {"fits", {10, 20}, 30},
        {"fills exactly", {room - 5, 5}, room},
        {"overflows by one", {room, 1}, room},
        {"one chunk larger than the room", {room + 100}, room},
        {"many chunks", {20000, 20000, 20000}, room},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearReport(&gathered);
        std::string all;
        for (int32_t length : c.chunks) {
            std::string chunk;
            for (int32_t i = 0; i < length; ++i)
                chunk += static_cast<char>('a' + (all.size() + chunk.size()) % 26);
            GatherReport(&gathered, chunk.data(), length);
            all += chunk;
        }
        ASSERT_EQ(c.length, gathered.length);
        EXPECT_TRUE(all.substr(all.size() - static_cast<size_t>(c.length)) == gathered.text);
    }
}

} // namespace

// The toplevel counts bytes; the console selects UTF-16 units. A report after multi-byte text
// marks the same characters in the console as in the phrase's bytes.
TEST(ErrorLocation, ByteOffsetsBecomeUnitsOfThePhrase) {
    const struct {
        const char* name;
        const char* report;
        const char* phrase;
        const char* token; // the characters that must be marked
    } cases[] = {
        {"after an accent", "Line 1, characters 22-23:\r\nError: Unbound value y\r\n",
         "let caf\xC3\xA9 = \"\xC3\xA9t\xC3\xA9\" ^ y;;", "y"},
        {"after Greek and CJK", "Line 1, characters 22-25:\r\nError: Syntax error\r\n",
         "\"\xCE\xBB\xE5\xA4\xA9\" ^ \"a\" ^ (* *) let;;", "let"},
        {"after an emoji (a surrogate pair)",
         "Line 1, characters 14-19:\r\nError: Unbound value zzzzz\r\n",
         "\"\xF0\x9F\x98\x80\" ^ \"\" ^ zzzzz;;", "zzzzz"},
        {"second line, multi-byte on the first",
         "Line 2, characters 2-3:\r\nError: Unbound value q\r\n",
         "let \xCE\xB1 = \"\xE5\xA4\xA9\" in\r\n  q;;", "q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t n = 0, m = 0;
        ASSERT_NE(ErrorMark::None, FindErrorLocation(c.report, c.phrase, &n, &m));
        std::u16string units = Utf8ToUtf16(c.phrase, static_cast<int32_t>(strlen(c.phrase)));
        int32_t from = PhraseOffsetInUnits(c.phrase, n);
        int32_t to = PhraseOffsetInUnits(c.phrase, m);
        ASSERT_LE(0, from);
        ASSERT_LE(to, static_cast<int32_t>(units.size()));
        std::u16string marked = units.substr(from, to - from);
        EXPECT_EQ(Utf16ToUtf8(marked.data(), static_cast<int32_t>(marked.size())), c.token);
    }
    // Past the phrase's end an offset keeps its distance; below 0 it stays.
    EXPECT_EQ(1 + 5, PhraseOffsetInUnits("\xC3\xA9", 2 + 5));
    EXPECT_EQ(-4, PhraseOffsetInUnits("\xC3\xA9", -4));
    EXPECT_EQ(3, PhraseOffsetInUnits(nullptr, 3));
}
