// The menu commands: every WM_COMMAND reaching the frame ends here and never goes on to
// DefFrameProcA.
#include "console/transcript.h"
#include "shell/shell.h"

#include "res/resource.h"

void DispatchCommand(HWND, WPARAM wParam, LPARAM) {
    int id = LOWORD(wParam);
    switch (id) {
    case IDM_EXIT:
        PostMessageA(FrameWindow, WM_CLOSE, 0, 0);
        return;
    default:
        if (id >= FirstTranscriptEditId && id <= LastTranscriptEditId &&
            HIWORD(wParam) == EN_ERRSPACE)
            TrimTranscript();
        return;
    }
}
