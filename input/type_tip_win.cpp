// The type tip on the console: the control's own call tip, shown under a name. F1 asks for it
// through ShowNameHelp; the mouse asks through the control's dwell, which comes when the mouse
// has rested half a second, and the text comes from the same place as F1's (TypeOfNameAt).
// The caret as it stood when the tip opened tells whether it has moved since.
#include "input/type_tip.h"

#include "ground/edit_control.h"
#include "input/completion_ui.h"

namespace {

std::string TipText;
int TipCaret = -1;
bool TipFromMouse;
// Esc closed a tip: its character, which follows, goes no further either.
bool EscapeCharacterPending;

int Caret(HWND edit) {
    int start = 0;
    int end = 0;
    GetSelection(edit, &start, &end);
    return end;
}

void Show(HWND edit, int position, const std::string& text, bool fromMouse) {
    ShowTip(edit, position, text.c_str());
    TipText = text;
    TipCaret = Caret(edit);
    TipFromMouse = fromMouse;
}

} // namespace

void ShowTypeTip(HWND edit, int position, const std::string& text) {
    Show(edit, position, text, false);
}

void HideTypeTip(HWND edit) {
    if (TipShown(edit))
        HideTip(edit);
    TipText.clear();
}

std::string TypeTipShown(HWND edit) {
    return TipShown(edit) ? TipText : std::string();
}

bool TypeTipTakesMessage(HWND edit, UINT message, WPARAM wParam) {
    if (message == WM_CHAR && wParam == 27 && EscapeCharacterPending) {
        EscapeCharacterPending = false;
        return true;
    }
    if (!TipShown(edit))
        return false;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_SHIFT || wParam == VK_CONTROL || wParam == VK_MENU)
            return false;
        HideTypeTip(edit);
        if (wParam == VK_ESCAPE) {
            EscapeCharacterPending = true;
            return true;
        }
        return false;
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEWHEEL:
        HideTypeTip(edit);
        return false;
    default:
        return false;
    }
}

void OnConsoleDwell(HWND edit, int position, bool starts) {
    if (!starts) {
        if (TipFromMouse)
            HideTypeTip(edit);
        return;
    }
    // F1's tip stays until it is closed; the completion list is not covered.
    if (position < 0 || (TipShown(edit) && !TipFromMouse) || CompletionListShown())
        return;
    std::string text = TypeOfNameAt(edit, position);
    if (!text.empty())
        Show(edit, position, text, true);
}

void OnConsoleUpdate(HWND edit) {
    if (TipShown(edit) && Caret(edit) != TipCaret)
        HideTypeTip(edit);
}
