// The shared ways of telling the user: the error box, the yes/no question and the report of
// a failed allocation. Every user-visible failure of the program goes through here.
#include "ground/errors.h"

#include "ground/alloc.h"
#include "ground/app_window.h"
#include "ground/wide_text.h"

#include <windows.h>

int ShowError(const char* text) {
    if (FrameWindow && IsIconic(FrameWindow))
        ShowWindow(FrameWindow, SW_RESTORE);
    std::wstring copy = Widen(text);
    if (copy.size() > 254) { // at most 254 characters, and never half a surrogate pair
        size_t cut = 254;
        if (copy[cut - 1] >= 0xD800 && copy[cut - 1] <= 0xDBFF)
            --cut;
        copy.resize(cut);
    }
    return MessageBoxW(FrameWindow, copy.c_str(), L"Error",
                       MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

bool AskYesNo(const char* text) {
    return MessageBoxW(FrameWindow, Widen(text).c_str(), L"Ocaml", MB_YESNO | MB_SETFOREGROUND) ==
           IDYES;
}

void ShowNotice(const char* text, const char* caption) {
    MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), MB_OK);
}

namespace {
void ShowAllocFailure(const char* text) {
    ShowNotice(text, "Ocaml");
}

// Installed before main runs, so that even the earliest allocation reports in a box.
struct AllocReporterInstaller {
    AllocReporterInstaller() {
        SetAllocFailureReporter(ShowAllocFailure);
    }
} InstallAllocReporter;
} // namespace
