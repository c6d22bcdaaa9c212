// Modal dialogs of the shell and the About box, whose template (dialog 100) has no buttons:
// only closing its window ends it.
#include "shell/commands.h"

#include "shell/shell.h"

INT_PTR ShowModalDialog(DLGPROC procedure, int templateId) {
    return DialogBoxParamA(AppInstance, MAKEINTRESOURCEA(templateId), GetActiveWindow(), procedure,
                           0);
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE)
        EndDialog(dialog, 1);
    // Unhandled throughout, WM_INITDIALOG included: the dialog manager keeps its defaults,
    // and Esc (IDCANCEL) finds no one to end the box.
    return FALSE;
}
