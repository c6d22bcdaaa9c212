// The colouring of the user's phrases as OCaml: keywords, strings and characters, comments
// (nested, with the strings inside them), numbers, operators, capitalised names (modules and
// constructors), type variables and polymorphic variants; and the bracket that matches the
// one at the caret. Only text the console knows to be a phrase comes here: the phrases it
// sent and the input being typed. Text the rule cannot read (an unclosed comment or string,
// bytes that are not UTF-8) is coloured as far as it can be; nothing stops it, and each phrase
// is styled on its own, so an unclosed comment reaches no further than its phrase.
#pragma once

#include "appearance/style_palette.h"

#include <cstdint>

// Styles text[0..length) as OCaml: styles[i] is the ConsoleStyle of byte i. A blank between
// tokens takes the style of the byte before it (it shows no colour of its own).
void StyleCode(const char* text, int32_t length, uint8_t* styles);

// The same a piece at a time, for a long file that is styled as far as it is shown: text[0]
// starts a line and `from` is where a token starts, from where the rule reads as it would from
// the top (nothing is open between tokens). The tokens that start before `stop` are styled,
// but for one that the bytes past `length` may change when the text goes on past it (`atEnd`
// false): one that runs to `length`, or ends a few bytes short of it. Returns where the next token
// starts, the place to go on from: `stop` or past it, less when that token stopped it (`from`
// itself when the first one does). `before` is the style of the byte before `from`, which a blank
// there takes. Only styles[from..returned) are written.
int32_t StyleCodePiece(const char* text, int32_t length, int32_t from, int32_t stop, bool atEnd,
                       uint8_t before, uint8_t* styles);

// The bracket at the caret (the one just before it, else the one just after) and the bracket
// that matches it: `at` is -1 when no bracket stands there; `match` is -1 when it has none.
// Brackets are ( ) [ ] { } styled as operators by StyleCode, so those inside strings and
// comments count for nothing; a bracket matches the nearest one of its kind at the same depth.
struct BracketMatch {
    int32_t at;
    int32_t match;
};
BracketMatch MatchBracketAt(const char* text, int32_t length, const uint8_t* styles, int32_t caret);
