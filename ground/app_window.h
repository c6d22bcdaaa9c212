// The program's instance and its frame window. Every box and dialog of the program is owned
// by the frame, and the interpreter thread posts its messages there, so every layer needs
// them. Both are set once at start-up, on the user-interface thread (the frame when the shell
// creates it, before the interpreter thread starts), and only read afterwards.
#pragma once

#include <windows.h>

extern HINSTANCE AppInstance;
extern HWND FrameWindow;

// Runs `change` (a window inside the frame made, maximized or brought forward) with the
// frame's painting held, then has the whole frame painted as the program's loop comes to it.
// Under Wine each step of such a change otherwise paints the menu bar, the captions and the
// scroll bars there and then, and the window answers no other program for tens of
// milliseconds. A hidden frame stays hidden: its painting is not held.
template <typename Change> void ChangeFrameUnpainted(Change change) {
    bool hold = FrameWindow && IsWindowVisible(FrameWindow);
    if (hold)
        SendMessageW(FrameWindow, WM_SETREDRAW, FALSE, 0);
    change();
    if (hold) {
        SendMessageW(FrameWindow, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(FrameWindow, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}
