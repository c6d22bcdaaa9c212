// The console's colours on its control: its look, derived from the user's two colours; the
// styles of the input area, coloured as OCaml while it holds a phrase at a prompt, and of each
// phrase sent, which also gets the mark of a phrase; and the brackets at the caret. Output is
// styled as it goes in, by the pump (transcript_win.cpp). User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The look of TextColour on BackColour in the console's font: every style's colours derived
// from the two (style_palette), or all of them plain when colouring is off; given to `edit`,
// which is repainted.
void ApplyConsoleLook(HWND edit);

// SCN_STYLENEEDED: the input area (OutputEnd to the end) is styled, as OCaml while a prompt is
// shown and plain otherwise (a program's input), and the control is told that all of its text
// is styled: the output before the input got its styles as it went in.
void StyleConsoleInput(HWND edit);
// Text is sent: when it is a phrase (a prompt is shown), the input area is styled as OCaml and
// marked as a phrase (its last line break not included), so that it keeps its colours and
// its reports' squiggles find it.
void StyleSentText(HWND edit);

// The input area as last read for its styles, if it still holds `text`: its byte styles as
// OCaml, from `from`. Null when colouring is off or the input has changed since.
const std::vector<uint8_t>* InputStylesFor(const std::string& text, int from);

// SCN_UPDATEUI: the bracket matching the one at the caret in the input area is shown, or that
// bracket as unmatched; none outside the input area or without a prompt.
void ShowMatchingBrackets(HWND edit);
// The brackets shown: the one at the caret and its match (-1 for none, or when unmatched).
void BracketsShown(int* at, int* match);
