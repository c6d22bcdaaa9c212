// The handles every layer shares; see app_window.h.
#include "ground/app_window.h"

HINSTANCE AppInstance;
HWND FrameWindow;
