// The text side of the output pump and of the transcript trim: what part of a chunk goes into
// the console, whether the chunk ends with the interpreter's prompt, and where a trim cuts.
#pragma once

#include <cstdint>

// The first character of `chunk` that is not a blank, tab, CR or LF: the text to insert. Points
// at the terminator for a chunk of white space alone. Null stays null.
const char* SkipLeadingWhiteSpace(const char* chunk);

// 1 when the last CR of `text` starts exactly "\r\n# " and the text ends there: the chunk ends
// with a prompt, so the caret stands on the new input line. 0 otherwise or when null.
int EndsWithPrompt(const char* text);

// Whether inserting `text` (leading white space already dropped) shows the prompt: it ends with
// one (EndsWithPrompt), or it is the prompt "# " alone landing at the start of a line, where the
// toplevel wrote it apart from the line end before it (OCaml 5 flushes its banner first).
// 0 when null.
int ShowsPrompt(const char* text, bool atLineStart);

// Where a trim starts keeping text of `length` characters: from index length / 2 forward to the
// first CR, or `length` when the second half holds none (the transcript then becomes empty).
// Only text[0..length) is read. 0 for length <= 0.
int32_t TrimKeepPosition(const char* text, int32_t length);
