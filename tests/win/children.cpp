// The child routines; each returns the child's exit code unless it ends the process itself.
#include "tests/win/children.h"

#include "console/transcript.h"
#include "input/phrase.h"
#include "interp/interp.h"
#include "ground/alloc.h"
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// From a second thread: until the console exists and its first prompt stands in it (30 s at
// most; the routine goes on after saying so, and the test sees what follows).
void WaitForFirstPrompt() {
    if (!WaitFor(
            [] {
                HWND edit = GetTranscriptEdit();
                return edit && EndsWithPromptMark(ConsoleText(edit));
            },
            30000))
        std::fprintf(stderr, "child: no first prompt in the console within 30 s\n");
}

// Sends "#quit;;" to the interpreter once its first prompt stands in the console.
DWORD WINAPI QuitWhenPrompted(LPVOID) {
    WaitForFirstPrompt();
    SendToInterpreter("#quit;;\n");
    return 0;
}

// Once the first prompt stands in the console, queues KESTRUNE_TEST_SEND and a line feed,
// KESTRUNE_TEST_COPIES times (once by default), from this second thread.
DWORD WINAPI SendWhenPrompted(LPVOID) {
    WaitForFirstPrompt();
    const char* text = std::getenv("KESTRUNE_TEST_SEND");
    const char* copies = std::getenv("KESTRUNE_TEST_COPIES");
    std::string line = std::string(text ? text : "") + "\n";
    for (long n = copies ? std::atol(copies) : 1; n > 0; --n)
        SendToInterpreter(line.c_str());
    return 0;
}

// Once the first prompt stands in the console, writes the History as it was loaded, one
// entry a line, newest first, to KESTRUNE_TEST_HISTORY_OUT.
DWORD WINAPI DumpHistoryWhenPrompted(LPVOID) {
    WaitForFirstPrompt();
    std::string dump;
    for (int32_t i = 0; i < HistoryCount(PhraseHistory); ++i) {
        char* text = HistoryText(PhraseHistory, i);
        dump += std::string(text) + "\n";
        std::free(text);
    }
    // Whole or not at all: the test reads it as soon as it exists.
    std::string path =
        std::getenv("KESTRUNE_TEST_HISTORY_OUT") ? std::getenv("KESTRUNE_TEST_HISTORY_OUT") : "";
    WriteTextFile(path + ".part", dump);
    MoveFileA((path + ".part").c_str(), path.c_str());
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
        CheckedAlloc(static_cast<size_t>(-1));
        return 5; // not reached: the failure ends the process
    }
    if (std::strcmp(name, "kestrune") == 0)
        return RunKestrune(GetModuleHandleA(nullptr));
    if (std::strcmp(name, "kestrune-history") == 0) {
        CreateThread(nullptr, 0, DumpHistoryWhenPrompted, nullptr, 0, nullptr);
        return RunKestrune(GetModuleHandleA(nullptr));
    }
    if (std::strcmp(name, "kestrune-quit") == 0) {
        CreateThread(nullptr, 0, QuitWhenPrompted, nullptr, 0, nullptr);
        return RunKestrune(GetModuleHandleA(nullptr));
    }
    // Exits with the interpreter's exit code instead of the program's.
    if (std::strcmp(name, "kestrune-send") == 0) {
        CreateThread(nullptr, 0, SendWhenPrompted, nullptr, 0, nullptr);
        RunKestrune(GetModuleHandleA(nullptr));
        DWORD code = InterpreterExitCode(); // still unset when the user ended the program
        return code == STILL_ACTIVE ? 0 : static_cast<int>(code);
    }
    return 2;
}
