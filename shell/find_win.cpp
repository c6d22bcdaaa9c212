// Find over the console's text with the common Find dialog. The text is searched where the
// control holds it, as UTF-8, by the core's rules (text_search.h) from the selection, and the
// match selected by its bytes; the dialog is modeless, so the message loop hands it
// its keys (TakeFindDialogMessage).
#include "shell/find.h"

#include "console/transcript.h"
#include "editor/editor.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "input/completion_ui.h"
#include "ground/status_bar.h"
#include "ground/text_search.h"
#include "ground/wide_text.h"

#include <commdlg.h>

namespace {

// The dialog keeps pointers to both while it is open: they live as long as the program.
FINDREPLACEW FindRequest;
wchar_t FindWhat[256];
HWND FindDialog;
// What was last searched for, for Find Next and Find Previous.
std::string LastNeedle;
int LastOptions;

int OptionsOf(DWORD flags) {
    return ((flags & FR_MATCHCASE) ? SearchMatchCase : 0) |
           ((flags & FR_WHOLEWORD) ? SearchWholeWord : 0);
}

} // namespace

UINT FindMessage() {
    static UINT message = RegisterWindowMessageW(FINDMSGSTRINGW);
    return message;
}

HWND FindDialogWindow() {
    return FindDialog;
}

bool FindInConsole(const std::string& needle, int options, bool forward) {
    // The active window's text: an editor's file, else the console.
    HWND editor = ActiveEditorWindow();
    HWND edit = editor ? EditorControl(editor) : GetTranscriptEdit();
    if (!edit || needle.empty())
        return false;
    LastNeedle = needle;
    LastOptions = options;
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
    int32_t from = forward ? end : start;
    // Searched where the control holds it: a copy of a full console would cost more than the
    // search.
    int32_t length = CodeViewTextLength(edit);
    const char* text = CodeViewTextInPlace(edit, 0, -1);
    TextMatch match;
    if (!text || !FindInText(text, length, needle.data(), static_cast<int32_t>(needle.size()), from,
                             forward, options, &match)) {
        PassStatusMessage("Not found");
        return false;
    }
    if (!editor && CompletionListShown())
        HideCompletionList();
    CodeViewSelectAndShow(edit, match.from, match.to);
    if (match.wrapped)
        PassStatusMessage(forward ? "Passed the end: found from the top"
                                  : "Passed the top: found from the end");
    else
        ClearStatusMessage(); // a "Not found" of the search before
    return true;
}

void ShowFindDialog() {
    if (FindDialog) {
        SetFocus(FindDialog);
        return;
    }
    FindRequest = FINDREPLACEW{};
    FindRequest.lStructSize = sizeof FindRequest;
    FindRequest.hwndOwner = FrameWindow;
    FindRequest.hInstance = AppInstance;
    FindRequest.Flags = FR_DOWN | ((LastOptions & SearchMatchCase) ? FR_MATCHCASE : 0) |
                        ((LastOptions & SearchWholeWord) ? FR_WHOLEWORD : 0);
    WidenInto(LastNeedle.c_str(), FindWhat, sizeof FindWhat / sizeof FindWhat[0]);
    FindRequest.lpstrFindWhat = FindWhat;
    FindRequest.wFindWhatLen = sizeof FindWhat / sizeof FindWhat[0];
    FindDialog = FindTextW(&FindRequest);
}

void FindAgain(bool forward) {
    if (LastNeedle.empty()) {
        ShowFindDialog();
        return;
    }
    FindInConsole(LastNeedle, LastOptions, forward);
}

void OnFindMessage(LPARAM lParam) {
    const FINDREPLACEW* request = reinterpret_cast<const FINDREPLACEW*>(lParam);
    if (request->Flags & FR_DIALOGTERM) {
        FindDialog = nullptr;
        return;
    }
    if (request->Flags & FR_FINDNEXT)
        FindInConsole(Narrow(request->lpstrFindWhat), OptionsOf(request->Flags),
                      (request->Flags & FR_DOWN) != 0);
}

bool TakeFindDialogMessage(MSG* message) {
    return FindDialog && IsDialogMessageW(FindDialog, message);
}
