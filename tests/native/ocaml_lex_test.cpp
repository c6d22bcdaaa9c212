// OCaml's lexical rules: where each kind of token ends, and the phrase end built on them.
#include "ground/ocaml_lex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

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
        // Inside a comment the toplevel reads a name whole, its prime with it: the quote
        // after x opens no literal, and the string it then opens is never closed.
        {"(* x'\"' *) 1;;", 0},
        // After a number a quote opens a character: 1 then '"'.
        {"f 1'\"';;", 1},
        // A quote, a line break and a quote are a character (OCaml's own rule).
        {"let c = '\n';;", 1},
        {"let c = '\r\n';;", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OcamlPhraseEnd(c.text, static_cast<int32_t>(std::strlen(c.text)), 0) >= 0,
                  c.complete == 1);
    }
    EXPECT_EQ(OcamlPhraseEnd(nullptr, 4, 0), -1);
    // The first ";;" at or after `from`, where it stands.
    EXPECT_EQ(OcamlPhraseEnd("a;;b;;", 6, 0), 1);
    EXPECT_EQ(OcamlPhraseEnd("a;;b;;", 6, 2), 4);
    EXPECT_EQ(OcamlPhraseEnd("a;;b;;", 6, 5), -1);
}

// Where a token opening at `at` ends, kind by kind; -1 where none opens.
TEST(OcamlLex, EachTokenEndsWhereTheToplevelEndsIt) {
    enum Kind { Name, Number, String, Quoted, Character, Comment };
    const struct {
        Kind kind;
        const char* text;
        int32_t end;
    } cases[] = {
        {Name, "x'1 y", 3},
        {Name, "caf\xC3\xA9 x", 5}, // bytes beyond ASCII are letters
        {Number, "3.5e-2+x", 6},
        {Number, "0x1F;", 4},
        {Number, "1_000L)", 6},
        {Number, "2-1", 1}, // a sign only after an exponent
        {String, "\"a\\\"b\" x", 6},
        {String, "\"open", 5},
        {Quoted, "{|a\"|} x", 6},
        {Quoted, "{id|x|}|id} x", 11},
        {Quoted, "{id|never", 9},
        {Quoted, "{ x = 1 }", -1},
        {Quoted, "{A|x|A}", -1}, // the delimiter is lowercase
        {Character, "'a' x", 3},
        {Character, "'\\n' x", 4},
        {Character, "'\\'' x", 4},
        {Character, "'\\065'", 6},
        {Character, "'\\u{1F600}'", 11},
        {Character, "'\n'", 3},
        {Character, "'\r\n'", 4},
        {Character, "'a x", -1},
        {Character, "'''", -1},
        {Character, "'\xC3\xA9'", -1}, // one byte, as OCaml's characters are
        {Character, "'", -1},
        {Character, "'\\", -1},
        {Comment, "(* (* *) *)x", 11},
        {Comment, "(* \"*)\" *)x", 10},
        {Comment, "(* {|*)|} *)x", 12},
        {Comment, "(* '\"' *)x", 9},
        {Comment, "(* x'\"' *)", 10}, // the string after the name is never closed
        {Comment, "(* open", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t length = static_cast<int32_t>(std::strlen(c.text));
        int32_t end = -2;
        switch (c.kind) {
        case Name:
            end = OcamlNameEnd(c.text, length, 0);
            break;
        case Number:
            end = OcamlNumberEnd(c.text, length, 0);
            break;
        case String:
            end = OcamlStringEnd(c.text, length, 0);
            break;
        case Quoted:
            end = OcamlQuotedStringEnd(c.text, length, 0);
            break;
        case Character:
            end = OcamlCharacterEnd(c.text, length, 0);
            break;
        case Comment:
            end = OcamlCommentEnd(c.text, length, 0);
            break;
        }
        EXPECT_EQ(end, c.end);
    }
}

TEST(OcamlLex, IdentifiersAndKeywords) {
    const struct {
        const char* name;
        bool identifier, capitalized;
    } cases[] = {
        {"map", true, false},  {"List", true, true},
        {"_x'1", true, false}, {"\xC3\xA9t\xC3\xA9", true, false},
        {"1x", false, false},  {"'a", false, false},
        {"a.b", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsIdentifier(c.name), c.identifier) << c.name;
        EXPECT_EQ(IsCapitalized(c.name), c.capitalized) << c.name;
    }
    EXPECT_TRUE(IsOcamlKeyword("lsl", 3));
    EXPECT_TRUE(IsOcamlKeyword("letx", 3));
    EXPECT_FALSE(IsOcamlKeyword("letx", 4));
    EXPECT_FALSE(IsOcamlKeyword("Let", 3));
}

} // namespace
