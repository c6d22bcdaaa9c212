// Text rules of the input editor: the word for F1, the prompt mark of captured lines, the
// phrase-end test and the two forms of a sent phrase.
#include "input/input_text.h"

#include "tests/native/line_list_fixture.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

namespace {

// The word at `column`, read from a heap block of exactly the line's length (no terminator),
// so that any read past the line is caught.
std::string Word(const std::string& line, int32_t column, int32_t capacity = 256) {
    std::vector<char> exact(line.begin(), line.end());
    std::vector<char> dest(static_cast<size_t>(capacity > 0 ? capacity : 1), '@');
    EXPECT_EQ(WordAtColumn(exact.data(), static_cast<int32_t>(exact.size()), column, dest.data(),
                           capacity),
              1);
    if (capacity < 1)
        return dest[0] == '@' ? "<untouched>" : "<written>";
    return std::string(dest.data());
}

TEST(WordAtColumn, WordBounds) {
    const struct {
        const char* name;
        const char* line;
        int32_t column;
        const char* word;
    } cases[] = {
        {"start of foo", "let foo = 1", 4, "foo"},
        {"inside foo", "let foo = 1", 5, "foo"},
        {"last letter of foo", "let foo = 1", 6, "foo"},
        {"blank after foo", "let foo = 1", 7, ""},
        {"first word at column 0", "let foo = 1", 0, "let"},
        {"last character", "let foo = 1", 10, "1"},
        {"end of line", "let foo = 1", 11, ""},
        {"inside bar after parenthesis", "f (bar x)", 4, "(bar"},
        {"on the parenthesis", "f (bar x)", 2, ""},
        {"closing parenthesis is part of a word", "f (bar x)", 7, "x)"},
        {"word ends at an opening parenthesis", "foo(x)", 1, "foo"},
        {"tab before word", "\tfoo", 2, "foo"},
        {"on a tab", "a\tb", 1, ""},
        {"empty line", "", 0, ""},
        {"negative column", "abc", -1, ""},
        {"column past the end", "abc", 9, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Word(c.line, c.column), c.word);
    }
}

TEST(WordAtColumn, NulEndsTheLine) {
    const struct {
        const char* name;
        std::string line;
        int32_t column;
        const char* word;
    } cases[] = {
        // Found by fuzzing: the backward scan crossed the NUL and named the text before it.
        {"caret after the NUL", std::string("ab\0cd", 5), 3, ""},
        {"caret on the NUL", std::string("ab\0cd", 5), 2, ""},
        {"word before the NUL", std::string("ab\0cd", 5), 1, "ab"},
        {"NUL first", std::string("\0\x05", 2), 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Word(c.line, c.column), c.word);
    }
}

TEST(WordAtColumn, CapacityCutsTheWord) {
    EXPECT_EQ(Word("abcdef", 2, 4), "abc");
    EXPECT_EQ(Word("abcdef", 2, 1), "");
    EXPECT_EQ(Word("abcdef", 2, 0), "<untouched>");
    std::string longWord(300, 'w');
    EXPECT_EQ(Word(longWord, 150), std::string(255, 'w'));
    // Never inside a character: "caf\xC3\xA9" cut at 4 bytes keeps "caf", at 5 the whole.
    EXPECT_EQ(Word("caf\xC3\xA9s", 1, 5), "caf");
    EXPECT_EQ(Word("caf\xC3\xA9s", 1, 6), "caf\xC3\xA9");
    EXPECT_EQ(Word("\xF0\x9F\x98\x80\xF0\x9F\x98\x81", 0, 8), "\xF0\x9F\x98\x80");
    // A lead byte that begins no character (Latin-1 "ì" before "o") is a character of its own.
    EXPECT_EQ(Word("fo\xECo bar", 0, 4), "fo\xEC");
}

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

// Only a ";;" of code ends a phrase: not one in a string, a character or a comment.
TEST(PhraseEnd, DoubleSemicolonOfCode) {
    const struct {
        const char* text;
        int complete;
    } cases[] = {
        {"1;;", 1},
        {";; (* done *)", 1},
        {"x;", 0},
        {"; ;", 0},
        {"", 0},
        {"let s = \";;\"", 0},
        {"let s = \"x;;y\" in", 0},
        {"let s = \"x;;y\" in s;;", 1},
        {"let s = \"a\\\";;\"", 0}, // an escaped quote stays in the string
        {"let s = \"a\\\\\";;", 1}, // an escaped backslash does not
        {"let c = ';' in", 0},
        {"let c = ';';;", 1},
        {"let c = '\\'' ;; ", 1}, // the escaped quote is a character
        {"let c = '\\059';; ", 1},
        {"let f (x : 'a) = x;;", 1}, // a type variable opens no character
        {"let x' = 1;;", 1},         // nor a name's prime
        {"(* ;; *)", 0},
        {"(* (* ;; *) ;; *)", 0}, // comments nest
        {"(* (* *) *) 1;;", 1},
        {"(* \"*)\" ;; *)", 0}, // a string inside a comment
        {"(* '\"' *) 1;;", 1},  // a character inside a comment
        {"{|;;|}", 0},
        {"{|;;|} ;;", 1},
        {"{id|;; |} ;;|id}", 0},
        {"{id|;;|id};;", 1},
        {"{ x = 1 };;", 1}, // a record is no quoted string
        {"\"unclosed ;;", 0},
        {"(* unclosed ;;", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextEndsPhrase(c.text), c.complete);
    }
    EXPECT_EQ(TextEndsPhrase(nullptr), 0);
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
    EXPECT_EQ(PhraseWireText(empty), nullptr);
    EXPECT_EQ(PhraseWireText(nullptr), nullptr);
    FreeLineList(empty);
}

} // namespace
