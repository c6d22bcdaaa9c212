#include "appearance/style_palette.h"

#include <gtest/gtest.h>

#include <cmath>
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

// CIELAB (D65) of an sRGB colour, and the CIEDE2000 distance of two: the figure of how far
// apart a person sees two colours, about 1 where a difference starts to show.
struct Lab {
    double l, a, b;
};

double LinearChannel(uint32_t c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

Lab LabOf(uint32_t colour) {
    double r = LinearChannel(colour & 0xFF);
    double g = LinearChannel((colour >> 8) & 0xFF);
    double b = LinearChannel((colour >> 16) & 0xFF);
    double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047,
                     0.2126 * r + 0.7152 * g + 0.0722 * b,
                     (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
    for (double& t : xyz)
        t = t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    return {116 * xyz[1] - 16, 500 * (xyz[0] - xyz[1]), 200 * (xyz[1] - xyz[2])};
}

double DeltaE2000(Lab p, Lab q) {
    const double pi = 3.14159265358979323846;
    auto radians = [pi](double degrees) { return degrees * pi / 180; };
    auto pow7 = [](double x) { return std::pow(x, 7); };
    double meanC = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    double g = 0.5 * (1 - std::sqrt(pow7(meanC) / (pow7(meanC) + pow7(25))));
    double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    auto hueOf = [pi](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        double h = std::atan2(b, a) * 180 / pi;
        return h < 0 ? h + 360 : h;
    };
    double h1 = hueOf(p.b, a1), h2 = hueOf(q.b, a2);
    double dh = 0;
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    double dL = q.l - p.l, dC = c2 - c1;
    double dH = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));
    double meanL = (p.l + q.l) / 2, meanCp = (c1 + c2) / 2;
    double meanH = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::fabs(h1 - h2) <= 180)
            meanH = (h1 + h2) / 2;
        else
            meanH = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    double t = 1 - 0.17 * std::cos(radians(meanH - 30)) + 0.24 * std::cos(radians(2 * meanH)) +
               0.32 * std::cos(radians(3 * meanH + 6)) - 0.20 * std::cos(radians(4 * meanH - 63));
    double turn = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    double rc = 2 * std::sqrt(pow7(meanCp) / (pow7(meanCp) + pow7(25)));
    double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    double sc = 1 + 0.045 * meanCp;
    double sh = 1 + 0.015 * meanCp * t;
    double rt = -std::sin(radians(2 * turn)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

// The measure itself, on pairs of Sharma, Wu and Dalal's published CIEDE2000 test data: the
// hue's wrap across 0 and the blue region's rotation term included.
TEST(StylePalette, TheColourDistanceIsCiede2000) {
    const struct {
        Lab p, q;
        double distance;
    } cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DeltaE2000(c.p, c.q), c.distance, 1e-4);
        EXPECT_NEAR(DeltaE2000(c.q, c.p), c.distance, 1e-4) << "either order";
    }
    EXPECT_NEAR(LabOf(White).l, 100, 0.01);
    EXPECT_NEAR(LabOf(White).a, 0, 0.01);
    EXPECT_NEAR(LabOf(Black).l, 0, 0.01);
}

// Styles of different meanings differ at a glance, on the default white and on dark
// backgrounds: a CIEDE2000 distance of 5 is where a person sees two colours rather than one,
// twice that where the difference is plain without looking for it. The styles drawn in the
// text colour (plain output, the names of code, an answer's name, which is bold) mean text.
TEST(StylePalette, StylesOfDifferentMeaningsStandApartOnLightAndDarkBackgrounds) {
    constexpr double AtAGlance = 10;
    const struct {
        uint32_t text, back;
    } schemes[] = {
        {Black, White},
        {White, Black},
        {Rgb(220, 220, 200), Rgb(30, 30, 46)},
        {Rgb(200, 200, 200), Rgb(40, 40, 40)},
    };
    for (const auto& scheme : schemes) {
        SCOPED_TRACE(Hex(scheme.text) + " on " + Hex(scheme.back));
        struct Shown {
            const char* name;
            uint32_t fore;
        };
        std::vector<Shown> shown = {
            {"the text", StyleColoursFor(ConsoleStyle::Plain, scheme.text, scheme.back).fore}};
        for (int i = 0; i < ConsoleStyleCount; ++i) {
            auto style = static_cast<ConsoleStyle>(i);
            uint32_t fore = StyleColoursFor(style, scheme.text, scheme.back).fore;
            if (style == ConsoleStyle::Plain || style == ConsoleStyle::Code ||
                style == ConsoleStyle::AnswerName)
                EXPECT_EQ(shown[0].fore, fore) << StyleName(style) << " is the text's colour";
            else
                shown.push_back({StyleName(style), fore});
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_GE(DeltaE2000(LabOf(shown[i].fore), LabOf(shown[j].fore)), AtAGlance)
                    << shown[i].name << " " << Hex(shown[i].fore) << " and " << shown[j].name << " "
                    << Hex(shown[j].fore);
        // Two dark browns 13 apart were taken for one colour in the text: these two stand
        // further apart than the rest need.
        uint32_t string = StyleColoursFor(ConsoleStyle::String, scheme.text, scheme.back).fore;
        uint32_t warning = StyleColoursFor(ConsoleStyle::Warning, scheme.text, scheme.back).fore;
        EXPECT_GE(DeltaE2000(LabOf(string), LabOf(warning)), 20)
            << Hex(string) << " and " << Hex(warning);
    }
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
