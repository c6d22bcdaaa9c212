// Phrase submission and the history on the console: each Enter at a prompt hands over the
// input as it stands, a last filled line holding ";;" sends the phrase, and Ctrl+P / Ctrl+N
// and the History dialog bring sent phrases back.
#include "input/phrase.h"

#include "appearance/appearance.h"
#include "console/transcript.h"
#include "input/history_search.h"
#include "input/input_editor.h"
#include "input/input_text.h"
#include "input/recall.h"
#include "assistant/assistant.h"
#include "interp/interp.h"
#include "ground/alloc.h"
#include "ground/modal_dialog.h"
#include "ground/wide_text.h"

#include "res/resource.h"

#include <cstdlib>
#include <cstring>
#include <string>

HistoryNode* PhraseHistory;
HistoryNode* HistoryCursor;

namespace {

// The entries whose display form holds `filter` (all for an empty one), the oldest first; the
// item data carry the entry's index whatever the filter leaves out.
void FillHistoryList(HWND list, const char* filter) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    int entries = 0;
    int shown = 0;
    for (HistoryNode* entry = PhraseHistory; entry; entry = entry->next, ++entries) {
        char* text = PhraseDisplayText(entry->lines);
        if (HistoryFilterKeeps(text, filter)) {
            // Each entry goes on top, so the oldest ends first and the newest last.
            InsertListBoxText(list, 0, text);
            SendMessageW(list, LB_SETITEMDATA, 0, entries);
            ++shown;
        }
        std::free(text);
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(shown - 1), 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void LayOutHistoryDialog(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    HWND filter = GetDlgItem(dialog, IDC_HISTORY_FILTER);
    RECT box;
    GetWindowRect(filter, &box);
    int width = client.right - client.left;
    int height = box.bottom - box.top;
    MoveWindow(filter, 0, 0, width, height, TRUE);
    MoveWindow(GetDlgItem(dialog, IDC_HISTORY_LIST), 0, height, width,
               client.bottom - client.top - height, TRUE);
}

// The input's lines as the input area holds them, joined with CR LF.
std::string InputAsShown() {
    std::string text;
    for (LineNode* node = CurrentInput ? CurrentInput->first : nullptr; node; node = node->next) {
        if (node != CurrentInput->first)
            text += "\r\n";
        text += node->text ? node->text : "";
    }
    return text;
}

// The input area then shows `text` alone, finished with its line break.
void ReplaceInputWith(const std::string& text) {
    FreeLineList(CurrentInput);
    CurrentInput = SplitInputLines(text.c_str());
    ShowCurrentInput();
    AppendToTranscript("\r\n");
}

} // namespace

void RecallHistoryEntry(HistoryNode* entry) {
    HistoryCursor = entry;
    FreeLineList(CurrentInput);
    // A copy, so the entry itself never changes.
    CurrentInput = CopyLineList(entry->lines);
    ShowCurrentInput();
    MoveCaretToInputStart();
    // The view follows the caret back to the prompt: the end of a long phrase may have
    // scrolled it sideways.
    CodeViewShowCaretFromFirstColumn(GetTranscriptEdit());
    NoteRecalledEntry(entry);
}

int PhraseIsComplete() {
    return LastLineEndsPhrase(CurrentInput);
}

int SendPhrase() {
    ForgetRecall();
    // Blank lines after the phrase would reach the toplevel as the start of another phrase,
    // whose continuation prompt shows as blanks at the next prompt.
    LineList* phrase = PhraseLines(CurrentInput);
    FreeLineList(CurrentInput);
    CurrentInput = phrase;
    char* wire = PhraseWireText(CurrentInput);
    if (!PushHistory(&PhraseHistory, CurrentInput))
        FreeLineList(CurrentInput);
    CurrentInput = NewLineList();
    NoteTextSent();
    int sent = wire ? SendToInterpreter(wire) : 0;
    if (sent > 0)
        NoteSessionPhrase(wire);
    std::free(wire);
    return sent;
}

void OnLineEntered() {
    if (PhraseIsComplete()) {
        // A new phrase typed over a recalled one's span goes alone; the recalled one stays in
        // the History, one Up away.
        std::string typed;
        if (TakePhraseTypedOverRecall(InputAsShown(), &typed))
            ReplaceInputWith(typed);
        SendPhrase();
        HistoryCursor = nullptr;
    } else {
        AppendToTranscript("  ");
    }
}

char* PhraseToRecall() {
    HistoryNode* entry = OlderHistoryEntry(PhraseHistory, HistoryCursor);
    return entry ? JoinLinesWithCrLf(entry->lines) : nullptr;
}

void RecallOlderPhrase() {
    if (HistoryNode* entry = OlderHistoryEntry(PhraseHistory, HistoryCursor))
        RecallHistoryEntry(entry);
}

void RecallNewerPhrase() {
    if (HistoryNode* entry = NewerHistoryEntry(PhraseHistory, HistoryCursor))
        RecallHistoryEntry(entry);
}

int ShowHistoryDialog() {
    INT_PTR result = ShowModalDialog(HistoryDialogProc, IDD_HISTORY);
    return result == -1 ? 0 : static_cast<int>(result);
}

INT_PTR CALLBACK HistoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // The list's own copy of the console font: the console's may be replaced while it is open.
    static HFONT ListFont;
    switch (message) {
    case WM_INITDIALOG:
        ListFont = CopyConsoleFont();
        SendMessageW(GetDlgItem(dialog, IDC_HISTORY_LIST), WM_SETFONT,
                     reinterpret_cast<WPARAM>(ListFont), 0);
        FillHistoryList(GetDlgItem(dialog, IDC_HISTORY_LIST), "");
        return 1; // the focus goes to the filter box, the first control
    case WM_SIZE:
        LayOutHistoryDialog(dialog);
        return 0;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return 0;
    case WM_DESTROY:
        DeleteObject(ListFont);
        ListFont = nullptr;
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_HISTORY_FILTER && HIWORD(wParam) == EN_CHANGE) {
            std::string filter = WindowTextUtf8(GetDlgItem(dialog, IDC_HISTORY_FILTER));
            FillHistoryList(GetDlgItem(dialog, IDC_HISTORY_LIST), filter.c_str());
            return 1;
        }
        if (LOWORD(wParam) == IDC_HISTORY_LIST && HIWORD(wParam) == LBN_DBLCLK) {
            HWND list = GetDlgItem(dialog, IDC_HISTORY_LIST);
            LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
            if (selected == LB_ERR)
                return 0;
            EndDialog(dialog,
                      SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0) + 1);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}
