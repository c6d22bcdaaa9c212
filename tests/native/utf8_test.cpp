// The text boundary: UTF-8 read with the Windows-1252 rule for what is not UTF-8, UTF-16 back,
// the position maps the error marking uses, and output split anywhere between two reads.
#include "ground/utf8.h"

#include <gtest/gtest.h>

namespace {

std::u16string Units(const std::string& bytes) {
    return Utf8ToUtf16(bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::string Bytes(const std::u16string& units) {
    return Utf16ToUtf8(units.data(), static_cast<int32_t>(units.size()));
}

// Readable: each unit as hex.
std::string Hex(const std::u16string& units) {
    std::string text;
    char buffer[8];
    for (char16_t unit : units) {
        std::snprintf(buffer, sizeof buffer, "%04X ", unsigned(unit));
        text += buffer;
    }
    return text;
}

TEST(Utf8, ReadsBytesAsUtf8OrByTheWindows1252Table) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"ascii", "let x = 1;;", u"let x = 1;;"},
        {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
        {"three-byte", "\xE2\x86\x92 \xE5\xA4\xA9", u"\u2192 \u5929"},
        {"four-byte, a surrogate pair", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"Latin-1 byte", "caf\xE9", u"caf\u00E9"},
        {"Windows-1252 high bytes", "\x80\x85\x9F", u"\u20AC\u2026\u0178"},
        {"unassigned 1252 bytes stay C1 controls", "\x81\x8D\x8F\x90\x9D", u"\x81\x8D\x8F\x90\x9D"},
        {"overlong slash", "\xC0\xAF", u"\u00C0\u00AF"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\u00E0\u20AC\u00AF"},
        {"encoded surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"},
        {"lead without continuation", "\xC3(", u"\u00C3("},
        {"lone continuation", "a\x80z", u"a\u20ACz"},
        {"truncated at the end", "ok\xE2\x86", u"ok\u00E2\u2020"},
        {"binary", std::string("\x00\xFF\xFE", 3), std::u16string(u"\0\u00FF\u00FE", 3)},
    };
    for (const Case& c : cases) {
        std::u16string got = Units(c.bytes);
        EXPECT_EQ(c.units, got) << c.name << ": " << Hex(got);
        EXPECT_EQ(static_cast<int32_t>(c.units.size()),
                  Utf16Length(c.bytes.data(), static_cast<int32_t>(c.bytes.size())))
            << c.name;
    }
}

TEST(Utf8, UnitsGoBackAsUtf8AndLoneSurrogatesAsReplacement) {
    struct Case {
        const char* name;
        std::u16string units;
        std::string bytes;
    } cases[] = {
        {"mixed", u"\u00E9t\u00E9 \u03BB \u2192 \u5929 \U0001F600",
         "\xC3\xA9t\xC3\xA9 \xCE\xBB \xE2\x86\x92 \xE5\xA4\xA9 \xF0\x9F\x98\x80"},
        {"lone high surrogate", std::u16string(u"a") + char16_t(0xD83D) + u"b",
         "a\xEF\xBF\xBD"
         "b"},
        {"lone low surrogate", std::u16string(1, char16_t(0xDE00)), "\xEF\xBF\xBD"},
        {"high surrogate at the end", std::u16string(u"x") + char16_t(0xD83D), "x\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, Bytes(c.units)) << c.name;
        EXPECT_EQ(static_cast<int32_t>(c.bytes.size()),
                  Utf8Length(c.units.data(), static_cast<int32_t>(c.units.size())))
            << c.name;
    }
    // Valid UTF-8 makes the round trip unchanged.
    std::string text =
        "# let caf\xC3\xA9 = \"\xCE\xB1\xCE\xB2\xD0\xB6\xE0\xA4\x95\xF0\x9F\x90\xAB\";;";
    EXPECT_EQ(text, Bytes(Units(text)));
}

// Every split of every text, in two reads, comes out as the whole text read at once.
TEST(Utf8, OutputSplitAtEveryByteComesOutWhole) {
    const std::string texts[] = {
        "\xC3\xA9t\xC3\xA9 \xCE\xBB \xE2\x86\x92\n",
        "\xF0\x9F\x98\x80\xF0\x9F\x98\x81",
        "caf\xE9 latin-1 \xFF\n",
        "cut \xE2\x86",         // ends cut: held, then given up
        "\xC3\xC3\xA9\xE2\x28", // a lead that the next byte does not continue
    };
    for (const std::string& text : texts) {
        std::u16string whole = Units(text);
        for (size_t split = 0; split <= text.size(); ++split) {
            Utf8Stream stream = {};
            std::string first = TakeCompleteUtf8(&stream, text.data(), int32_t(split));
            std::string second =
                TakeCompleteUtf8(&stream, text.data() + split, int32_t(text.size() - split));
            std::string rest = FlushUtf8Stream(&stream);
            EXPECT_EQ(whole, Units(first) + Units(second) + Units(rest))
                << Hex(whole) << " split at " << split;
            // No character is shown in two broken halves: the first read ends on a boundary.
            EXPECT_EQ(Units(first), Units(text.substr(0, first.size())));
            EXPECT_EQ(0, stream.heldLength);
        }
    }
}

TEST(Utf8, CutSequenceIsHeldOnlyWhenItCanStillComplete) {
    struct Case {
        std::string text;
        int32_t held;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"a\xC3", 1},
        {"a\xE2\x86", 2},
        {"\xF0\x9F\x98", 3},
        {"\xF0\x9F\x98\x80", 0}, // complete
        {"\xC3\xA9", 0},
        {"\xE0\x80", 0},     // overlong: never completes
        {"\xED\xA0", 0},     // a surrogate: never completes
        {"\xF5", 0},         // no such lead
        {"\x80\x80\x80", 0}, // continuations without a lead
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.held, CutSequenceLength(c.text.data(), int32_t(c.text.size())))
            << Hex(Units(c.text));
}

TEST(Utf8, LegacyTextIsReadByWindows1252UnlessItIsUtf8) {
    EXPECT_EQ("caf\xC3\xA9;;", Utf8FromLegacyText("caf\xC3\xA9;;"));
    EXPECT_EQ("caf\xC3\xA9;;", Utf8FromLegacyText("caf\xE9;;"));
    EXPECT_EQ("\xE2\x82\xAC 5;;", Utf8FromLegacyText("\x80 5;;"));
    // One bad byte makes the whole line legacy: the UTF-8-looking pair is read as two letters.
    EXPECT_EQ("\xC3\x83\xC2\xA9\xC3\xA9", Utf8FromLegacyText("\xC3\xA9\xE9"));
}

// Output keeps its well-formed characters and shows every other byte by the Windows-1252 table.
TEST(Utf8, WellFormedKeepsUtf8AndReadsEveryOtherByteBy1252) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xC3\xA9\xE9", "\xC3\xA9\xC3\xA9"}, // a bad byte beside a good character
        {"\x80\x81", "\xE2\x82\xAC\xC2\x81"}, // euro sign; unassigned byte as its C1 control
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // an encoded surrogate, byte by byte
        {"\xE2\x86", "\xC3\xA2\xE2\x80\xA0"},             // cut off by the end
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string got = WellFormedUtf8(c.in.data(), static_cast<int32_t>(c.in.size()));
        EXPECT_EQ(c.out, got);
        EXPECT_TRUE(IsValidUtf8(got.data(), static_cast<int32_t>(got.size())));
    }
}

} // namespace
