// The input editor: the subclassed procedure of TranscriptEdit that guards the prompt and
// mirrors the lines typed below it in CurrentInput, and the small transcript operations that
// other parts use to type, append and move the caret.
#pragma once

#include <windows.h>

#include "input/line_list.h"

// The phrase being typed; its line i is transcript line InputAnchorLine + i.
extern LineList* CurrentInput;
// The edit control's own procedure, to which every message not consumed goes on.
extern WNDPROC PreviousEditProc;

void InstallInputEditor(HWND edit);
LRESULT CALLBACK InputEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

// The operations below act on TranscriptEdit unless they take an edit control.

// Types one character at the caret, through InputEditProc.
void TypeChar(int character);
// Enters `text` at the end of the transcript as if typed and completed with Enter.
void SubmitText(const char* text);
// Appends `text` at the end of the transcript; the caret ends after it.
void AppendToTranscript(const char* text);
void MoveCaretToEnd();
// The caret just after the prompt of line InputAnchorLine.
void MoveCaretToInputStart();
int CaretLine(HWND edit);
int LineCount(HWND edit);
// A new text (free()) of the caret's line, at most 2047 characters, without a leading "# ".
char* CaptureCaretLine(HWND edit);
// The word under the caret into `destination` (capacity bytes, terminated). Returns 1.
int WordAtCaret(HWND edit, char* destination, int capacity);
// F1: a box captioned "Aide pour:" showing the word under the caret.
void ShowWordHelp(HWND edit);
// Replaces everything after the prompt with the lines of CurrentInput.
void ShowCurrentInput();
// Rebuilds CurrentInput from the transcript lines from InputAnchorLine to the end.
void ReReadInput();
