// The interpreter process and its pipe channel. A second thread creates the pipes, starts
// ocaml.exe hidden, on this program's console and in its process group, and waits for its
// end; everything else (writing phrases, polling output, the interrupt) runs on the
// user-interface thread.
#include "interp/interp.h"
#include "shell/messages.h"
#include "shell/shell.h"

#include <cstdio>
#include <cstring>

char StartDir[MAX_PATH];
PipePair StdoutPipe;
PipePair StdinPipe;
PROCESS_INFORMATION InterpreterProcess;
char ReadBuffer[ReadBufferSize];

// The records handed to the platform, as 32-bit Windows lays them out.
static_assert(sizeof(SECURITY_ATTRIBUTES) == 12, "32-bit SECURITY_ATTRIBUTES");
static_assert(sizeof(STARTUPINFOA) == 68, "32-bit STARTUPINFOA");

namespace {

// A second handle on the interpreter process for the shutdown wait; the interpreter thread
// closes its own handle as soon as the process ends.
HANDLE InterpreterShutdownHandle;

// Larger than the system default so that one poll can take a whole 32767-byte chunk; with
// the default the peek never reports more than about 4 KB waiting.
constexpr DWORD PipeBufferSize = 65536;

DWORD WINAPI InterpreterThread(LPVOID parameter) {
    HWND frame = static_cast<HWND>(parameter);
    SECURITY_ATTRIBUTES security = {};
    security.nLength = sizeof security;
    security.lpSecurityDescriptor = nullptr;
    security.bInheritHandle = TRUE;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;

    if (!CreatePipe(&StdoutPipe.read, &StdoutPipe.write, &security, PipeBufferSize))
        return 0;
    if (!CreatePipe(&StdinPipe.read, &StdinPipe.write, &security, PipeBufferSize))
        return 0;

    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = StdinPipe.read;
    startup.hStdOutput = StdoutPipe.write;
    startup.hStdError = StdoutPipe.write;

    SetEnvironmentVariableA("OCAMLLIB", LibraryDir);

    char commandLine[InterpreterPathCapacity + 3];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\"", InterpreterExe);
    // In this program's process group: a group of its own would have Ctrl+C disabled, and
    // Ctrl+C is the one console event that both Wine and OCaml 5 take as an interrupt.
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS,
                        nullptr, StartDir[0] ? StartDir : nullptr, &startup, &InterpreterProcess)) {
        char message[1024];
        std::snprintf(message, sizeof message, "Impossible to start ocaml.exe in:\n%s",
                      InterpreterExe);
        ShowError(message);
        return 0;
    }
    HANDLE shutdownHandle = nullptr;
    DuplicateHandle(GetCurrentProcess(), InterpreterProcess.hProcess, GetCurrentProcess(),
                    &shutdownHandle, SYNCHRONIZE | PROCESS_TERMINATE, FALSE, 0);
    InterpreterShutdownHandle = shutdownHandle;

    WaitForSingleObject(InterpreterProcess.hProcess, INFINITE);
    CloseHandle(InterpreterProcess.hProcess);
    PostMessageA(frame, MSG_INTERPRETER_EXITED, 0, 0);
    return 0;
}

// Ctrl+C and Ctrl+Break on the shared console are meant for the interpreter; they must
// never end this program.
BOOL WINAPI KeepRunningOnBreak(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// An interpreter waiting for input notices the event only when a read returns, and what
// it reads then is thrown away with the interrupted phrase. The blank that wakes it goes
// a moment after the event, once its handler has surely run; sent at once it could
// arrive first, and the interrupt would then eat the start of the next phrase instead.
constexpr UINT WakeDelayMilliseconds = 150;

void CALLBACK SendWakeBlank(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    SendToInterpreter(" ");
}

bool InterpreterRunning() {
    HANDLE process = InterpreterShutdownHandle;
    return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

} // namespace

int StartInterpreter() {
    SetConsoleCtrlHandler(KeepRunningOnBreak, TRUE);
    char directory[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    if (length > 0 && length < sizeof directory)
        lstrcpynA(StartDir, directory, sizeof StartDir);
    DWORD threadId;
    HANDLE thread = CreateThread(nullptr, 0, InterpreterThread, FrameWindow, 0, &threadId);
    (void)thread; // kept open for the program's life, like the pipe ends
    return 1;
}

int SendToInterpreter(const char* text) {
    HANDLE pipe = StdinPipe.write;
    if (!pipe)
        return 0;
    DWORD written = 0;
    if (!WriteFile(pipe, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr))
        return 0;
    return static_cast<int>(written);
}

int ReadInterpreterOutput() {
    std::memset(ReadBuffer, 0, sizeof ReadBuffer);
    HANDLE pipe = StdoutPipe.read;
    if (!pipe)
        return 0;
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, ReadBuffer, ReadBufferSize - 1, nullptr, &available, nullptr) ||
        available == 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(pipe, ReadBuffer, ReadBufferSize - 1, &read, nullptr) || read == 0)
        return 0;
    return static_cast<int>(read);
}

void InterruptInterpreter() {
    if (!InterpreterRunning()) {
        SetStatusText("No toplevel is running: nothing to interrupt.", 0, 0);
        return;
    }
    // Group 0 is every process on the console: the interpreter and this program, whose
    // handler keeps it running. Wine refuses the break event; OCaml 5 dies of it.
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) &&
        !GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0)) {
        char message[1024];
        std::snprintf(message, sizeof message, "GenerateConsole failed: %lu\n", GetLastError());
        MessageBoxA(nullptr, message, "Ocaml", MB_OK);
    }
    if (!SetTimer(nullptr, 0, WakeDelayMilliseconds, SendWakeBlank))
        SendToInterpreter(" ");
}

void AwaitInterpreterEnd(DWORD milliseconds) {
    HANDLE process = InterpreterShutdownHandle;
    if (!process)
        return;
    if (WaitForSingleObject(process, milliseconds) == WAIT_TIMEOUT)
        TerminateProcess(process, 1);
}
