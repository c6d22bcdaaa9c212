// The DPI the program's windows are shown at. The manifest declares per-monitor awareness,
// so Windows stretches no bitmap: every size in pixels is the program's own to scale, from
// the sizes it keeps for 96 DPI (ground/dpi_scale.h). The calls of newer Windows are looked
// up at run time; where they are missing (Windows 7, older Wine) the screen's one DPI serves.
#pragma once

#include "ground/dpi_scale.h"

#include <windows.h>

// The screen's DPI (LOGPIXELSY): the one the common dialogs measure points with.
UINT ScreenDpi();
// The DPI of the monitor `window` is on (GetDpiForWindow), else ScreenDpi.
UINT WindowDpi(HWND window);
// The system's font for status bars at `dpi` (SystemParametersInfoForDpi, else the screen's
// font scaled); false when the system gives none.
bool StatusFontForDpi(UINT dpi, LOGFONTW* font);
