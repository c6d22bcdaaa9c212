// The editor windows' own keys and the Go to line dialog. The keys are a table of their own
// (EDITORKEYS), offered only for keys typed into an editor's view, so that a key the console
// gives a meaning (Ctrl+G ends its history search) keeps it there.
#include "editor/editor.h"

#include "editor/editor_names.h"
#include "editor/editor_text.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "ground/modal_dialog.h"
#include "ground/wide_text.h"
#include "input/type_tip.h"

#include "res/resource.h"

#include <string>

namespace {

HACCEL EditorKeys;
// The view Go to line acts on, while its dialog is open.
HWND GoToView;

INT_PTR CALLBACK GoToLineProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        std::string current = std::to_string(CodeViewLineFromChar(GoToView, -1) + 1);
        SetWindowTextUtf8(GetDlgItem(dialog, IDC_GOTO_LINE_NUMBER), current.c_str());
        SendDlgItemMessageW(dialog, IDC_GOTO_LINE_NUMBER, EM_SETSEL, 0, -1);
        std::string range = "Line (1 to " + std::to_string(CodeViewLineCount(GoToView)) + "):";
        SetWindowTextUtf8(GetDlgItem(dialog, IDC_GOTO_LINE_RANGE), range.c_str());
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            int line = 0;
            std::string text = WindowTextUtf8(GetDlgItem(dialog, IDC_GOTO_LINE_NUMBER));
            if (!ParseLineNumber(text, CodeViewLineCount(GoToView), &line)) {
                MessageBeep(MB_ICONWARNING);
                SetFocus(GetDlgItem(dialog, IDC_GOTO_LINE_NUMBER));
                return TRUE;
            }
            EndDialog(dialog, line);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

void GoToLineInEditor(HWND editor) {
    HWND view = EditorControl(editor);
    if (!view)
        return;
    GoToView = view;
    INT_PTR line = ShowModalDialog(GoToLineProc, IDD_GOTO_LINE);
    GoToView = nullptr;
    if (line > 0)
        ShowEditorPlace(editor, static_cast<int>(line), 0, 0);
}

bool TakeEditorKey(MSG* message) {
    if (GetDlgCtrlID(message->hwnd) == 0 ||
        EditorControl(GetParent(message->hwnd)) != message->hwnd)
        return false;
    // F1's tip first, as in the console: F1 pages its doc, Esc closes it.
    if (TypeTipTakesMessage(message->hwnd, message->message, message->wParam))
        return true;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)
        return false;
    bool modified = (GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU) | GetKeyState(VK_SHIFT)) < 0;
    if (message->wParam == VK_TAB && !modified && !CodeViewChoicesShown(message->hwnd))
        return CompleteInEditor(message->hwnd);
    if (message->wParam == VK_F1 && !modified)
        return ShowEditorNameHelp(message->hwnd);
    if (!EditorKeys)
        EditorKeys = LoadAcceleratorsW(AppInstance, L"EDITORKEYS");
    return EditorKeys && TranslateAcceleratorW(FrameWindow, EditorKeys, message);
}
