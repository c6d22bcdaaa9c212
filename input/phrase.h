// Phrase submission and the history: when Enter finishes a line at a prompt, an input whose
// last filled line holds ";;" is a complete phrase, which goes to the interpreter and becomes
// the newest History entry. Everything here belongs to the user-interface thread.
#pragma once

#include <windows.h>

#include "input/history.h"

extern HistoryNode* PhraseHistory; // newest entry, or null
extern HistoryNode* HistoryCursor; // entry last recalled, or null

// MSG_LINE_ENTERED, which the editor sends to itself once CurrentInput holds the input and the
// line break stands at its end: sends a complete phrase, else indents the next line with two
// blanks.
void OnLineEntered();
// 1 when the last filled line of CurrentInput holds ";;", else 0.
int PhraseIsComplete();
// Sends CurrentInput, which moves into the History (a new empty CurrentInput follows); the
// output goes after it from now on and no prompt is shown until the toplevel writes one.
// Returns the bytes queued for the toplevel, 0 when none could be.
int SendPhrase();

// The phrase the next RecallOlderPhrase shows, its lines joined with CR LF: a new text (free())
// or null when there is none.
char* PhraseToRecall();

// `entry` replaces the input, the caret at its start, and becomes the recall cursor.
void RecallHistoryEntry(HistoryNode* entry);
// Ctrl+P / Ctrl+N, and Up / Down at the input's first / last line: the next older / newer entry
// replaces the input; nothing when there is none.
void RecallOlderPhrase();
void RecallNewerPhrase();

// The history search of the console (Ctrl+R), by the rules of history_search.h; its text is
// shown in the status bar while it runs, each phrase found in the input area.
bool HistorySearchRunning();
// Ctrl+R: starts the search, or goes to an older phrase holding its text.
void SearchHistoryOlder();
// A character typed during the search, as the control's WM_CHAR unit (a surrogate pair comes
// in two).
void TypeIntoHistorySearch(wchar_t unit);
void EraseFromHistorySearch();
// Ends the search: the phrase found stays in the input, caret at its end (Enter, Esc, and the
// keys that move or edit); or the input typed before the search comes back (Ctrl+G).
void KeepHistorySearch();
void RestoreHistorySearch();

// The history of earlier runs (%APPDATA%\Kestrune\history.ml): loaded under this run's
// phrases at start-up; at the end this run's new phrases are added to the file as it is then.
// A damaged or unreadable file is set aside with a line in the console; one another program
// holds at start-up is tried again by a timer for about two seconds, not waited for.
void LoadHistoryFile();
void SaveHistoryFile();

// The History dialog, modal: the chosen entry's index + 1, or 0 when none was chosen or the
// dialog failed. HistoryDialogProc lists the entries and ends the dialog at a double click.
int ShowHistoryDialog();
INT_PTR CALLBACK HistoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
