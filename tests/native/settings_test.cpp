// The appearance settings' texts: what is written reads back, and a bad value is refused so
// that its default stands.
#include "appearance/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the text forms of the colour, font height, font face and font style settings. Formatted
// colours and styles are parsed back and compared, while heights and faces are tried from literal
// texts. Where a parser fills a result, the tests preload it with a known value, so that a refused
// text can be seen to leave it alone. The helper here builds face names of an exact length, to
// probe both sides of the length limit.
std::string Repeat(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += piece;
    return all;
}

TEST(Settings, ColoursRoundTripAndBadOnesAreRefused) {
    // Room for '#', six hex digits and the terminating NUL.
    char text[8];
    for (uint32_t colour : {0x00000000u, 0x00FFFFFFu, 0x00123456u, 0x0000FF80u}) {
        FormatColourSetting(colour, text);
        // Starts at 1, which is none of the colours tried, so a parser that returns true without
        // storing anything fails the comparison.
        uint32_t back = 1;
        ASSERT_TRUE(ParseColourSetting(text, &back)) << text;
        EXPECT_EQ(colour, back);
    }
    // The lowest byte is red, as in a Windows COLORREF: 0x12 is red, 0x34 green and 0x56 blue, and
    // the text puts them in that order.
    FormatColourSetting(0x00563412u, text);
    EXPECT_STREQ("#123456", text) << "red first, as people write it";
    for (const char* bad : {"", "123456", "#12345", "#1234567", "#12345G", "# 12345", "red"}) {
        uint32_t colour = 7;
        EXPECT_FALSE(ParseColourSetting(bad, &colour)) << bad;
        EXPECT_EQ(7u, colour);
    }
    uint32_t colour = 0;
    EXPECT_FALSE(ParseColourSetting(nullptr, &colour));
}

TEST(Settings, FontHeightFaceAndStyle) {
    int32_t height = 5;
    EXPECT_TRUE(ParseFontHeightSetting("18", &height));
    EXPECT_EQ(18, height);
    EXPECT_TRUE(ParseFontHeightSetting("-400", &height));
    EXPECT_EQ(-400, height);
    for (const char* bad : {"", "0", "401", "-", "12pt", " 12", "99999999999999999999"})
        EXPECT_FALSE(ParseFontHeightSetting(bad, &height)) << bad;
    // Still the last good height: none of the refused texts wrote to it, not even "12pt", which
    // begins with a valid number.
    EXPECT_EQ(-400, height);

    // The limit is 31 UTF-16 units, not bytes: 31 three-byte characters are 93 bytes and pass, and
    // 15 surrogate pairs plus one letter make 2 * 15 + 1 = 31, while 16 pairs make 32 and fail.
    const struct {
        const char* name;
        std::string face;
        bool taken;
    } faces[] = {
        {"ASCII", "Courier New", true},
        {"31 units", std::string(31, 'x'), true},
        {"32 units", std::string(32, 'x'), false},
        {"empty", "", false},
        {"a tab", "Tab\tFace", false},
        {"DEL", "a\x7f", false},
        {"non-ASCII", "\xef\xbc\xad\xef\xbc\xb3 \xe6\x98\x8e\xe6\x9c\x9d", true}, // ＭＳ 明朝
        {"31 three-byte characters", Repeat("\xe6\x98\x8e", 31), true},
        {"32 three-byte characters", Repeat("\xe6\x98\x8e", 32), false},
        // Outside the BMP a character is two units.
        {"15 pairs and one", Repeat("\xf0\x9f\x90\xab", 15) + "x", true},
        {"16 pairs", Repeat("\xf0\x9f\x90\xab", 16), false},
        {"a C1 control in UTF-8", "a\xc2\x85", false},
        // Not UTF-8: the bytes read by Windows-1252, where 0x80 is the euro sign and 0x81 a
        // control.
        {"Windows-1252 letter", "Caf\xe9", true},
        {"Windows-1252 euro", "\x80", true},
        {"unassigned byte", "\x81", false},
    };
    for (const auto& c : faces)
        EXPECT_EQ(c.taken, IsFontFaceSetting(c.face.c_str())) << c.name;
    EXPECT_FALSE(IsFontFaceSetting(nullptr));

    // Weights 1 and 1000 are the ends of the accepted range; 0 and 1001 are refused below.
    const FontStyle styles[] = {{400, false, false, false},
                                {700, true, false, false},
                                {1, true, true, true},
                                {1000, false, false, true}};
    for (const FontStyle& style : styles) {
        char text[40];
        FormatFontStyleSetting(style, text, sizeof text);
        FontStyle back = {};
        ASSERT_TRUE(ParseFontStyleSetting(text, &back)) << text;
        EXPECT_EQ(style.weight, back.weight);
        EXPECT_EQ(style.italic, back.italic);
        EXPECT_EQ(style.underline, back.underline);
        EXPECT_EQ(style.strikeout, back.strikeout);
    }
    char text[40];
    FormatFontStyleSetting({700, true, false, false}, text, sizeof text);
    EXPECT_STREQ("700 italic", text);
    for (const char* bad :
         {"", "bold", "0", "1001", "700 italics", "italic 700", "700 italic italic"}) {
        // Weight 3 appears in none of the bad texts, so finding it afterwards shows that a refusal
        // stored nothing, even for "700 italics", whose weight alone is valid.
        FontStyle style = {3, false, false, false};
        EXPECT_FALSE(ParseFontStyleSetting(bad, &style)) << bad;
        EXPECT_EQ(3, style.weight);
    }
}

} // namespace
