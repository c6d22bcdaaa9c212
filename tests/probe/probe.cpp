// Reads Kestrune's console from another process, as a user's eyes would: for scripts that
// drive kestrune.exe from outside (the run command's screenshot, the keyboard tests).
//   probe text                 print the console's text
//   probe wait TEXT [MS]       wait until the console holds TEXT; print the text
//   probe wait-prompt [MS]     wait until the console ends with the prompt "# "
//   probe running NAME...      print the processes running one of the files NAME
//   probe clip TEXT            put TEXT on the clipboard, as another program's copy would
// Exit code 0 when found (or put), 1 on time-out or when no Kestrune window (or no such
// process) exists.
#include "tests/win/harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HWND WaitForConsole(DWORD milliseconds) {
    HWND edit = nullptr;
    WaitFor([&] { return (edit = FindConsoleEdit(0)) != nullptr; }, milliseconds);
    return edit;
}

// The clipboard holds `text` as CF_TEXT afterwards; false when it could not be opened.
bool PutOnClipboard(const char* text) {
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    size_t size = std::strlen(text) + 1;
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, size);
    bool put = false;
    if (data) {
        std::memcpy(GlobalLock(data), text, size);
        GlobalUnlock(data);
        put = SetClipboardData(CF_TEXT, data) != nullptr;
    }
    CloseClipboard();
    return put;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::string verb = argv[1];
    if (verb == "running") {
        bool any = false;
        for (int i = 2; i < argc; ++i) {
            for (DWORD id : ProcessesNamed(argv[i])) {
                std::printf("%s %lu\n", argv[i], id);
                any = true;
            }
        }
        return any ? 0 : 1;
    }
    DWORD patience = 60000;
    HWND edit = nullptr;
    bool found = false;
    if (verb == "text") {
        edit = WaitForConsole(0);
        found = edit != nullptr;
    } else if (verb == "wait" && argc >= 3) {
        if (argc >= 4)
            patience = static_cast<DWORD>(std::atol(argv[3]));
        edit = WaitForConsole(patience);
        found = edit && WaitForConsoleText(edit, argv[2], patience);
    } else if (verb == "wait-prompt") {
        if (argc >= 3)
            patience = static_cast<DWORD>(std::atol(argv[2]));
        edit = WaitForConsole(patience);
        found = edit && WaitForConsolePrompt(edit, patience);
    } else if (verb == "clip" && argc >= 3) {
        return PutOnClipboard(argv[2]) ? 0 : 1;
    } else {
        return 2;
    }
    if (edit) {
        std::string text = ConsoleText(edit);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return found ? 0 : 1;
}
