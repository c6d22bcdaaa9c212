// The shared ways of telling the user: the error box, the yes/no question and the report of
// a failed allocation. Every user-visible failure of the program goes through here.
#include "ground/errors.h"

#include "ground/alloc.h"
#include "ground/app_window.h"

#include <windows.h>

int ShowError(const char* text) {
    if (FrameWindow && IsIconic(FrameWindow))
        ShowWindow(FrameWindow, SW_RESTORE);
    char copy[256];
    lstrcpynA(copy, text, 255); // at most 254 characters
    return MessageBoxA(FrameWindow, copy, "Error",
                       MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

bool AskYesNo(const char* text) {
    return MessageBoxA(FrameWindow, text, "Ocaml", MB_YESNO | MB_SETFOREGROUND) == IDYES;
}

namespace {
void ShowAllocFailure(const char* text) {
    MessageBoxA(nullptr, text, "Ocaml", MB_OK);
}

// Installed before main runs, so that even the earliest allocation reports in a box.
struct AllocReporterInstaller {
    AllocReporterInstaller() {
        SetAllocFailureReporter(ShowAllocFailure);
    }
} InstallAllocReporter;
} // namespace
