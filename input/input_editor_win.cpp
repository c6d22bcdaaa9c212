// The input editor's window procedure, in front of the edit control's own.
#include "input/input_editor.h"

LineList* CurrentInput;
WNDPROC PreviousEditProc;

void InstallInputEditor(HWND edit) {
    if (!PreviousEditProc)
        PreviousEditProc = reinterpret_cast<WNDPROC>(
            static_cast<LONG_PTR>(GetWindowLongA(edit, GWL_WNDPROC)));
    SetWindowLongA(edit, GWL_WNDPROC,
                   static_cast<LONG>(reinterpret_cast<LONG_PTR>(InputEditProc)));
}

LRESULT CALLBACK InputEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(PreviousEditProc, edit, message, wParam, lParam);
}
