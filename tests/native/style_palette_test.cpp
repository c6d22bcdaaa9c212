#include "appearance/style_palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}
constexpr uint32_t Black = Rgb(0, 0, 0);
constexpr uint32_t White = Rgb(255, 255, 255);

std::string Hex(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return text;
}

// Every style's text and every extra look against the background it is drawn on.
void ExpectReadable(uint32_t text, uint32_t back) {
    for (int i = 0; i < ConsoleStyleCount; ++i) {
        auto style = static_cast<ConsoleStyle>(i);
        StyleColours c = StyleColoursFor(style, text, back);
        EXPECT_EQ(c.back, back) << StyleName(style);
        EXPECT_GE(ContrastRatio(c.fore, c.back), MinimumContrast)
            << StyleName(style) << ": " << Hex(c.fore) << " on " << Hex(back) << ", text "
            << Hex(text);
    }
    for (int i = 0; i < ExtraLookCount; ++i) {
        StyleColours c = ExtraColoursFor(static_cast<ExtraLook>(i), text, back);
        EXPECT_GE(ContrastRatio(c.fore, c.back), MinimumContrast)
            << "extra look " << i << ": " << Hex(c.fore) << " on " << Hex(c.back);
    }
}

TEST(StylePalette, ContrastFollowsTheWcagFigures) {
    const struct {
        uint32_t a, b;
        double ratio;
    } cases[] = {
        {Black, White, 21.0},
        {White, White, 1.0},
        {Rgb(0x76, 0x76, 0x76), White, 4.54}, // the darkest grey that passes on white
        {Rgb(0x77, 0x77, 0x77), White, 4.48}, // and the lightest that fails
        {Rgb(255, 0, 0), White, 4.00},
        {Rgb(0, 0, 255), Black, 2.44},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << Hex(c.a) << " on " << Hex(c.b);
        EXPECT_NEAR(ContrastRatio(c.b, c.a), c.ratio, 0.01) << "either order";
    }
    EXPECT_NEAR(RelativeLuminance(Rgb(255, 0, 0)), 0.2126, 1e-4);
    EXPECT_NEAR(RelativeLuminance(Rgb(0, 255, 0)), 0.7152, 1e-4);
}

TEST(StylePalette, EveryStyleIsReadableOnTheDefaultsAndOnADarkBackground) {
    ExpectReadable(Black, White);
    ExpectReadable(White, Black);
    ExpectReadable(Rgb(220, 220, 200), Rgb(30, 30, 46)); // a dark theme's own colours
    // The user picked a dark background and kept black text: the text turns light.
    ExpectReadable(Black, Rgb(0, 0, 96));
}

TEST(StylePalette, EveryStyleIsReadableOnAnyBackgroundWithAnyText) {
    std::vector<uint32_t> levels = {0, 51, 102, 118, 119, 153, 204, 255};
    for (uint32_t r : levels)
        for (uint32_t g : levels)
            for (uint32_t b : levels) {
                uint32_t back = Rgb(r, g, b);
                // Text of the background's own colour included: the invisible text of old.
                for (uint32_t text : {Black, White, back, Rgb(128, 128, 128), Rgb(255, 0, 0)})
                    ExpectReadable(text, back);
            }
}

TEST(StylePalette, ADarkBackgroundGivesALightPaletteAndKeepsTheHues) {
    for (int i = 0; i < ConsoleStyleCount; ++i) {
        auto style = static_cast<ConsoleStyle>(i);
        EXPECT_GT(RelativeLuminance(StyleColoursFor(style, White, Black).fore), 0.15)
            << StyleName(style);
        EXPECT_LT(RelativeLuminance(StyleColoursFor(style, Black, White).fore), 0.2)
            << StyleName(style);
    }
    for (uint32_t back : {White, Black}) {
        uint32_t keyword = StyleColoursFor(ConsoleStyle::Keyword, back ^ 0xFFFFFF, back).fore;
        EXPECT_GT((keyword >> 16) & 0xFF, keyword & 0xFF) << "blue over red " << Hex(keyword);
        uint32_t error = StyleColoursFor(ConsoleStyle::Error, back ^ 0xFFFFFF, back).fore;
        EXPECT_GT(error & 0xFF, (error >> 16) & 0xFF) << "red over blue " << Hex(error);
    }
    // On the defaults the styles stand apart from the plain text and from one another.
    uint32_t plain = StyleColoursFor(ConsoleStyle::Plain, Black, White).fore;
    EXPECT_EQ(plain, Black);
    for (ConsoleStyle style :
         {ConsoleStyle::Keyword, ConsoleStyle::String, ConsoleStyle::Comment, ConsoleStyle::Error,
          ConsoleStyle::Warning, ConsoleStyle::AnswerValue})
        EXPECT_NE(StyleColoursFor(style, Black, White).fore, plain) << StyleName(style);
}

TEST(StylePalette, ReadableMovesAColourOnlyAsFarAsNeeded) {
    EXPECT_EQ(Readable(Rgb(0, 0, 205), White), Rgb(0, 0, 205));
    uint32_t grey = Readable(Rgb(0x77, 0x77, 0x77), White);
    EXPECT_GE(ContrastRatio(grey, White), MinimumContrast);
    EXPECT_GE(RelativeLuminance(grey), RelativeLuminance(Rgb(0x70, 0x70, 0x70)))
        << "moved a little, not to black: " << Hex(grey);
    // Grey on the grey where black and white contrast alike: an extreme is the only answer.
    uint32_t middle = Rgb(118, 118, 118);
    EXPECT_GE(ContrastRatio(Readable(middle, middle), middle), MinimumContrast);
}

} // namespace
