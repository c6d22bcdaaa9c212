// The frame window: menu bar, status bar along the bottom and the MDI client above it, which
// holds the transcript window. It owns its class; it starts the poll timer when it is made,
// takes the menu commands and dropped files, and its close asks before the program ends.
// User-interface thread only.
#pragma once

#include <windows.h>

// The MDI client, made with the frame; null before.
extern HWND MdiClient;
// Whether the frame's place is kept for the next run as it is destroyed: set by the start-up
// of a frame the user sees (the tests' hidden program keeps nothing).
extern bool FrameKeepsPlace;

// Registers the frame's class; false when that fails.
bool RegisterFrameClass();
// Makes the frame, titled KESTRUNE_TITLE (res/version.h), visible, with its MDI client; null
// when it could not be made. It takes the size and place kept from the last run (put back
// inside the screen), or the system's default; `*maximized` says whether it was maximized
// then, for the caller's first show.
HWND CreateFrameWindow(bool* maximized);
// The registry value (HKCU\Software\Objective Caml) of the frame's place and state
// (frame_place.h), written as a shown frame is destroyed.
constexpr const char* FramePlaceSetting = "FramePlace";
// The status bar "Ready" in two parts along the frame's bottom, the MDI client placed above it;
// false when the bar could not be made.
bool CreateFrameStatusBar(HWND frame);
// The MDI client of `frame`, its Window menu the menu bar's second last; shown.
HWND CreateMdiClient(HWND frame);
LRESULT CALLBACK FrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
// Each tick of the poll timer: the output pump (MSG_POLL_OUTPUT to TranscriptWindow), then the
// restart's progress, the next given file and the next text of a Run file or Send phrase.
void CALLBACK PollTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
