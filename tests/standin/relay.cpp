// A relay in front of a real toplevel, for tests only: it starts KESTRUNE_RELAY_TARGET with
// its own standard output and error, and copies its standard input to the toplevel's, writing
// every byte also to KESTRUNE_RELAY_LOG_DIR\relay-<pid>.log. Started as the interpreter, it
// shows exactly which bytes each toplevel process received.
// With KESTRUNE_RELAY_SILENT_AFTER naming a file: the first relay creates it and relays; every
// later one (the assistant, started the same way) reads its input and never writes a byte, a
// toplevel that never answers.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HANDLE ChildInput;
HANDLE Log;

DWORD WINAPI CopyInput(LPVOID) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(input, chunk, sizeof chunk, &read, nullptr) && read > 0) {
        DWORD written = 0;
        WriteFile(Log, chunk, read, &written, nullptr);
        FlushFileBuffers(Log);
        if (!WriteFile(ChildInput, chunk, read, &written, nullptr))
            break;
    }
    CloseHandle(ChildInput);
    return 0;
}

HANDLE Inheritable(HANDLE handle) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    return copy;
}

} // namespace

// Reads and logs the input until it ends, answering nothing.
int StaySilent() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(input, chunk, sizeof chunk, &read, nullptr) && read > 0) {
        DWORD written = 0;
        WriteFile(Log, chunk, read, &written, nullptr);
        FlushFileBuffers(Log);
    }
    return 0;
}

int main() {
    // The console's Ctrl+C is meant for the toplevel.
    SetConsoleCtrlHandler(nullptr, TRUE);
    char target[1024] = {};
    char logDir[1024] = {};
    if (!GetEnvironmentVariableA("KESTRUNE_RELAY_TARGET", target, sizeof target) ||
        !GetEnvironmentVariableA("KESTRUNE_RELAY_LOG_DIR", logDir, sizeof logDir))
        return 2;
    char logPath[1200];
    std::snprintf(logPath, sizeof logPath, "%s\\relay-%lu.log", logDir, GetCurrentProcessId());
    Log = CreateFileA(logPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Log == INVALID_HANDLE_VALUE)
        return 2;
    char mark[1024] = {};
    if (GetEnvironmentVariableA("KESTRUNE_RELAY_SILENT_AFTER", mark, sizeof mark)) {
        if (GetFileAttributesA(mark) != INVALID_FILE_ATTRIBUTES)
            return StaySilent();
        HANDLE made = CreateFileA(mark, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (made != INVALID_HANDLE_VALUE)
            CloseHandle(made);
    }
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
    HANDLE childRead = nullptr;
    if (!CreatePipe(&childRead, &ChildInput, &security, 0))
        return 2;
    SetHandleInformation(ChildInput, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childRead;
    startup.hStdOutput = Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    startup.hStdError = Inheritable(GetStdHandle(STD_ERROR_HANDLE));
    std::string commandLine = std::string("\"") + target + "\"";
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        return 2;
    CloseHandle(childRead);
    CloseHandle(startup.hStdOutput);
    CloseHandle(startup.hStdError);
    HANDLE copier = CreateThread(nullptr, 0, CopyInput, nullptr, 0, nullptr);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    if (copier)
        CloseHandle(copier);
    CloseHandle(Log);
    return static_cast<int>(code);
}
