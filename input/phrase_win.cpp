// Phrase submission and history recall on the console.
#include "input/phrase.h"

HistoryNode* History;
HistoryNode* HistoryCursor;

LRESULT OnLineEntered(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefMDIChildProcA(window, message, wParam, lParam);
}
