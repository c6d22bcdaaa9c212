// The transcript window: the one MDI child "Session transcript", the console control that
// fills it and the console's two scroll bars, which follow the control's view. The window owns
// its class, made once at start-up; it passes its size and focus to the console, runs the
// output pump at each MSG_POLL_OUTPUT, and closing it is closing the program.
// User-interface thread only.
#pragma once

#include <windows.h>

// The window, set once by the start-up when it is made; null before.
extern HWND TranscriptWindow;

// Control id of TranscriptEdit.
constexpr int TranscriptEditId = 15432;

// Registers the window's class and the console control's; false when that fails.
bool RegisterTranscriptClass();
// Makes the window, titled `title` (cut to 149 characters), in `mdiClient`, with its console
// in the console's font and colours; shown only when `show`. Null when it, or its console,
// could not be made.
HWND CreateTranscriptWindow(HWND mdiClient, const char* title, bool show);
LRESULT CALLBACK TranscriptWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Who hears what the console's control tells about the mouse and the view: `onDwell` that the
// mouse rests over position `position` (-1 over no character) or, with `starts` false, that it
// moved again; `onUpdate` that the caret, the text or the view may have changed. Set once by
// the start-up; either may be null.
using DwellListener = void (*)(HWND edit, int position, bool starts);
using UpdateListener = void (*)(HWND edit);
void ListenToPointer(DwellListener onDwell, UpdateListener onUpdate);

// TranscriptEdit, read from TranscriptWindow's extra bytes at index 8; null without a window.
HWND GetTranscriptEdit();

// The scroll bars set to the console's view now (they follow it by themselves, at most every
// few tens of milliseconds).
void UpdateScrollBars(HWND window);
