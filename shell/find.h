// Find in the console: Edit > Find... opens the common Find dialog (modeless, owned by the
// frame), Find Next and Find Previous search again for its text. The search covers what the
// console holds (not what trims moved to the kept text), starts from the selection, wraps at
// either end and changes nothing but the selection. User-interface thread only.
#pragma once

#include <windows.h>

#include <string>

// Opens the Find dialog, or brings it forward when it is open.
void ShowFindDialog();
// Searches again for the dialog's text (down from the selection's end, or up from its start);
// opens the dialog when nothing was searched for yet.
void FindAgain(bool forward);
// Searches the active window (an editor window's file, else the console) for `needle` (UTF-8) by
// SearchMatchCase / SearchWholeWord `options`: a match is selected and scrolled into view; none
// puts "Not found" in the status bar. False when nothing was found (or there is no console).
bool FindInConsole(const std::string& needle, int options, bool forward);

// The message the Find dialog sends its owner (FINDMSGSTRING), registered on first use.
UINT FindMessage();
// The frame's handling of FindMessage: a search on "Find Next", forgetting the dialog when it
// closes.
void OnFindMessage(LPARAM lParam);
// Hands `message` to the open Find dialog (IsDialogMessageW); true when the dialog took it.
bool TakeFindDialogMessage(MSG* message);
// The open Find dialog, or null.
HWND FindDialogWindow();
