// Phrase submission and the history: when Enter finishes a line at a prompt, an input whose
// last filled line holds ";;" is a complete phrase, which goes to the interpreter and becomes
// the newest History entry.
#pragma once

#include <windows.h>

#include "input/history.h"

extern HistoryNode* History;       // newest entry, or null
extern HistoryNode* HistoryCursor; // entry last recalled, or null

// MSG_LINE_ENTERED, which the editor sends to itself once CurrentInput holds the input and the
// line break stands at its end: sends a complete phrase, else indents the next line.
void OnLineEntered();
int PhraseIsComplete();
// Sends CurrentInput, which moves into the History; the output goes after it from now on and
// no prompt is shown until the toplevel writes one.
int SendPhrase();

// The phrase the next RecallOlderPhrase shows, its lines joined with CR LF: a new text (free())
// or null when there is none.
char* PhraseToRecall();

// Ctrl+P / Ctrl+N: the next older / newer entry replaces the input.
void RecallOlderPhrase();
void RecallNewerPhrase();

// The history of earlier runs (%APPDATA%\Kestrune\history.ml): loaded under this run's
// phrases at start-up; at the end this run's new phrases are added to the file as it is then.
// A damaged or unreadable file is set aside with a line in the console.
void LoadHistoryFile();
void SaveHistoryFile();

// The History dialog: the chosen entry's index + 1, or 0.
int ShowHistoryDialog();
INT_PTR CALLBACK HistoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
