// The top-level phrase of an OCaml file that holds a place, for Send phrase: files seldom hold
// ";;", so a phrase also ends where a line starts at its first column with a keyword that opens
// a top-level item. Strings, character literals and comments are read by the colouring rule of
// the console (StyleCode), so a "let" or a ";;" inside them ends nothing.
#pragma once

#include <cstdint>
#include <string>

// Bytes [from, to) of the buffer, without the blanks around them; the line (from 1) and the
// byte column (from 0) where `from` stands, so that a report about the phrase maps back.
struct TopPhrase {
    int32_t from, to;
    int32_t firstLine, firstColumn;
};

// The phrase of text[0..length) that holds byte `caret`. A phrase begins at the buffer's start,
// after a ";;" of code, or at a line whose first byte begins one of `let`, `type`, `module`,
// `open`, `exception`, `class`, `external`, `include` or a `#` directive (`and` continues the
// item before it); it ends where the next begins. A caret among blanks between two phrases
// takes the one before; from == to when there is none (an empty or blank buffer).
TopPhrase TopPhraseAt(const char* text, int32_t length, int32_t caret);

// Bytes [from, to) of text[0..length) (clamped to it, put in order) as a phrase: the
// selection that Send phrase sends, without the blanks around it, with its place.
TopPhrase PhraseOfSpan(const char* text, int32_t length, int32_t from, int32_t to);

// What the console is given for the code text[0..length): the text with every line break made
// CR LF and ";;" added when no ";;" of code ends it (one followed by blanks and comments only
// ends it). Blanks around the text go, and NUL bytes. Empty for a text of blanks only.
std::string PhraseToSend(const char* text, int32_t length);
