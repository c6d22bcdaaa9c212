// The child routines; each returns the child's exit code unless it ends the process itself.
#include "tests/win/children.h"

#include "console/transcript.h"
#include "interp/interp.h"
#include "shell/alloc.h"
#include "shell/shell.h"

#include <cstring>

namespace {

// Sends "#quit;;" to the interpreter once its first prompt stands in the console.
DWORD WINAPI QuitWhenPrompted(LPVOID) {
    WaitFor(
        [] {
            HWND edit = GetTranscriptEdit();
            return edit && EndsWithPromptMark(ConsoleText(edit));
        },
        30000);
    SendToInterpreter("#quit;;\n");
    return 0;
}

} // namespace

bool StartTestChild(Child* child, const char* name, const std::vector<std::string>& environment) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    return StartChild(child, self, std::string("--child ") + name, environment);
}

int RunChildRoutine(const char* name) {
    if (std::strcmp(name, "checked-alloc") == 0) {
        CheckedAlloc(-1);
        return 5; // not reached: the failure ends the process
    }
    if (std::strcmp(name, "kestrune") == 0)
        return RunKestrune(GetModuleHandleA(nullptr));
    if (std::strcmp(name, "kestrune-quit") == 0) {
        CreateThread(nullptr, 0, QuitWhenPrompted, nullptr, 0, nullptr);
        return RunKestrune(GetModuleHandleA(nullptr));
    }
    return 2;
}
