// Text rules of the input editor: the prompt mark of captured lines, the
// phrase-complete test over the input's lines and the two forms of a sent phrase.
#include "input/input_text.h"

#include "tests/native/line_list_fixture.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

namespace {

// CR LF is one break, while a CR or an LF alone is a break of its own. A break separates lines
// rather than ending them, so "1;;\r\n" gives a second, empty line.
TEST(InputLines, SplitAtEveryKindOfLineBreak) {
    const struct {
        const char* name;
        const char* text;
        Lines lines;
    } cases[] = {
        {"empty input is one empty line", "", {""}},
        {"one line", "1+2;;", {"1+2;;"}},
        {"CR LF", "let x =\r\n  1;;", {"let x =", "  1;;"}},
        {"LF and CR alone", "a\nb\rc", {"a", "b", "c"}},
        {"trailing break leaves an empty last line", "1;;\r\n", {"1;;", ""}},
        {"empty lines kept", "a\r\n\r\nb", {"a", "", "b"}},
        {"blanks kept", "  x  ", {"  x  "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineList* lines = SplitInputLines(c.text);
        EXPECT_EQ(LinesOf(lines), c.lines);
        FreeLineList(lines);
    }
    // Null gives a list without lines, unlike the empty text, which gives one empty line. The list
    // itself still has to be freed.
    LineList* none = SplitInputLines(nullptr);
    EXPECT_EQ(LinesOf(none), Lines{});
    FreeLineList(none);
}

TEST(InputLines, LongLineKeptWhole) {
    std::string line(100000, 'a');
    LineList* lines = SplitInputLines((line + "\r\n;;").c_str());
    EXPECT_EQ(LinesOf(lines), (Lines{line, ";;"}));
    FreeLineList(lines);
}

// Pasted text gets CR LF for each break and nothing more; program input gets LF for each and one
// LF added at the end, even after a text that already ends in a break. "\r\r\n\n" holds three
// breaks (CR, CR LF, LF), so it becomes three CR LF for the paste and four LF for the program.
TEST(LineBreaks, PasteAndProgramInputForms) {
    const struct {
        const char* text;
        const char* paste;
        const char* program;
    } cases[] = {
        {"", "", "\n"},
        {"hello", "hello", "hello\n"},
        {"a\r\nb", "a\r\nb", "a\nb\n"},
        {"a\nb\rc\r\n", "a\r\nb\r\nc\r\n", "a\nb\nc\n\n"},
        {"\r\r\n\n", "\r\n\r\n\r\n", "\n\n\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char* paste = PasteText(c.text);
        char* program = ProgramInputWireText(c.text);
        EXPECT_STREQ(paste, c.paste);
        EXPECT_STREQ(program, c.program);
        std::free(paste);
        std::free(program);
    }
    char* paste = PasteText(nullptr);
    EXPECT_STREQ(paste, "");
    std::free(paste);
}

TEST(PhraseEnd, OnlyTheLastFilledLineCounts) {
    const struct {
        const char* name;
        std::vector<const char*> lines;
        int complete;
    } cases[] = {
        {"last line", {"let x =", "  1;;"}, 1},
        {"earlier line only", {"1;;", "  x"}, 0},
        {"empty input", {}, 0},
        {"empty prompt line", {""}, 0},
        {"blank lines after the end", {"1;;", "", "  \t"}, 1},
        {"blank lines only", {"", "  "}, 0},
        {"a string opened on the line before", {"let s = \"a", "b;;"}, 0},
        {"a string closed on the line before", {"let s = \"a", "b\"", " ;;"}, 1},
        {"a comment over lines", {"(* a", ";; *)"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineList* input = MakeLineList(c.lines);
        EXPECT_EQ(LastLineEndsPhrase(input), c.complete);
        FreeLineList(input);
    }
}

// A phrase goes without the blank lines after it.
TEST(PhraseForms, BlankLinesAfterThePhraseGo) {
    const struct {
        const char* name;
        std::vector<const char*> lines;
        std::vector<std::string> phrase;
    } cases[] = {
        {"a paste's last line break", {"1;;", ""}, {"1;;"}},
        {"blanks and tabs", {"let x =", "  1;;", " \t", ""}, {"let x =", "  1;;"}},
        {"blank lines inside stay", {"let x =", "", "  1;;"}, {"let x =", "", "  1;;"}},
        {"nothing filled", {"", "  "}, {"", "  "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineList* input = MakeLineList(c.lines);
        LineList* phrase = PhraseLines(input);
        EXPECT_EQ(c.phrase, LinesOf(phrase));
        FreeLineList(phrase);
        FreeLineList(input);
    }
    EXPECT_EQ(nullptr, PhraseLines(nullptr));
}

// The wire form joins the lines by CR LF and ends with a single LF; the display form joins them by
// one blank and adds no end. An empty first line leaves no trace in either, not even its
// separator.
TEST(PhraseForms, WireAndDisplayForms) {
    const struct {
        const char* name;
        std::vector<const char*> lines;
        const char* wire;
        const char* display;
    } cases[] = {
        {"one line", {"1 + 1;;"}, "1 + 1;;\n", "1 + 1;;"},
        {"continued", {"let x =", "  1;;"}, "let x =\r\n  1;;\n", "let x =   1;;"},
        {"empty prompt line first", {"", "  2;;"}, "  2;;\n", "  2;;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineList* input = MakeLineList(c.lines);
        char* wire = PhraseWireText(input);
        char* display = PhraseDisplayText(input);
        EXPECT_STREQ(wire, c.wire);
        EXPECT_STREQ(display, c.display);
        std::free(wire);
        std::free(display);
        FreeLineList(input);
    }
    LineList* empty = NewLineList();
    // Without lines there is no wire text at all: the result is null rather than an empty string,
    // so callers must test for it.
    EXPECT_EQ(PhraseWireText(empty), nullptr);
    EXPECT_EQ(PhraseWireText(nullptr), nullptr);
    FreeLineList(empty);
}

} // namespace

namespace {

TEST(PastedPhrases, EachFinishedLineWithCodeEndsAPhrase) {
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> phrases;
        std::string rest;
    } cases[] = {
        {"three phrases, each on its line",
         "let a = 1;;\nlet b = a + \"x\";;\r\nlet c = 3;;\r\n",
         {"let a = 1;;", "let b = a + \"x\";;", "let c = 3;;"},
         ""},
        {"an unfinished last line stays", "1;;\n2;;", {"1;;"}, "2;;"},
        {"a tail without ;; stays with its breaks",
         "1;;\nlet f x =\n  x",
         {"1;;"},
         "let f x =\n  x"},
        {"no line break: nothing sent", "1 + 2;;", {}, "1 + 2;;"},
        {"a phrase over lines, breaks as CR LF",
         "let f x =\n  x + 1;;\n",
         {"let f x =\r\n  x + 1;;"},
         ""},
        {"two on one line go together, as typed",
         "let a = 1;; let b = 2;;\n",
         {"let a = 1;; let b = 2;;"},
         ""},
        {"blank lines before a phrase are dropped", "1;;\n\n  \n2;;\n", {"1;;", "2;;"}, ""},
        {"a string over lines keeps its ;; and break",
         "let s = \"a;;\nb\";;\n",
         {"let s = \"a;;\r\nb\";;"},
         ""},
        {"comments and quoted strings end nothing",
         "(* ;; *) {|;;|};;\n(* open\n;;\n",
         {"(* ;; *) {|;;|};;"},
         "(* open\n;;\n"},
        {"a line of text after the phrase's ;; belongs to it",
         "1;; (* c *)\n",
         {"1;; (* c *)"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PastedPhrases split = SplitPastedPhrases(c.text);
        EXPECT_EQ(c.phrases, split.phrases);
        EXPECT_EQ(c.rest, split.rest);
    }
    EXPECT_TRUE(SplitPastedPhrases(nullptr).phrases.empty());
}

TEST(PastedPhrases, ManyLinesWithoutAnEndStayWhole) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "let x = 1 in\n";
    PastedPhrases split = SplitPastedPhrases(text.c_str());
    EXPECT_TRUE(split.phrases.empty());
    EXPECT_EQ(text, split.rest);
}

TEST(RecallTypedOver, AWholePhraseTypedOverTheSpanGoesAlone) {
    const struct {
        const char* name;
        std::string input, before, after;
        bool alone;
        std::string typed;
    } cases[] = {
        {"next phrase over an unbound name", "let y = 2;;;;", "", ";;", true, "let y = 2;;"},
        {"next phrase over a syntax error's ;;", "let x = 1 + 1;;", "let x = ", "", true,
         "1 + 1;;"},
        {"a mend in place", "bar;;", "", ";;", false, ""},
        {"a mend holding a string with ;;", "let s = \";;\";;", "let s = ", ";;", false, ""},
        {"a phrase with code after its ;; is no phrase", "1;; foo;;", "", ";;", false, ""},
        {"over lines", "let f x =\r\n  x;;\r\n  ;;", "", "\r\n  ;;", true, "let f x =\r\n  x;;"},
        {"the recalled text before it changed", "xlet y = 2;;", "let ", ";;", false, ""},
        {"the recalled text after it changed", "let y = 2;;", "", "; ;", false, ""},
        {"shorter than the recalled text", ";;", "foo", ";;", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string typed;
        EXPECT_EQ(c.alone, PhraseTypedOverRecall(c.input, c.before, c.after, &typed));
        EXPECT_EQ(c.typed, typed);
    }
}

} // namespace
