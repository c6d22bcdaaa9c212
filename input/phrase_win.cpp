// Phrase submission and the history on the console: each Enter at a prompt hands over the
// input as it stands, a last filled line holding ";;" sends the phrase, and Ctrl+P / Ctrl+N
// and the History dialog bring sent phrases back.
#include "input/phrase.h"

#include "appearance/appearance.h"
#include "console/transcript.h"
#include "input/input_editor.h"
#include "input/input_text.h"
#include "interp/assistant.h"
#include "interp/interp.h"
#include "ground/alloc.h"
#include "ground/modal_dialog.h"
#include "ground/wide_text.h"

#include "res/resource.h"

#include <cstdlib>
#include <cstring>

HistoryNode* History;
HistoryNode* HistoryCursor;

namespace {

// The recalled entry replaces the input, on a copy so the entry itself never changes.
void RecallEntry(HistoryNode* entry) {
    HistoryCursor = entry;
    FreeLineList(CurrentInput);
    CurrentInput = CopyLineList(entry->lines);
    ShowCurrentInput();
    MoveCaretToInputStart();
}

void FillHistoryList(HWND list) {
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(ConsoleFont), 0);
    int entries = 0;
    for (HistoryNode* entry = History; entry; entry = entry->next, ++entries) {
        char* text = PhraseDisplayText(entry->lines);
        // Each entry goes on top, so the oldest ends first and the newest last.
        InsertListBoxText(list, 0, text);
        SendMessageW(list, LB_SETITEMDATA, 0, entries);
        std::free(text);
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(entries - 1), 0);
}

} // namespace

int PhraseIsComplete() {
    return LastLineEndsPhrase(CurrentInput);
}

int SendPhrase() {
    char* wire = PhraseWireText(CurrentInput);
    if (!PushHistory(&History, CurrentInput))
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
        SendPhrase();
        HistoryCursor = nullptr;
    } else {
        AppendToTranscript("  ");
    }
}

char* PhraseToRecall() {
    HistoryNode* entry = OlderHistoryEntry(History, HistoryCursor);
    return entry ? JoinLinesWithCrLf(entry->lines) : nullptr;
}

void RecallOlderPhrase() {
    if (HistoryNode* entry = OlderHistoryEntry(History, HistoryCursor))
        RecallEntry(entry);
}

void RecallNewerPhrase() {
    if (HistoryNode* entry = NewerHistoryEntry(History, HistoryCursor))
        RecallEntry(entry);
}

int ShowHistoryDialog() {
    INT_PTR result = ShowModalDialog(HistoryDialogProc, IDD_HISTORY);
    return result == -1 ? 0 : static_cast<int>(result);
}

INT_PTR CALLBACK HistoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        FillHistoryList(GetDlgItem(dialog, IDC_HISTORY_LIST));
        return 1;
    case WM_SIZE: {
        RECT client;
        GetClientRect(dialog, &client);
        MoveWindow(GetDlgItem(dialog, IDC_HISTORY_LIST), 0, 0, client.right - client.left,
                   client.bottom - client.top, TRUE);
        return 0;
    }
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return 0;
    case WM_COMMAND:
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
