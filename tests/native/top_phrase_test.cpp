// The top-level phrase at a caret: cases are a buffer with the caret written as "@" and the
// phrase expected, as text; then what Send phrase hands to the console.
#include "editor/top_phrase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Found {
    std::string phrase;
    TopPhrase place;
};

Found PhraseAtMark(const char* marked) {
    std::string text = marked;
    size_t caret = text.find('@');
    text.erase(caret, 1);
    TopPhrase place =
        TopPhraseAt(text.data(), static_cast<int32_t>(text.size()), static_cast<int32_t>(caret));
    return {
        text.substr(static_cast<size_t>(place.from), static_cast<size_t>(place.to - place.from)),
        place};
}

TEST(TopPhrase, PhraseThatHoldsTheCaret) {
    const struct {
        const char* name;
        const char* buffer; // '@' is the caret
        const char* phrase;
        int line, column;
    } cases[] = {
        {"definitions without ;; are phrases each", "let a = 1\n\nlet b =\n  a @+ 1\nlet c = 3\n",
         "let b =\n  a + 1", 3, 0},
        {"the first phrase", "let @a = 1\nlet b = 2", "let a = 1", 1, 0},
        {"the last phrase, caret at the end", "let a = 1\ntype t = A\n  | B@", "type t = A\n  | B",
         2, 0},
        {";; ends a phrase mid-line", "let a = 1;; let b@ = 2;;", "let b = 2;;", 1, 12},
        {"caret just after ;; stays with it", "let a = 1;;@\nlet b = 2", "let a = 1;;", 1, 0},
        {"blank lines after a phrase belong to it", "let a = 1\n\n@\nlet b = 2", "let a = 1", 1, 0},
        {"caret on the keyword line's first column", "let a = 1\n@let b = 2", "let b = 2", 2, 0},
        {"and continues a let", "let rec f x = g x\nand g@ x = f x\nlet h = 0",
         "let rec f x = g x\nand g x = f x", 1, 0},
        {"indented let is inside the item", "let f x =\n  let y = x in\n  y@\nlet g = 1",
         "let f x =\n  let y = x in\n  y", 1, 0},
        {"let in a comment starts nothing", "let a = 1\n(* note:\nlet b = 2 *)\nlet@ c = 3",
         "let c = 3", 4, 0},
        {"let in a comment, caret in the comment", "let a = 1\n(* note:\nlet b@ = 2 *)\nlet c = 3",
         "let a = 1\n(* note:\nlet b = 2 *)", 1, 0},
        {"nested comment", "let a = 1 (* (* *)\nlet x *)\n@let b = 2", "let b = 2", 3, 0},
        {"let in a string starts nothing", "let s = \"\nlet t = 1\"@\nlet u = 2",
         "let s = \"\nlet t = 1\"", 1, 0},
        {";; in a quoted string ends nothing", "let s = {x|;;\nlet|x}@\nlet u = 2",
         "let s = {x|;;\nlet|x}", 1, 0},
        {";; in a character literal ends nothing", "let c = ';'; ';'@\nlet d = 1",
         "let c = ';'; ';'", 1, 0},
        {"directive starts a phrase", "let a = 1\n#use \"b.ml\"@\nlet c = 1", "#use \"b.ml\"", 2,
         0},
        {"module, open, exception, external, include, class",
         "module M = struct end\nopen M\n"
         "exception E\nexternal f : int -> int = \"f\"\ninclude@ M\nclass c = object end",
         "include M", 5, 0},
        {"an expression at column 0 continues", "let a = 1\nprint_int a@\nlet b = 1",
         "let a = 1\nprint_int a", 1, 0},
        {"blank buffer", "  \n@\n ", "", 1, 0},
        {"caret in blanks before the first phrase", "\n@\nlet a = 1", "let a = 1", 3, 0},
        {"CR LF line ends", "let a = 1\r\n\r\nlet b@ = 2\r\n", "let b = 2", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Found found = PhraseAtMark(c.buffer);
        EXPECT_EQ(found.phrase, c.phrase);
        if (*c.phrase) {
            EXPECT_EQ(found.place.firstLine, c.line);
            EXPECT_EQ(found.place.firstColumn, c.column);
        }
    }
}

TEST(TopPhrase, CaretOutsideTheTextIsClamped) {
    const char* text = "let a = 1\nlet b = 2";
    int32_t length = static_cast<int32_t>(std::strlen(text));
    EXPECT_EQ(TopPhraseAt(text, length, -5).from, 0);
    EXPECT_EQ(TopPhraseAt(text, length, 1000).from, 10);
    EXPECT_EQ(TopPhraseAt(nullptr, 0, 0).to, 0);
}

TEST(TopPhrase, SelectionAsAPhrase) {
    const char* text = "let a = 1\n  let b =\n 2 \n";
    int32_t length = static_cast<int32_t>(std::strlen(text));
    // Selected backwards from the end, blanks around it: its place is where its code starts.
    TopPhrase selected = PhraseOfSpan(text, length, length, 10);
    EXPECT_EQ(std::string(text + selected.from, selected.to - selected.from), "let b =\n 2");
    EXPECT_EQ(selected.firstLine, 2);
    EXPECT_EQ(selected.firstColumn, 2);
    TopPhrase clamped = PhraseOfSpan(text, length, -3, 99);
    EXPECT_EQ(clamped.from, 0);
    EXPECT_EQ(clamped.to, length - 2);
}

TEST(TopPhrase, SentWithTheSemicolonsItNeeds) {
    const struct {
        const char* name;
        const char* code;
        const char* sent;
    } cases[] = {
        {"added", "let a = 1", "let a = 1;;"},
        {"kept", "let a = 1;;", "let a = 1;;"},
        {"blanks around go", "\n  let a = 1 \n\n", "let a = 1;;"},
        {"line breaks become CR LF", "let a =\n  1", "let a =\r\n  1;;"},
        {"a comment after ;; needs none", "let a = 1;; (* done *)", "let a = 1;; (* done *)"},
        {"a comment after code needs them", "let a = 1 (* one *)", "let a = 1 (* one *);;"},
        {";; inside a string is no end", "let s = \";;\"", "let s = \";;\";;"},
        {";; inside a comment is no end", "let a = 1 (* ;; *)", "let a = 1 (* ;; *);;"},
        {"blanks only", " \n\t", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PhraseToSend(c.code, static_cast<int32_t>(std::strlen(c.code))), c.sent);
    }
}

} // namespace
