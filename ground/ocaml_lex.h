// OCaml's lexical rules, the one copy every reader of OCaml text uses: the phrase end, the
// colouring and its bracket matching, completion's stem and the reader of the toplevel's
// answers. Each rule says where a token that opens at byte `at` of text[0..length) ends, the
// way the toplevel's own lexer reads it (OCaml 4.13 and 5.3 agree on all of these). Where that
// lexer would stop with an error (a string or comment never closed) the token runs to the end
// of the text, so a caller never reads past it.
#pragma once

#include <cstdint>
#include <string>

// Whether byte `c` may stand in an identifier: a letter, a digit, '_' or '\'', or any byte
// from 0x80 on (OCaml 5 takes letters beyond ASCII, so a name never ends inside a character).
bool IsIdentifierByte(char c);
// Whether `c` may open an identifier: a letter, '_' or a byte from 0x80 on.
bool IsIdentifierStart(char c);
// Whether `name` is an identifier: an identifier start, then identifier bytes. Capitalized: a
// module's or a constructor's name.
bool IsIdentifier(const std::string& name);
bool IsCapitalized(const std::string& name);
// Whether text[0..length) is one of the language's keywords ("let", "match", "lsl", ...).
bool IsOcamlKeyword(const char* word, int32_t length);
// Whether `c` is one of the bytes operators are made of: ! $ % & * + - . / : < = > ? @ ^ | ~ #
bool IsOperatorByte(char c);

// The end of the identifier bytes from `at` (`at` itself when there are none).
int32_t OcamlNameEnd(const char* text, int32_t length, int32_t at);
// The end of a number opening at `at` (a digit): digits, letters, '_' and '.' (1_000, 0x1F,
// 3.5e-2, 10L), a sign only just after an exponent's letter.
int32_t OcamlNumberEnd(const char* text, int32_t length, int32_t at);
// At a '"': just past the closing quote (a backslash escapes the byte after it), or `length`.
int32_t OcamlStringEnd(const char* text, int32_t length, int32_t at);
// At a '{': just past the quoted string {id|...|id} that opens there (id of 'a'-'z' and '_'),
// `length` when it never closes, or -1 when none opens there.
int32_t OcamlQuotedStringEnd(const char* text, int32_t length, int32_t at);
// At a '\'': just past the character literal that opens there ('x', '\n', '\'', '\065',
// '\xAB', '\o177', '\u{E9}', and a quote, a line break and a quote), or -1 when the quote
// opens none (a type variable 'a, a lone quote). A literal holds one byte, as OCaml's do.
int32_t OcamlCharacterEnd(const char* text, int32_t length, int32_t at);
// At "(*": just past the "*)" that closes the comment, or `length`. Comments nest, and what
// the toplevel reads whole inside one is skipped whole: strings, quoted strings, character
// literals and identifiers (so the prime of x' opens no literal).
int32_t OcamlCommentEnd(const char* text, int32_t length, int32_t at);
// Where the first ";;" of code at or after byte `from` stands, or -1: one inside a string, a
// quoted string, a character literal or a comment ends nothing, and text that opens one of
// them and never closes it holds no code after.
int32_t OcamlPhraseEnd(const char* text, int32_t length, int32_t from);
