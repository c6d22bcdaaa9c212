// The history search on the console: the one search's state, the phrase it finds shown in the
// input area as a recall shows it, and its text in the status bar.
#include "input/phrase.h"

#include "console/transcript.h"
#include "ground/code_view.h"
#include "ground/status_bar.h"
#include "ground/utf8.h"
#include "input/history_search.h"
#include "input/input_editor.h"
#include "input/input_text.h"

#include <cstdlib>

namespace {

HistorySearch ConsoleSearch;
// The recall cursor when the search began, given back with the input by Ctrl+G.
HistoryNode* CursorBefore;
// The first half of a surrogate pair typed, waiting for its second.
wchar_t HeldHighSurrogate;

void ShowStatus() {
    HoldStatus(StatusState::HistorySearch, HistorySearchStatus(ConsoleSearch).c_str());
}

// The entry found goes in the input area on a copy, as a recall does, caret at its end.
void ShowFound(int32_t index) {
    HistoryNode* entry = HistoryEntry(PhraseHistory, index);
    if (entry) {
        FreeLineList(CurrentInput);
        CurrentInput = CopyLineList(entry->lines);
        ShowCurrentInput();
        MoveCaretToEnd();
        // A phrase found over lines ends in a short line: no sideways offset stays from a
        // longer one shown before.
        CodeViewShowCaretFromFirstColumn(GetTranscriptEdit());
    }
    ShowStatus();
}

void EndSearch() {
    EndHistorySearch(&ConsoleSearch);
    HeldHighSurrogate = 0;
    ReleaseStatus(StatusState::HistorySearch);
}

} // namespace

bool HistorySearchRunning() {
    return ConsoleSearch.active;
}

void SearchHistoryOlder() {
    if (!ConsoleSearch.active) {
        ReReadInput();
        char* input = JoinLinesWithCrLf(CurrentInput);
        BeginHistorySearch(&ConsoleSearch, input);
        std::free(input);
        CursorBefore = HistoryCursor;
        ShowStatus();
        return;
    }
    ShowFound(SearchOlder(&ConsoleSearch, PhraseHistory));
}

void TypeIntoHistorySearch(wchar_t unit) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        HeldHighSurrogate = unit;
        return;
    }
    char16_t units[2] = {static_cast<char16_t>(HeldHighSurrogate), static_cast<char16_t>(unit)};
    bool pair = HeldHighSurrogate && unit >= 0xDC00 && unit <= 0xDFFF;
    HeldHighSurrogate = 0;
    std::string typed = pair ? Utf16ToUtf8(units, 2) : Utf16ToUtf8(units + 1, 1);
    ShowFound(TypeIntoSearch(&ConsoleSearch, PhraseHistory, typed.c_str()));
}

void EraseFromHistorySearch() {
    ShowFound(EraseFromSearch(&ConsoleSearch, PhraseHistory));
}

void KeepHistorySearch() {
    if (!ConsoleSearch.active)
        return;
    // Ctrl+P and Ctrl+N go on from the phrase found.
    if (HistoryNode* entry = HistoryEntry(PhraseHistory, ConsoleSearch.found))
        HistoryCursor = entry;
    EndSearch();
}

void RestoreHistorySearch() {
    if (!ConsoleSearch.active)
        return;
    FreeLineList(CurrentInput);
    CurrentInput = SplitInputLines(ConsoleSearch.before.c_str());
    ShowCurrentInput();
    MoveCaretToEnd();
    CodeViewShowCaretFromFirstColumn(GetTranscriptEdit());
    HistoryCursor = CursorBefore;
    EndSearch();
}
