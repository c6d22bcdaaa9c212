// The transcript window: the one MDI child "Session transcript" and the edit control that
// fills it, the console. The window owns its class, made once at start-up; it passes its size
// and focus to the edit, paints the console's colours, trims the console when the control is
// full, runs the output pump at each MSG_POLL_OUTPUT, and closing it is closing the program.
// User-interface thread only.
#pragma once

#include <windows.h>

// The window, set once by the start-up when it is made; null before.
extern HWND TranscriptWindow;

// Control id of TranscriptEdit, whose full notifications trim the console.
constexpr int TranscriptEditId = 15432;

// Registers the window's class; false when that fails.
bool RegisterTranscriptClass();
// Makes the window, titled `title` (cut to 149 characters), in `mdiClient`, with its edit
// control in the console font and without a length limit; shown only when `show`. Null when
// it could not be made.
HWND CreateTranscriptWindow(HWND mdiClient, const char* title, bool show);
LRESULT CALLBACK TranscriptWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// TranscriptEdit, read from TranscriptWindow's extra bytes at index 8; null without a window.
HWND GetTranscriptEdit();
