// The About box, whose template (dialog 100) has no buttons: only closing its window ends it.
#include "shell/commands.h"

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE)
        EndDialog(dialog, 1);
    // Unhandled throughout, WM_INITDIALOG included: the dialog manager keeps its defaults,
    // and Esc (IDCANCEL) finds no one to end the box.
    return FALSE;
}
