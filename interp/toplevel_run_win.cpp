// One run of the toplevel. Its interpreter thread makes the two pipes, starts ocaml.exe
// hidden, on this program's console and in its process group, as its debugger, and runs the
// debug loop (debug_loop_win.cpp) until it ends; the run's writer thread (input_writer_win.cpp)
// writes the text sent into its input, and its reader thread (output_reader_win.cpp) drains
// its output, so that a full pipe never holds up the user-interface thread, which starts and
// restarts runs, polls the gathered output, sends text (carried_input_win.cpp) and raises the
// interrupt (interrupt_win.cpp).
#include "interp/carried_input.h"
#include "interp/debug_loop.h"
#include "ground/child_process.h"
#include "interp/input_writer.h"
#include "interp/interp.h"
#include "interp/interrupt.h"
#include "finding/finding.h"
#include "ground/app_window.h"
#include "ground/errors.h"
#include "ground/files.h"
#include "ground/messages.h"
#include "ground/wide_text.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The records handed to the platform, as 32-bit Windows lays them out.
static_assert(sizeof(SECURITY_ATTRIBUTES) == 12, "32-bit SECURITY_ATTRIBUTES");
static_assert(sizeof(STARTUPINFOW) == 68, "32-bit STARTUPINFOW");

namespace {

// Written by the interpreter thread at the run's end, by the user-interface thread at a restart.
std::atomic<DWORD> ExitCode{STILL_ACTIVE};

struct PipePair {
    HANDLE read;
    HANDLE write;
};
// StdoutPipe read: the output reader; write: the toplevel's stdout and stderr (the program
// closes its own copy once the toplevel runs, so that the pipe breaks at its end).
// StdinPipe read: the toplevel's stdin; write: the program.
// Both pairs belong to the run's interpreter thread, which makes them, hands StdinPipe.write
// to the writer thread (which closes it) and StdoutPipe.read to the reader thread, and closes
// the ends it no longer needs; the user-interface thread touches them only in
// RestartInterpreter, after MSG_INTERPRETER_EXITED, when that thread is done with them.
PipePair StdoutPipe;
PipePair StdinPipe;
// Written by the interpreter thread when it creates the process (its reader already runs);
// cleared by RestartInterpreter. Its process handle is the interpreter thread's,
// closed when the process ends (InterpreterShutdownHandle serves the other threads).
PROCESS_INFORMATION InterpreterProcess;
// Set by the interpreter thread when its run could not start a toplevel (it then ends without
// an exit notice); cleared by the user-interface thread as it begins a run.
std::atomic<bool> StartFailed{false};

// A second handle on the toplevel's process for the shutdown wait; the interpreter thread
// closes its own handle as soon as the process ends. Written by the interpreter thread once
// the process exists, while the user-interface thread may already look for it; taken back and
// closed by the user-interface thread in RestartInterpreter, after the run's end.
std::atomic<HANDLE> InterpreterShutdownHandle{nullptr};

// The thread of the current run, kept so that the shutdown waits for it and not only for its
// process: the thread may still be starting the toplevel (its pipes, its reader, the process)
// when the program ends, and must not be cut off in that by the program's exit.
// User-interface thread.
HANDLE RunThread = nullptr;

// Larger than the system default: fewer, larger reads of the output while the toplevel floods.
constexpr DWORD PipeBufferSize = 65536;
// How long the output reader may take, after the toplevel ended, to gather its last output (a
// process it started may still hold the pipe open).
constexpr DWORD LastOutputMilliseconds = 2000;

// A start that failed before the toplevel could run: said, never silent. Flagged before the
// box, which waits for the user: a restart asked for meanwhile starts anew.
void FailStart(const char* message) {
    StartFailed = true;
    ShowError(message);
}

// The same from the interpreter's thread: the box is the window's thread's to show, as the
// frame owns it, from a posted message that carries the text (a registered message, as the
// Find dialog's). Shown here only when it cannot be posted.
UINT StartFailureMessage() {
    static UINT message = RegisterWindowMessageW(L"Kestrune start failure");
    return message;
}

void PostStartFailure(HWND frame, const char* message) {
    StartFailed = true;
    size_t size = std::strlen(message) + 1;
    char* text = static_cast<char*>(std::malloc(size));
    if (text) {
        std::memcpy(text, message, size);
        if (frame && PostMessageW(frame, StartFailureMessage(), 0, reinterpret_cast<LPARAM>(text)))
            return;
    }
    std::free(text);
    ShowError(message);
}

DWORD WINAPI InterpreterThread(LPVOID parameter) {
    HWND frame = static_cast<HWND>(parameter);
    SECURITY_ATTRIBUTES security = {};
    security.nLength = sizeof security;
    security.lpSecurityDescriptor = nullptr;
    security.bInheritHandle = TRUE;

    if (!CreatePipe(&StdoutPipe.read, &StdoutPipe.write, &security, PipeBufferSize) ||
        !CreatePipe(&StdinPipe.read, &StdinPipe.write, &security, PipeBufferSize)) {
        PostStartFailure(frame,
                         "Impossible to start ocaml.exe: the pipes to it could not be made.");
        return 0;
    }
    // The writer's end must not reach the toplevel, or its input would never end.
    SetHandleInformation(StdinPipe.write, HANDLE_FLAG_INHERIT, 0);
    InputWriter* writer = StartInputWriter(StdinPipe.write);
    if (!writer) {
        PostStartFailure(frame,
                         "Impossible to start ocaml.exe: its input could not be made ready.");
        return 0;
    }
    StdinPipe.write = nullptr; // the writer's to close
    PublishRunInput(writer);
    // The reader before the toplevel: a toplevel with nothing reading its output would fill the
    // pipe and stop, unseen.
    HANDLE reader = StartOutputReader(StdoutPipe.read);
    if (!reader) {
        PostStartFailure(frame,
                         "Impossible to start ocaml.exe: its output could not be made ready.");
        return 0;
    }

    STARTUPINFOW startup = HiddenStartup(StdinPipe.read, StdoutPipe.write);

    // CreateProcessW may write into the command line: the launch's is a copy of its own.
    ToplevelLaunch launch = UserToplevelLaunch();
    // In this program's process group: a group of its own would have Ctrl+C disabled, and
    // Ctrl+C is the one console event that both Wine and OCaml 5 take as an interrupt.
    if (!CreateProcessW(
            nullptr, &launch.commandLine[0], nullptr, nullptr, TRUE,
            NORMAL_PRIORITY_CLASS | DEBUG_ONLY_THIS_PROCESS | CREATE_UNICODE_ENVIRONMENT,
            &launch.environment[0], launch.directory.empty() ? nullptr : launch.directory.c_str(),
            &startup, &InterpreterProcess)) {
        // The reader ends once the pipe breaks, before the pipe is closed at the restart.
        CloseIfOpen(&StdoutPipe.write);
        AwaitOutputReader(reader, LastOutputMilliseconds);
        char message[1024];
        std::snprintf(message, sizeof message, "Impossible to start ocaml.exe in:\n%s",
                      InterpreterExe());
        PostStartFailure(frame, message);
        return 0;
    }
    // The toplevel holds the only write end now, so the pipe breaks, and the reader ends, when
    // the toplevel (and whatever inherited the end from it) has gone.
    CloseIfOpen(&StdoutPipe.write);
    HANDLE shutdownHandle = nullptr;
    DuplicateHandle(GetCurrentProcess(), InterpreterProcess.hProcess, GetCurrentProcess(),
                    &shutdownHandle, SYNCHRONIZE | PROCESS_TERMINATE, FALSE, 0);
    InterpreterShutdownHandle = shutdownHandle;
    // Only the toplevel reads its input: a write then fails once it has ended, instead of
    // waiting for a reader that is gone.
    CloseIfOpen(&StdinPipe.read);

    ExitCode = DebugInterpreter(InterpreterProcess.hProcess);
    CloseHandle(InterpreterProcess.hProcess);
    AwaitOutputReader(reader, LastOutputMilliseconds);
    PostMessageA(frame, MSG_INTERPRETER_EXITED, 0, 0);
    return 0;
}

// Starts the thread of one run; what is sent until it takes input is kept for it.
void BeginRun() {
    StartFailed = false;
    CarryInputToNextRun();
    CloseIfOpen(&RunThread); // the run before this one has ended
    RunThread = CreateThread(nullptr, 0, InterpreterThread, FrameWindow, 0, nullptr);
    if (!RunThread) // no run, so no end of one: a restart must not wait for it
        FailStart("Impossible to start ocaml.exe: no thread could be made for it.");
}

} // namespace

int StartInterpreter() {
    KeepRunningOnInterrupts();
    PrepareOutputReader();
    NoteStartFolder();
    BeginRun();
    return 1;
}

int RestartInterpreter() {
    // The run has ended (its thread posted the end): everything of it is released here, in
    // one place, before the next run makes its own.
    StopInputWriter(WithdrawRunInput());
    CloseIfOpen(&StdinPipe.write); // still ours only when the writer never started
    CloseIfOpen(&StdinPipe.read);
    CloseIfOpen(&StdoutPipe.read);
    CloseIfOpen(&StdoutPipe.write);
    CloseIfOpen(&InterpreterProcess.hThread);
    InterpreterProcess = {};
    HANDLE shutdownHandle = InterpreterShutdownHandle.exchange(nullptr);
    CloseIfOpen(&shutdownHandle);
    ExitCode = STILL_ACTIVE;
    ResetStartupOutput();
    DropHeldInterrupts(); // meant for the run that ended
    ApplyChosenInterpreter();
    BeginRun();
    return 1;
}

DWORD InterpreterExitCode() {
    return ExitCode;
}

bool InterpreterRunning() {
    HANDLE process = InterpreterShutdownHandle;
    return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

void EndInterpreterNow() {
    if (InterpreterRunning())
        TerminateProcess(InterpreterShutdownHandle, 1);
}

bool ShowStartFailure(UINT message, LPARAM lParam) {
    if (message != StartFailureMessage())
        return false;
    char* text = reinterpret_cast<char*>(lParam);
    ShowError(text);
    std::free(text);
    return true;
}

bool InterpreterStartFailed() {
    return StartFailed;
}

void NoteStartFailed() {
    StartFailed = true;
}

void AwaitInterpreterEnd(DWORD milliseconds) {
    if (!RunThread)
        return;
    if (WaitForSingleObject(RunThread, milliseconds) != WAIT_TIMEOUT)
        return;
    // Ended, then: its thread ends once the toplevel has and the reader has the last output.
    // A thread still starting one gets it ended as soon as it exists.
    for (int tries = 0; tries < 50; ++tries) {
        EndInterpreterNow();
        if (WaitForSingleObject(RunThread, 100) != WAIT_TIMEOUT)
            return;
    }
}
