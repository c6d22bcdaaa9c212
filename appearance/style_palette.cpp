// The style table and the derivation of its colours. A style's hue is a colour chosen for black
// text on white; the user's text colour is mixed in a little, and the result is then moved
// toward black or white, whichever lies away from the background, until it is readable: on a
// light background the hues stay much as they are, on a dark one they become light tints of
// themselves.
#include "appearance/style_palette.h"

#include <cmath>

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

uint32_t Red(uint32_t c) {
    return c & 0xFF;
}
uint32_t Green(uint32_t c) {
    return (c >> 8) & 0xFF;
}
uint32_t Blue(uint32_t c) {
    return (c >> 16) & 0xFF;
}

constexpr uint32_t Black = Rgb(0, 0, 0);
constexpr uint32_t White = Rgb(255, 255, 255);

// How much of the user's text colour goes into a hue: enough that a user's tinted text
// tints the palette, not so much that the hues run together.
constexpr double TextShare = 0.15;
// The contrast a hue is moved to when it lacks it: more than the least, so that a dark
// palette's tints read as easily as its text. The user's own text colour needs only the least.
constexpr double HueContrast = 6.0;

struct StyleRole {
    ConsoleStyle style;
    const char* name;
    bool ownHue; // false: the user's text colour itself
    uint32_t hue;
    bool bold;
    bool italic;
};

// The hues stand apart from one another and from the text by a CIEDE2000 distance of at
// least 10 once derived, on white and on dark backgrounds alike (the palette's tests hold
// them to it): past 5 a person sees two colours, past 10 at a glance. Strings and warnings,
// dark browns both once taken for one colour at 13, stand 20 apart. Two styles share a colour
// only when they mean the same.
constexpr StyleRole Roles[] = {
    {ConsoleStyle::Plain, "Plain", false, 0, false, false},
    {ConsoleStyle::Code, "Code", false, 0, false, false},
    {ConsoleStyle::Keyword, "Keyword", true, Rgb(0, 0, 212), true, false},
    {ConsoleStyle::Capitalised, "Capitalised", true, Rgb(42, 97, 97), false, false},
    {ConsoleStyle::TypeVariable, "TypeVariable", true, Rgb(124, 41, 170), false, false},
    {ConsoleStyle::PolyVariant, "PolyVariant", true, Rgb(131, 125, 15), false, false},
    {ConsoleStyle::Number, "Number", true, Rgb(180, 0, 95), false, false},
    {ConsoleStyle::String, "String", true, Rgb(156, 56, 61), false, false},
    {ConsoleStyle::Comment, "Comment", true, Rgb(0, 126, 0), false, true},
    {ConsoleStyle::Operator, "Operator", true, Rgb(91, 91, 120), false, false},
    {ConsoleStyle::AnswerName, "AnswerName", false, 0, true, false}, // the text, in bold
    {ConsoleStyle::AnswerType, "AnswerType", true, Rgb(0, 118, 79), false, false},
    {ConsoleStyle::AnswerValue, "AnswerValue", true, Rgb(100, 63, 16), false, false},
    {ConsoleStyle::Error, "Error", true, Rgb(228, 29, 7), false, false},
    {ConsoleStyle::Warning, "Warning", true, Rgb(171, 108, 0), false, false},
    {ConsoleStyle::Hint, "Hint", true, Rgb(14, 111, 167), false, false},
};
static_assert(sizeof Roles / sizeof Roles[0] == ConsoleStyleCount, "a role for every style");

const StyleRole& RoleOf(ConsoleStyle style) {
    int index = static_cast<int>(style);
    if (index < 0 || index >= ConsoleStyleCount)
        index = 0;
    return Roles[index];
}

double Linear(uint32_t channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint32_t ForeOf(const StyleRole& role, uint32_t text, uint32_t back) {
    if (!role.ownHue)
        return Readable(text, back);
    return Readable(MixColours(role.hue, text, TextShare), back, HueContrast);
}

// A background tinted with `hue`, for the looks that stand out by their cell.
uint32_t Tint(uint32_t back, uint32_t hue, double weight) {
    return MixColours(back, hue, weight);
}

} // namespace

uint32_t MixColours(uint32_t from, uint32_t to, double weight) {
    if (weight <= 0)
        return from & 0xFFFFFF;
    if (weight >= 1)
        return to & 0xFFFFFF;
    auto channel = [weight](uint32_t a, uint32_t b) {
        double value = a + (static_cast<double>(b) - a) * weight;
        return static_cast<uint32_t>(std::lround(value));
    };
    return Rgb(channel(Red(from), Red(to)), channel(Green(from), Green(to)),
               channel(Blue(from), Blue(to)));
}

double RelativeLuminance(uint32_t colour) {
    return 0.2126 * Linear(Red(colour)) + 0.7152 * Linear(Green(colour)) +
           0.0722 * Linear(Blue(colour));
}

double ContrastRatio(uint32_t a, uint32_t b) {
    double la = RelativeLuminance(a);
    double lb = RelativeLuminance(b);
    double lighter = la > lb ? la : lb;
    double darker = la > lb ? lb : la;
    return (lighter + 0.05) / (darker + 0.05);
}

uint32_t Readable(uint32_t colour, uint32_t back, double ratio) {
    colour &= 0xFFFFFF;
    if (ContrastRatio(colour, back) >= ratio)
        return colour;
    uint32_t extreme = ContrastRatio(White, back) >= ContrastRatio(Black, back) ? White : Black;
    // The luminance the colour needs on the extreme's side of the background; a mix toward
    // the extreme moves the luminance that way steadily, so the least mix that reaches it is
    // found by halving.
    double lb = RelativeLuminance(back);
    bool lighter = extreme == White;
    double needed = lighter ? (lb + 0.05) * ratio - 0.05 : (lb + 0.05) / ratio - 0.05;
    auto reaches = [&](uint32_t c) {
        double l = RelativeLuminance(c);
        return lighter ? l >= needed : l <= needed;
    };
    double low = 0;
    double high = 1;
    for (int step = 0; step < 24; ++step) {
        double middle = (low + high) / 2;
        if (reaches(MixColours(colour, extreme, middle)))
            high = middle;
        else
            low = middle;
    }
    // Rounding to whole channels may fall just short: a little further, then the extreme.
    for (double weight = high; weight < 1; weight += 1.0 / 256) {
        uint32_t mixed = MixColours(colour, extreme, weight);
        if (ContrastRatio(mixed, back) >= ratio)
            return mixed;
    }
    return extreme;
}

StyleColours StyleColoursFor(ConsoleStyle style, uint32_t text, uint32_t back) {
    const StyleRole& role = RoleOf(style);
    return {ForeOf(role, text, back), back & 0xFFFFFF, role.bold, role.italic};
}

StyleColours ExtraColoursFor(ExtraLook look, uint32_t text, uint32_t back) {
    back &= 0xFFFFFF;
    switch (look) {
    case ExtraLook::BracketMatched: {
        uint32_t cell = Tint(back, Rgb(0, 150, 255), 0.3);
        return {Readable(text, cell), cell, true, false};
    }
    case ExtraLook::BracketUnmatched: {
        uint32_t cell = Tint(back, Rgb(255, 0, 0), 0.3);
        return {Readable(RoleOf(ConsoleStyle::Error).hue, cell), cell, true, false};
    }
    case ExtraLook::Tip:
    case ExtraLook::Count:
        break;
    }
    uint32_t cell = Tint(back, text, 0.08);
    return {Readable(text, cell), cell, false, false};
}

uint32_t ErrorMarkColour(uint32_t text, uint32_t back) {
    return StyleColoursFor(ConsoleStyle::Error, text, back).fore;
}

uint32_t WarningMarkColour(uint32_t text, uint32_t back) {
    return StyleColoursFor(ConsoleStyle::Warning, text, back).fore;
}

const char* StyleName(ConsoleStyle style) {
    return RoleOf(style).name;
}
