// The menu commands the shell owns itself: Open, Print Setup, Print, the user's guide and the
// About box. The others are dispatched to the subsystem that owns their matter
// (DispatchCommand). All of it runs on the user-interface thread.
#pragma once

#include <windows.h>

#include <string>

// The Open dialog for a source or bytecode file. Non-zero when a file was chosen; its full
// path then stands in `buffer` with forward slashes. 0 when cancelled or failed (and the
// buffer is emptied when capacity >= 1).
int ChooseSourceFile(char* buffer, int capacity);

// The Open command: #use of a chosen .ml file, #load of a .cmo, submitted as if typed. Any
// other choice does nothing.
void OpenSourceFile();

// Print Setup: the page-setup dialog on the default printer's settings, which are not kept.
// Shows nothing when there is no default printer.
void ShowPageSetup();

// Print: the transcript, in the console font, on the printer chosen in the Print dialog, as
// many pages as it takes, its styles in their colours on white paper. With no printer
// installed an error box says so. 1 when printed.
int PrintTranscript();
// One line of the console as Print puts it on paper: at (x, y) of `dc` in its selected font,
// each run of a style in the colour derived for the text colour on white, tabs set from
// `tabOrigin`.
void PrintConsoleLine(HDC dc, int x, int y, HWND edit, int line, int tabOrigin);

// Where the user's guide is looked for: guide.html in the program's own folder (empty when
// the program's path cannot be read).
std::wstring UsersGuidePath();
// Help > User's guide: the guide opened by the system's program for .html files (the "open"
// verb). When it is not there, or nothing opens it, an error box gives its full path.
void OpenUsersGuide();

// The About box: closing its window ends it with 1; it handles nothing else, so Esc and
// Enter do nothing.
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Help > Keys: the keys of the console and of the program, in a modal window (keys_win.cpp).
void ShowKeys();

// Menu commands reaching the frame.
void DispatchCommand(HWND frame, WPARAM wParam, LPARAM lParam);
