// Text rules of the input editor and of phrase submission: the word under the caret, the prompt
// mark of a captured line, the phrase-end test, and the wire and display forms of a phrase. The
// Win32 layer reads lines from the edit control and hands them here.
#pragma once

#include "input/line_list.h"

#include <cstdint>

// Longest line the editor captures from the control, and the buffer that holds it.
constexpr int32_t CapturedLineLimit = 2047;
constexpr int32_t CapturedLineBufferSize = 2048;

// The word around column `column` of a line of `length` characters (only line[0..length) is
// read; it need not be terminated). The word runs back to a blank, tab or opening parenthesis,
// a parenthesis being kept as its first character, and forward up to a blank, tab, opening
// parenthesis or the end. Empty when the caret is at or past the line's end, before the line,
// or on a blank or tab. Copies at most capacity - 1 characters and a terminator to `dest`;
// writes nothing when capacity < 1. Returns 1.
int WordAtColumn(const char* line, int32_t length, int32_t column, char* dest, int32_t capacity);

// Drops a leading "# " from a captured line of `length` characters (only when length >= 2),
// terminates it and returns its new length. `text` must hold length + 1 bytes. A negative
// length is taken as 0.
int32_t StripPromptMark(char* text, int32_t length);

// StripPromptMark, then every LF and CR left inside the line made a blank: the clean-up of a
// line re-read after a paste.
int32_t CleanPastedLine(char* text, int32_t length);

// 1 when `text` holds ";;" anywhere (a string literal included), 0 otherwise or when null.
int TextEndsPhrase(const char* text);

// The phrase-complete test: TextEndsPhrase of the list's LastLineText; 0 for an empty list.
int LastLineEndsPhrase(LineList* input);

// What the interpreter receives: the lines joined with "\r\n", then "\n". A new text owned by
// the caller (free()); null for a null or empty list.
char* PhraseWireText(LineList* input);

// What the History dialog lists: JoinLinesWithBlanks of the lines. Ownership as above.
char* PhraseDisplayText(LineList* input);
