// The input editor: the subclassed procedure of TranscriptEdit that keeps the prompt and the
// output read-only, reads the input area into CurrentInput at Enter and after a paste, and
// sends program input while no prompt is shown; and the small transcript operations that other
// parts use to type, append and move the caret. Everything here belongs to the user-interface
// thread, which owns the control.
#pragma once

#include <windows.h>

#include "ground/code_view.h"
#include "input/line_list.h"

// The phrase being typed as last read from the input area (from OutputEnd to the end of the
// console); its line 0 is the text after the prompt.
extern LineList* CurrentInput;
// The edit control's own procedure, to which every message not consumed goes on.
extern WNDPROC PreviousEditProc;

// Subclasses `edit` with InputEditProc; the first control's own procedure is kept in
// PreviousEditProc (every console is the same class).
void InstallInputEditor(HWND edit);
// Decides every key, character, paste, cut and clear (DecideEdit) and applies the decision;
// Enter at a prompt reads the input and sends MSG_LINE_ENTERED to the parent. Anything else
// goes on to PreviousEditProc.
LRESULT CALLBACK InputEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

// The operations below act on TranscriptEdit unless they take an edit control.

// Enters `text` at the end of the transcript as if typed and completed with Enter; nothing for
// a null or empty text.
void SubmitText(const char* text);
// Appends `text` at the end of the transcript; the caret ends after it. Nothing for a null or
// empty text.
void AppendToTranscript(const char* text);
// The caret after the transcript's last character.
void MoveCaretToEnd();
// The caret at the input start, OutputEnd: just after the prompt while one is shown.
void MoveCaretToInputStart();
// Puts `text` (line breaks as CR LF) at the caret in one step, or at the end of the input when
// the selection starts before the input start; the prompt and the output never change.
void InsertInputText(const char* text);
// Replaces the input area (from OutputEnd to the end) with the lines of CurrentInput.
void ShowCurrentInput();
// Rebuilds CurrentInput from the input area, every line read at its own length.
void ReReadInput();
