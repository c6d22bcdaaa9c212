// The toplevel chooser: a list of every toplevel found, with its OCaml version, and
// "Browse..."; the one chosen is stored and a restart starts it in the same console. The
// dialog opens at once: a version no switch's file tells is asked of the toplevel on a thread
// of its own, and its entry says so until the answer comes. Also the frame's title, which shows
// the running toplevel's version once its banner has come.
#include "shell/restart.h"

#include "ground/app_window.h"
#include "ground/dpi.h"
#include "ground/modal_dialog.h"
#include "ground/wide_text.h"
#include "ground/messages.h"
#include "finding/finding.h"
#include "interp/interp.h"
#include "finding/version_question.h"

#include "res/resource.h"
#include "res/version.h"

#include <string>
#include <vector>

namespace {

constexpr const char* BrowseEntry = "Browse...";

// The toplevels the open dialog lists, in the list's order; "Browse..." follows them.
std::vector<FoundToplevel> Listed;

// An entry as the list shows it: what it is, its version (or what is known of it), where.
std::string Label(const FoundToplevel& toplevel, const std::string& version) {
    std::string where = toplevel.prefix.empty() ? toplevel.exe : toplevel.prefix;
    return toplevel.what + ": " + version + " (" + where + ")";
}

void FillToplevelList(HWND dialog, HWND list) {
    Listed = FindToplevels();
    int selected = 0;
    std::vector<std::string> asked;
    for (size_t i = 0; i < Listed.size(); ++i) {
        const FoundToplevel& toplevel = Listed[i];
        bool known = !toplevel.version.empty();
        InsertListBoxText(
            list, -1,
            Label(toplevel, known ? "OCaml " + toplevel.version : "asking its version...").c_str());
        asked.push_back(known ? "" : toplevel.exe);
        if (lstrcmpiW(Widen(toplevel.exe.c_str()).c_str(), Widen(InterpreterExe()).c_str()) == 0)
            selected = static_cast<int>(i);
    }
    InsertListBoxText(list, -1, BrowseEntry);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    // Long paths scroll sideways: 2000 pixels at 96 DPI.
    SendMessageW(list, LB_SETHORIZONTALEXTENT,
                 static_cast<WPARAM>(ScaleToDpi(2000, WindowDpi(list))), 0);
    AskVersions(asked, dialog, MSG_VERSION_ANSWERED);
}

// A version came: its entry says it, in its place, the selection kept.
void ShowVersion(HWND dialog, size_t index) {
    std::string version;
    if (index >= Listed.size() || !TakeVersion(index, &version))
        return;
    HWND list = GetDlgItem(dialog, IDC_TOPLEVEL_LIST);
    LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    SendMessageW(list, LB_DELETESTRING, index, 0);
    InsertListBoxText(
        list, static_cast<int>(index),
        Label(Listed[index], version.empty() ? "does not answer" : "OCaml " + version).c_str());
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Ends the dialog with the chosen entry's index + 1, 0 for none.
void EndWithSelection(HWND dialog) {
    LRESULT selected = SendDlgItemMessageW(dialog, IDC_TOPLEVEL_LIST, LB_GETCURSEL, 0, 0);
    EndDialog(dialog, selected == LB_ERR ? 0 : selected + 1);
}

INT_PTR CALLBACK ChooseToplevelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        FillToplevelList(dialog, GetDlgItem(dialog, IDC_TOPLEVEL_LIST));
        return 1;
    case MSG_VERSION_ANSWERED:
        ShowVersion(dialog, static_cast<size_t>(wParam));
        return 1;
    case WM_DESTROY:
        DropVersionQuestions(); // the answers still to come have no list to go to
        return 0;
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
