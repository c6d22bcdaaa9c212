// The console's styles and their colours. Each style has a role (code, answers, reports) and a
// hue; its colours are derived from the user's two colours, text and background, so that a
// dark background gives a dark palette, and every style's text keeps a contrast ratio of at
// least MinimumContrast against the background it is drawn on (the WCAG figure, from the
// colours' relative luminance), whatever the user picked. Pure rules: colours are 0x00BBGGRR,
// as a COLORREF holds them.
#pragma once

#include <cstdint>

// The styles, numbered as the control numbers them: Plain is what text gets when it goes in.
enum class ConsoleStyle : uint8_t {
    Plain = 0, // program output, the banner, the prompt, program input
    // the user's phrases, as OCaml
    Code,        // names and blanks
    Keyword,     // keywords and directives
    Capitalised, // module names and constructors
    TypeVariable,
    PolyVariant, // `Tag
    Number,
    String, // strings and characters
    Comment,
    Operator, // operators and punctuation, brackets among them
    // the toplevel's answers
    AnswerName,
    AnswerType,
    AnswerValue,
    // the toplevel's reports
    Error,
    Warning,
    Hint,
    Count
};
constexpr int ConsoleStyleCount = static_cast<int>(ConsoleStyle::Count);

// Looks besides the styles of text: the bracket matched at the caret and one without a match
// (drawn on a tint of their own), and the type tips shown under a name.
enum class ExtraLook : uint8_t { BracketMatched, BracketUnmatched, Tip, Count };
constexpr int ExtraLookCount = static_cast<int>(ExtraLook::Count);

constexpr double MinimumContrast = 4.5;

struct StyleColours {
    uint32_t fore;
    uint32_t back;
    bool bold;
    bool italic;
};

// A style's colours for text colour `text` on background `back`.
StyleColours StyleColoursFor(ConsoleStyle style, uint32_t text, uint32_t back);
StyleColours ExtraColoursFor(ExtraLook look, uint32_t text, uint32_t back);
// The colour of the squiggles under an error's span and under a warning's: the error's and the
// warning's text colour.
uint32_t ErrorMarkColour(uint32_t text, uint32_t back);
uint32_t WarningMarkColour(uint32_t text, uint32_t back);
// The style's name, for tests and messages ("Keyword").
const char* StyleName(ConsoleStyle style);

// WCAG 2 relative luminance (0 for black, 1 for white) and contrast ratio (1 to 21).
double RelativeLuminance(uint32_t colour);
double ContrastRatio(uint32_t a, uint32_t b);

// `colour` moved toward black or white, whichever stands further from `back`, just far enough
// that its contrast with `back` reaches `ratio` (at most the extreme itself, which always has
// more than 4.5 against any colour); unchanged when it already does.
uint32_t Readable(uint32_t colour, uint32_t back, double ratio = MinimumContrast);
// The colour a fraction `weight` (0 to 1) of the way from `from` to `to`, by channel.
uint32_t MixColours(uint32_t from, uint32_t to, double weight);
