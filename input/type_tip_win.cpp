// The type tip on the console: the control's own call tip, shown under a name. F1 asks for it
// through ShowNameHelp; the mouse asks through the control's dwell, which comes when the mouse
// has rested half a second, and the text comes from the same place as F1's (TypeOfNameAt).
// The caret as it stood when the tip opened tells whether it has moved since. The doc under
// the type comes from the interfaces' index (assistant/doc_index.h), which never waits: a tip
// whose doc is not read yet shows the type alone and gets the doc when it is.
#include "input/type_tip.h"

#include "ground/code_view.h"
#include "input/completion_ui.h"
#include "input/type_tip_text.h"
#include "assistant/doc_index.h"

namespace {

std::string TipText;
int TipCaret = -1;
bool TipFromMouse;
// Esc closed a tip: its character, which follows, goes no further either.
bool EscapeCharacterPending;
// The tip's name, type and place, its doc, the page of the doc shown and the pages it has.
HWND TipEdit;
int TipPosition;
std::string TipType;
std::string TipDocName;
std::string TipDoc;
bool TipDocPending;
size_t TipPage;
size_t TipPages;

int Caret(HWND edit) {
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
    return end;
}

void Show(HWND edit, int position, const std::string& text, bool fromMouse) {
    CodeViewShowTip(edit, position, text.c_str());
    TipText = text;
    TipCaret = Caret(edit);
    TipFromMouse = fromMouse;
}

// Shows `type` with page `page` of the doc of `docName` as far as it is read.
void ShowWithDoc(HWND edit, int position, const std::string& type, const std::string& docName,
                 size_t page, bool fromMouse) {
    TipEdit = edit;
    TipPosition = position;
    TipType = type;
    TipDocName = docName;
    TipDoc.clear();
    TipDocPending = false;
    if (!docName.empty()) {
        DocLookup lookup = NameDoc(docName, &TipDoc);
        TipDocPending = lookup == DocLookup::Pending;
        if (lookup != DocLookup::Found)
            TipDoc.clear();
    }
    TipPage = page;
    std::string text = TypeTipPage(type, TipDoc, page, &TipPages);
    // F1 pages F1's own tip; over the mouse's it asks about the caret's name.
    const std::string more = std::string("\n") + TipMoreLine;
    if (fromMouse && text.size() > more.size() &&
        text.compare(text.size() - more.size(), more.size(), more) == 0)
        text.resize(text.size() - more.size());
    Show(edit, position, text, fromMouse);
}

} // namespace

void ShowTypeTip(HWND edit, int position, const std::string& text, const std::string& docName) {
    ShowWithDoc(edit, position, text, docName, 0, false);
}

void HideTypeTip(HWND edit) {
    if (CodeViewTipShown(edit))
        CodeViewHideTip(edit);
    TipText.clear();
    TipDocName.clear();
    TipDocPending = false;
}

std::string TypeTipShown(HWND edit) {
    return CodeViewTipShown(edit) ? TipText : std::string();
}

bool TypeTipTakesMessage(HWND edit, UINT message, WPARAM wParam) {
    if (message == WM_CHAR && wParam == 27 && EscapeCharacterPending) {
        EscapeCharacterPending = false;
        return true;
    }
    if (!CodeViewTipShown(edit))
        return false;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_SHIFT || wParam == VK_CONTROL || wParam == VK_MENU)
            return false;
        if (wParam == VK_F1 && !TipFromMouse && TipPage < TipPages) {
            ShowWithDoc(edit, TipPosition, TipType, TipDocName, TipPage + 1, false);
            return true;
        }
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
    if (position < 0 || (CodeViewTipShown(edit) && !TipFromMouse) || CompletionListShown())
        return;
    std::string docName;
    std::string text = TypeOfNameAt(edit, position, &docName);
    if (!text.empty())
        ShowWithDoc(edit, position, text, docName, 0, true);
}

void OnConsoleUpdate(HWND edit) {
    if (CodeViewTipShown(edit) && Caret(edit) != TipCaret)
        HideTypeTip(edit);
}

void OnDocsRead() {
    RefreshListTip();
    if (!TipDocPending || !TipEdit || !CodeViewTipShown(TipEdit))
        return;
    int caret = TipCaret;
    ShowWithDoc(TipEdit, TipPosition, TipType, TipDocName, TipPage, TipFromMouse);
    TipCaret = caret;
}
