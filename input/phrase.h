// Phrase submission and the history: a finished line whose text holds ";;" completes the
// phrase, which goes to the interpreter and becomes the newest History entry.
#pragma once

#include <windows.h>

#include "input/history.h"

extern HistoryNode* History;       // newest entry, or null
extern HistoryNode* HistoryCursor; // entry last recalled, or null

// MSG_LINE_ENTERED of TranscriptWindow.
LRESULT OnLineEntered(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
