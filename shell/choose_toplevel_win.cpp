// The toplevel chooser: a list of every toplevel found, with its OCaml version, and
// "Browse..."; the one chosen is stored and a restart starts it in the same console. Also the
// frame's title, which shows the running toplevel's version once its banner has come.
#include "shell/restart.h"

#include "ground/app_window.h"
#include "ground/dpi.h"
#include "ground/modal_dialog.h"
#include "ground/wide_text.h"
#include "interp/interp.h"

#include "res/resource.h"
#include "res/version.h"

#include <string>
#include <vector>

namespace {

constexpr const char* BrowseEntry = "Browse...";

// The toplevels the open dialog lists, in the list's order; "Browse..." follows them.
std::vector<FoundToplevel> Listed;

void FillToplevelList(HWND list) {
    Listed = FindToplevels();
    int selected = 0;
    for (size_t i = 0; i < Listed.size(); ++i) {
        InsertListBoxText(list, -1, Listed[i].label.c_str());
        if (lstrcmpiW(Widen(Listed[i].exe.c_str()).c_str(), Widen(InterpreterExe).c_str()) == 0)
            selected = static_cast<int>(i);
    }
    InsertListBoxText(list, -1, BrowseEntry);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    // Long paths scroll sideways: 2000 pixels at 96 DPI.
    SendMessageW(list, LB_SETHORIZONTALEXTENT,
                 static_cast<WPARAM>(ScaleToDpi(2000, WindowDpi(list))), 0);
}

// Ends the dialog with the chosen entry's index + 1, 0 for none.
void EndWithSelection(HWND dialog) {
    LRESULT selected = SendDlgItemMessageW(dialog, IDC_TOPLEVEL_LIST, LB_GETCURSEL, 0, 0);
    EndDialog(dialog, selected == LB_ERR ? 0 : selected + 1);
}

INT_PTR CALLBACK ChooseToplevelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        FillToplevelList(GetDlgItem(dialog, IDC_TOPLEVEL_LIST));
        return 1;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            EndWithSelection(dialog);
            return 1;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return 1;
        case IDC_TOPLEVEL_LIST:
            if (HIWORD(wParam) == LBN_DBLCLK)
                EndWithSelection(dialog);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

} // namespace

void ChooseToplevel() {
    INT_PTR chosen = ShowModalDialog(ChooseToplevelProc, IDD_CHOOSE_TOPLEVEL);
    if (chosen <= 0)
        return;
    size_t index = static_cast<size_t>(chosen - 1);
    if (index < Listed.size()) {
        const FoundToplevel& toplevel = Listed[index];
        ChooseNextInterpreter(toplevel.exe.c_str(),
                              toplevel.prefix.empty() ? nullptr : toplevel.prefix.c_str());
    } else {
        char picked[InterpreterPathCapacity];
        if (!ChooseInterpreterFile("Ocaml interpreter|ocaml.exe", picked))
            return;
        ChooseNextInterpreter(picked, nullptr);
    }
    RestartChosenToplevel();
}

void ShowToplevelVersion(HWND frame) {
    std::string version;
    if (!TakeBannerVersion(&version))
        return;
    SetWindowTextUtf8(frame, (std::string(KESTRUNE_TITLE " - OCaml ") + version).c_str());
}
