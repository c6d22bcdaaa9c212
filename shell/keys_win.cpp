// Help > Keys: a modal window with the list of keys (key_list.h) in a read-only text, which
// the user may scroll, select and copy; Esc, Enter or its close box ends it.
#include "shell/commands.h"
#include "shell/key_list.h"

#include "ground/modal_dialog.h"
#include "ground/wide_text.h"
#include "res/resource.h"

namespace {

INT_PTR CALLBACK KeysDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        HWND text = GetDlgItem(dialog, IDC_KEYS_TEXT);
        // The keys' column, in dialog units: wide enough for "Ctrl+Z, Alt+Backspace".
        int stop = 100;
        SendMessageW(text, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
        SetWindowTextW(text, Widen(KeysText()).c_str());
        // The button has the focus, so that the text is not shown selected.
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 1);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void ShowKeys() {
    ShowModalDialog(KeysDlgProc, IDD_KEYS);
}
