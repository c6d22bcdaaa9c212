// The coloured console against the real toplevel: the styles of a phrase as it is typed and
// once sent, of the answers and of program output, of an error report and a warning, the
// squiggles under the places they name, the brackets at the caret, the tips, the contrast of
// every style on the default colours and on a dark background, Copy's plain text, and the
// console with colouring off.
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/real_toplevel.h"
#include "tests/win/typing.h"

#include "appearance/appearance.h"
#include "appearance/style_palette.h"
#include "console/console_style.h"
#include "console/transcript.h"
#include "ground/code_view.h"
#include "input/type_tip.h"
#include "shell/commands.h"

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Painted, so that the control styles what it shows and tells of the caret (SCN_UPDATEUI).
class Colours : public RealToplevelTest {
  protected:
    bool Visible() override {
        return true;
    }
};

void Repaint() {
    InvalidateRect(Console(), nullptr, FALSE);
    UpdateWindow(Console());
    Pump(50);
}

// Where `needle` stands in the console (bytes), the last time (or the first with `first`).
int PositionOf(const std::string& needle, bool first = false) {
    std::string text = ConsoleTextNow();
    size_t at = first ? text.find(needle) : text.rfind(needle);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

struct StyledPart {
    const char* part;
    ConsoleStyle style;
};

// Each part, found in order after `from`, has its style on every byte.
void ExpectStyles(int from, const std::vector<StyledPart>& parts) {
    ASSERT_GE(from, 0);
    std::string text = ConsoleTextNow();
    size_t at = static_cast<size_t>(from);
    for (const StyledPart& p : parts) {
        at = text.find(p.part, at);
        ASSERT_NE(at, std::string::npos) << p.part;
        for (size_t i = at; i < at + std::string(p.part).size(); ++i)
            ASSERT_EQ(CodeViewStyleAt(Console(), static_cast<int>(i)), static_cast<int>(p.style))
                << "\"" << p.part << "\" byte " << i - at << ": "
                << StyleName(
                       static_cast<ConsoleStyle>(CodeViewStyleAt(Console(), static_cast<int>(i))))
                << ", not " << StyleName(p.style);
        at += std::string(p.part).size();
    }
}

const char Phrase[] = "let n = 1 + String.length \"a;;\" (* a (* nested *) note *);;";
const std::vector<StyledPart> PhraseStyles = {
    {"let", ConsoleStyle::Keyword},
    {"n", ConsoleStyle::Code},
    {"=", ConsoleStyle::Operator},
    {"1", ConsoleStyle::Number},
    {"String", ConsoleStyle::Capitalised},
    {"\"a;;\"", ConsoleStyle::String},
    {"(* a (* nested *) note *)", ConsoleStyle::Comment},
};

TEST_F(Colours, APhraseIsCodeAsItIsTypedAndOnceSent) {
    int input = PromptIndex() + 2;
    TypeText(Phrase);
    Repaint();
    ExpectStyles(input, PhraseStyles);
    PressEnter();
    ASSERT_TRUE(WaitForPromptAfter("val n", static_cast<size_t>(input)));
    // Styled when sent, whatever was painted: the phrase keeps its colours above its answer.
    ExpectStyles(input, PhraseStyles);
    ExpectStyles(input, {{"val", ConsoleStyle::Keyword},
                         {"n", ConsoleStyle::AnswerName},
                         {"int", ConsoleStyle::AnswerType},
                         {"4", ConsoleStyle::AnswerValue},
                         {"# ", ConsoleStyle::Plain}});
    // Program output is plain, however it looks, and the answer after it is an answer.
    int next = PromptIndex() + 2;
    ASSERT_TRUE(EnterPhrase({"print_string \"let x = (* 1 *)\\n\"; 2;;"}));
    ExpectStyles(next, {{"print_string", ConsoleStyle::Code},
                        {"let x = (* 1 *)\r\n", ConsoleStyle::Plain},
                        {"-", ConsoleStyle::Keyword},
                        {"2", ConsoleStyle::AnswerValue}});
}

TEST_F(Colours, AnErrorReportIsInTheErrorStyleAndItsPlaceSquiggled) {
    int phrase = PromptIndex() + 2;
    ASSERT_TRUE(EnterPhrase({"let y = undefined_name + 1;;"}));
    int header = PositionOf("Line 1, characters 8-22:");
    ASSERT_GT(header, phrase);
    ExpectStyles(header, {{"Line 1, characters 8-22:", ConsoleStyle::Error},
                          {"1 | let y = undefined_name + 1;;", ConsoleStyle::Error},
                          {"^^^^^^^^^^^^^^", ConsoleStyle::Error},
                          {"Error: Unbound value", ConsoleStyle::Error}});
    // The squiggle: exactly the name, in the phrase as sent; not the phrase recalled.
    int name = PositionOf("undefined_name", true);
    ASSERT_EQ(name, phrase + 8);
    for (int i = phrase; i < phrase + 28; ++i)
        EXPECT_EQ(CodeViewIsMarked(Console(), TextMark::Error, i), i >= name && i < name + 14) << i;
    EXPECT_FALSE(CodeViewIsMarked(Console(), TextMark::Error, PositionOf("undefined_name")))
        << "the recalled phrase";

    // A warning: its report in the warning style, its place in the warning's squiggle.
    CodeViewSetSelection(Console(), PromptIndex() + 2, CodeViewTextLength(Console()));
    CodeViewReplaceSelection(Console(), "", false);
    int second = PromptIndex() + 2;
    ASSERT_TRUE(EnterPhrase({"let g x = let unused = 1 in x;;"}));
    ExpectStyles(second, {{"Line 1, characters 14-20:", ConsoleStyle::Warning},
                          {"Warning 26", ConsoleStyle::Warning},
                          {"val", ConsoleStyle::Keyword},
                          {"g", ConsoleStyle::AnswerName}});
    int unused = second + 14;
    for (int i = second; i < second + 31; ++i) {
        EXPECT_EQ(CodeViewIsMarked(Console(), TextMark::Warning, i), i >= unused && i < unused + 6)
            << i;
        EXPECT_FALSE(CodeViewIsMarked(Console(), TextMark::Error, i)) << i;
    }
}

// A trim takes the console's older half: the styles and squiggles of what stays go with it.
TEST_F(Colours, StylesAndSquigglesGoWithTheTextWhenTrimmed) {
    ASSERT_TRUE(EnterPhrase({"for i = 1 to 2000 do print_endline \"older output\" done;;"}));
    int phrase = PromptIndex() + 2;
    ASSERT_TRUE(EnterPhrase({"let y = undefined_name + 1;;"}));
    int before = CodeViewTextLength(Console());
    TrimTranscript();
    int removed = before - CodeViewTextLength(Console());
    ASSERT_GT(removed, 0);
    ASSERT_GT(phrase - removed, 0) << "the phrase stayed";
    int name = phrase - removed + 8;
    EXPECT_EQ(PositionOf("undefined_name", true), name);
    for (int i = name - 2; i < name + 16; ++i)
        EXPECT_EQ(CodeViewIsMarked(Console(), TextMark::Error, i), i >= name && i < name + 14) << i;
    ExpectStyles(phrase - removed, {{"let", ConsoleStyle::Keyword},
                                    {"Line 1, characters 8-22:", ConsoleStyle::Error}});
}

TEST_F(Colours, AnUnclosedCommentDoesNotColourTheAnswersAfterIt) {
    int first = PromptIndex() + 2;
    TypeText("(* open ;;");
    PressEnter();
    // A ";;" inside a comment ends no phrase: the next line goes on with it, and the comment
    // closes there; what the toplevel answers after it is styled as an answer.
    TypeText("*) 1 + 2;;");
    PressEnter();
    ASSERT_TRUE(WaitForConsole("- : int = 3"));
    ExpectStyles(first, {{"(* open ;;", ConsoleStyle::Comment},
                         {"*)", ConsoleStyle::Comment},
                         {"1", ConsoleStyle::Number}});
    // The answer after the comment is not coloured as one.
    std::string text = ConsoleTextNow();
    size_t answer = text.find("- : int = 3", static_cast<size_t>(first));
    ASSERT_NE(std::string::npos, answer);
    for (size_t b = answer; b < answer + 11; ++b)
        EXPECT_NE(static_cast<int>(ConsoleStyle::Comment),
                  CodeViewStyleAt(Console(), static_cast<int>(b)))
            << "byte " << b - answer << " of the answer";
}

TEST_F(Colours, TheBracketAtTheCaretAndItsMatch) {
    int input = PromptIndex() + 2;
    TypeText("(1 + [2; 3]) + f \")\" (4");
    const struct {
        int caret; // in the input
        int at, match;
    } cases[] = {
        {1, 0, 11},   // after the first bracket
        {11, 10, 5},  // after "]"
        {21, 21, -1}, // before the "(" that has no match
        {3, -1, -1},  // no bracket there
        {18, -1, -1}, // in the string
    };
    for (const auto& c : cases) {
        PlaceCaret(input + c.caret);
        Repaint();
        int at = -2;
        int match = -2;
        BracketsShown(&at, &match);
        EXPECT_EQ(at, c.at < 0 ? -1 : input + c.at) << c.caret;
        EXPECT_EQ(match, c.match < 0 ? -1 : input + c.match) << c.caret;
    }
    // Outside the input area, none.
    PlaceCaret(2);
    Repaint();
    int at = -2;
    int match = -2;
    BracketsShown(&at, &match);
    EXPECT_EQ(at, -1);
}

TEST_F(Colours, ATipClosesWhenTheCaretMovesAndTheMouseShowsTypes) {
    ASSERT_TRUE(EnterPhrase({"let greeting = \"hello\";;"}));
    TypeText("greeting");
    PlaceCaret(PromptIndex() + 2 + 3);
    PressKey(VK_F1);
    ASSERT_EQ("val greeting : string", TypeTipShown(Console()));
    PlaceCaret(PromptIndex() + 3); // by other means than a key: the control tells of it
    Repaint();
    EXPECT_EQ("", TypeTipShown(Console()));

    // The mouse resting on the answer's name, then moving on.
    int name = PositionOf("greeting : string");
    POINT at = CodeViewPointOfPosition(Console(), name + 2);
    SendMessageW(Console(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 2, at.y + 4));
    EXPECT_TRUE(WaitFor([] { return TypeTipShown(Console()) == "val greeting : string"; }, 5000));
    SendMessageW(Console(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 60, at.y + 40));
    EXPECT_TRUE(WaitFor([] { return TypeTipShown(Console()).empty(); }, 5000));
    // Over a word without a type, nothing.
    at = CodeViewPointOfPosition(Console(), PositionOf("OCaml version", true) + 1);
    SendMessageW(Console(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 2, at.y + 4));
    Pump(1500);
    EXPECT_EQ("", TypeTipShown(Console()));
}

// Every style's text against its background, as the control holds them.
void ExpectReadableStyles(const char* colours) {
    std::vector<int> styles;
    for (int i = 0; i < ConsoleStyleCount; ++i)
        styles.push_back(i);
    styles.push_back(STYLE_BRACELIGHT);
    styles.push_back(STYLE_BRACEBAD);
    for (int style : styles) {
        auto fore = static_cast<uint32_t>(SendMessageW(Console(), SCI_STYLEGETFORE, style, 0));
        auto back = static_cast<uint32_t>(SendMessageW(Console(), SCI_STYLEGETBACK, style, 0));
        EXPECT_GE(ContrastRatio(fore, back), MinimumContrast)
            << colours << ", style " << style << ": " << std::hex << fore << " on " << back;
    }
}

TEST_F(Colours, EveryStyleIsReadableOnTheDefaultsAndOnADarkBackground) {
    TextColour = RGB(0, 0, 0);
    BackColour = RGB(255, 255, 255);
    RedrawTranscript();
    ExpectReadableStyles("black on white");
    // A dark background with the text left black: a dark palette, its text light.
    BackColour = RGB(16, 16, 48);
    RedrawTranscript();
    ExpectReadableStyles("black on dark blue");
    auto plain = static_cast<uint32_t>(SendMessageW(Console(), SCI_STYLEGETFORE, 0, 0));
    EXPECT_GT(RelativeLuminance(plain), RelativeLuminance(BackColour));
    EXPECT_EQ(static_cast<uint32_t>(SendMessageW(Console(), SCI_STYLEGETBACK, 2, 0)),
              static_cast<uint32_t>(BackColour));
}

TEST_F(Colours, CopyIsPlainText) {
    int phrase = PromptIndex() + 2;
    ASSERT_TRUE(EnterPhrase({"let copied = \"c\" (* k *);;"}));
    CodeViewSetSelection(Console(), phrase, phrase + 24);
    SendMessageW(Console(), WM_COPY, 0, 0);
    EXPECT_EQ("let copied = \"c\" (* k *)", UnicodeClipboardText());
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatW(L"Rich Text Format")));
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatW(L"HTML Format")));
}

// Print draws each style in its colour as derived for white paper, whatever the console's
// background: here a dark console with white text, whose text would vanish on paper.
TEST_F(Colours, PrintPutsTheStylesOnWhitePaper) {
    TextColour = RGB(255, 255, 255);
    BackColour = RGB(0, 0, 0);
    RedrawTranscript();
    ASSERT_TRUE(EnterPhrase({"let printed = 1;;"}));
    int line = CodeViewLineFromChar(Console(), PositionOf("let printed"));
    // A page of the paper's white, the console's font without smoothing, so that each glyph
    // shows its colour whole.
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, 400, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    uint32_t* pixels = nullptr;
    HBITMAP page =
        CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0);
    ASSERT_NE(nullptr, page);
    HGDIOBJ oldPage = SelectObject(dc, page);
    RECT all = {0, 0, 400, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    LOGFONTW font = ConsoleLogFont;
    font.lfQuality = NONANTIALIASED_QUALITY;
    HFONT printFont = CreateFontIndirectW(&font);
    HGDIOBJ oldFont = SelectObject(dc, printFont);
    PrintConsoleLine(dc, 0, 0, Console(), line, 0);
    SIZE cell = {};
    GetTextExtentPoint32W(dc, L"x", 1, &cell);
    // The colours of the pixels over the columns [from, to) of the line.
    auto coloursOver = [&](int from, int to) {
        std::vector<uint32_t> seen;
        for (int y = 0; y < 40; ++y)
            for (int x = from * cell.cx; x < to * cell.cx && x < 400; ++x) {
                uint32_t p = pixels[y * 400 + x] & 0xFFFFFF; // 0x00RRGGBB
                uint32_t colour = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
                if (colour != 0xFFFFFF)
                    seen.push_back(colour);
            }
        return seen;
    };
    auto onPaper = [](ConsoleStyle style) {
        return StyleColoursFor(style, RGB(255, 255, 255), 0xFFFFFF).fore;
    };
    // "# let printed = 1;;": the prompt, then the phrase.
    const struct {
        int from, to;
        ConsoleStyle style;
    } parts[] = {
        {0, 1, ConsoleStyle::Plain},
        {2, 5, ConsoleStyle::Keyword},
        {6, 13, ConsoleStyle::Code},
        {16, 17, ConsoleStyle::Number},
    };
    for (const auto& part : parts) {
        std::vector<uint32_t> seen = coloursOver(part.from, part.to);
        ASSERT_FALSE(seen.empty()) << "nothing printed over columns " << part.from;
        ConsoleStyle style = part.style;
        for (uint32_t colour : seen)
            ASSERT_EQ(colour, onPaper(style)) << StyleName(style) << " at column " << part.from;
        EXPECT_GE(ContrastRatio(onPaper(style), 0xFFFFFF), MinimumContrast);
    }
    SelectObject(dc, oldFont);
    DeleteObject(printFont);
    SelectObject(dc, oldPage);
    DeleteObject(page);
    DeleteDC(dc);
}

// The console as it was before colours, for the benches' comparison.
class ColouringOff : public RealToplevelTest {
  protected:
    void SetUp() override {
        SetEnvironmentVariableA("KESTRUNE_COLOURING", "off");
        RealToplevelTest::SetUp();
    }
    void TearDown() override {
        RealToplevelTest::TearDown();
        SetEnvironmentVariableA("KESTRUNE_COLOURING", nullptr);
    }
};

TEST_F(ColouringOff, EverythingIsPlainInTheTextColour) {
    int phrase = PromptIndex() + 2;
    TypeText(Phrase);
    SendMessageW(Console(), SCI_COLOURISE, 0, -1);
    PressEnter();
    ASSERT_TRUE(WaitForPromptAfter("val n", static_cast<size_t>(phrase)));
    int end = CodeViewTextLength(Console());
    for (int i = phrase; i < end; ++i)
        ASSERT_EQ(CodeViewStyleAt(Console(), i), 0) << i;
    for (int style = 0; style < ConsoleStyleCount; ++style)
        EXPECT_EQ(SendMessageW(Console(), SCI_STYLEGETFORE, style, 0),
                  SendMessageW(Console(), SCI_STYLEGETFORE, STYLE_DEFAULT, 0))
            << style;
}

} // namespace
