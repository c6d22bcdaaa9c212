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
