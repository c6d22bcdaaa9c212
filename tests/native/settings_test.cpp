// The appearance settings' texts: what is written reads back, and a bad value is refused so
// that its default stands.
#include "appearance/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Settings, ColoursRoundTripAndBadOnesAreRefused) {
    char text[8];
    for (uint32_t colour : {0x00000000u, 0x00FFFFFFu, 0x00123456u, 0x0000FF80u}) {
        FormatColourSetting(colour, text);
        uint32_t back = 1;
        ASSERT_TRUE(ParseColourSetting(text, &back)) << text;
        EXPECT_EQ(colour, back);
    }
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
    EXPECT_EQ(-400, height);

    EXPECT_TRUE(IsFontFaceSetting("Courier New"));
    EXPECT_TRUE(IsFontFaceSetting(std::string(31, 'x').c_str()));
    EXPECT_FALSE(IsFontFaceSetting(std::string(32, 'x').c_str()));
    EXPECT_FALSE(IsFontFaceSetting(""));
    EXPECT_FALSE(IsFontFaceSetting("Tab\tFace"));
    EXPECT_FALSE(IsFontFaceSetting(nullptr));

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
        FontStyle style = {3, false, false, false};
        EXPECT_FALSE(ParseFontStyleSetting(bad, &style)) << bad;
        EXPECT_EQ(3, style.weight);
    }
}

} // namespace
