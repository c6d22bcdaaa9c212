// The program's instance and its frame window. Every box and dialog of the program is owned
// by the frame, and the interpreter thread posts its messages there, so every layer needs
// them. Both are set once at start-up, on the user-interface thread (the frame when the shell
// creates it, before the interpreter thread starts), and only read afterwards.
#pragma once

#include <windows.h>

extern HINSTANCE AppInstance;
extern HWND FrameWindow;
