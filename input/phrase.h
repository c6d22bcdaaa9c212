// Phrase submission and the history: a finished line whose text holds ";;" completes the
// phrase, which goes to the interpreter and becomes the newest History entry.
#pragma once

#include <windows.h>

#include "input/history.h"

extern HistoryNode* History;       // newest entry, or null
extern HistoryNode* HistoryCursor; // entry last recalled, or null

// MSG_LINE_ENTERED of TranscriptWindow: stores the finished line, sends a complete phrase.
LRESULT OnLineEntered(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void CaptureFinishedLine(HWND edit);
int PhraseIsComplete();
int SendPhrase();

// The phrase the next RecallOlderPhrase shows, its lines joined with CR LF: a new text (free())
// or null when there is none.
char* PhraseToRecall();

// Ctrl+P / Ctrl+N: the next older / newer entry replaces the input.
void RecallOlderPhrase();
void RecallNewerPhrase();

// The History dialog: the chosen entry's index + 1, or 0.
int ShowHistoryDialog();
INT_PTR CALLBACK HistoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
