// Types where the eye is: the tip under a name that shows its type or signature, opened by F1
// at the caret or by the mouse resting over a name anywhere in the console, in the console's
// font; under the type, a library name's doc comment: its first paragraph, and the whole
// comment (in pages when it is long) at each F1 while F1's tip is shown. Esc, typing, a move
// of the caret or a click closes it; a tip the mouse opened also closes when the mouse moves
// on. User-interface thread only.
#pragma once

#include <windows.h>

#include <string>

// Shows `text` in a tip under the line of `position`, starting there (F1's answer); with the
// doc of `docName` under it when that names a library's name whose interface documents it
// (once the interface is read, when it is not yet).
void ShowTypeTip(HWND edit, int position, const std::string& text,
                 const std::string& docName = std::string());
void HideTypeTip(HWND edit);
// The text of the tip shown, or "" when none is.
std::string TypeTipShown(HWND edit);

// The console's procedure hands the tip each message first: Esc closes it and goes no further
// (its character neither); F1 while F1's tip has more of its doc to show shows the next page
// and goes no further; any other key, a character, a click or the wheel closes it and goes on
// as usual (false).
bool TypeTipTakesMessage(HWND edit, UINT message, WPARAM wParam);

// The console's control tells of the mouse resting over `position` (a DwellListener): the type
// of the name there, when one is known, shows in a tip; nothing for a name without one.
void OnConsoleDwell(HWND edit, int position, bool starts);
// The caret, the text or the view may have changed (an UpdateListener): a tip whose caret
// moved closes.
void OnConsoleUpdate(HWND edit);
// More interfaces are read (a DocListener): a tip shown without the doc it waits for gets it.
void OnDocsRead();
