// The status bar along the bottom of the frame: made once at start-up, then written by any
// part that has something to say there. User-interface thread only.
#pragma once

#include <windows.h>

extern HWND StatusBar;

// Makes the bar on `parent` with `text` and `parts` parts (SetStatusParts), in the system's
// status font at `parent`'s DPI; false when it could not be made. Placing the frame's other
// children beside it is the frame's business.
bool CreateStatusBar(const char* text, HWND parent, int parts);
// Gives the bar the system's status font at `dpi` (its height follows its font); the frame
// lays itself out afterwards.
void SetStatusBarDpi(UINT dpi);
// Splits the bar into 1 or 2 parts, the last one ending at `window`'s right edge (the first of
// two ends halfway); part 0 keeps its text. Any other count does nothing.
void SetStatusParts(HWND window, int parts);
// Writes `text` in part `part` with the drawing type `type` (SBT_* flags, 0 for the usual).
void SetStatusText(const char* text, int part, int type);
