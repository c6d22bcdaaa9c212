// The common set-up of the program's open and save dialogs.
#pragma once

#include <windows.h>

#include <commdlg.h>

// An OPENFILENAMEA of the older 76-byte form owned by FrameWindow, the first filter of `filter`
// (a NUL-separated list) selected, the name in `file` (capacity bytes); every other field zero.
void PrepareFileDialog(OPENFILENAMEA* dialog, const char* filter, char* file, DWORD capacity,
                       const char* initialDir, const char* title, DWORD flags);
