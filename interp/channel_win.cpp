// The interpreter process and its pipe channel. A second thread creates the pipes, starts
// ocaml.exe hidden, on this program's console and in its process group, as its debugger, and
// runs the debug loop until the interpreter ends; a third thread writes the queued text into
// the interpreter's input, and a fourth drains its output (output_reader_win.cpp), so that a
// full pipe never holds up the user-interface thread, which polls the gathered output, queues
// text and raises the interrupt.
#include "interp/assistant.h"
#include "interp/fault_answer.h"
#include "interp/interrupt_pace.h"
#include "interp/interp.h"
#include "ground/app_window.h"
#include "ground/errors.h"
#include "ground/messages.h"
#include "ground/status_bar.h"
#include "ground/wide_text.h"

#include <cstdio>
#include <cstring>
#include <string>

// The run's interpreter thread's while it runs; the user-interface thread releases them in
// RestartInterpreter, after the run's end was posted (see interp.h).
PipePair StdoutPipe;
PipePair StdinPipe;
// Written by the interpreter thread when the process is created, before the reader starts.
PROCESS_INFORMATION InterpreterProcess;
// Written by the user-interface thread before the first interpreter thread starts.
char StartDir[InterpreterPathCapacity];
// Written by the interpreter thread at the run's end, by the user-interface thread at a restart.
std::atomic<DWORD> InterpreterExitCode{STILL_ACTIVE};

// The records handed to the platform, as 32-bit Windows lays them out.
static_assert(sizeof(SECURITY_ATTRIBUTES) == 12, "32-bit SECURITY_ATTRIBUTES");
static_assert(sizeof(STARTUPINFOW) == 68, "32-bit STARTUPINFOW");

namespace {

// Set by the interpreter thread once both pipes and the writer thread exist; cleared by the
// user-interface thread when the run has ended and a new one is made.
std::atomic<bool> PipesReady{false};

// One run's input side: the text waiting for the interpreter and the thread that writes it.
// `pipe`, `signal` and `lock` are set by the interpreter thread before the writer thread
// starts and before the record is published in Writer, read-only from then on. `queue` and
// `stopped` are under `lock`: the user-interface thread appends, the writer thread takes it
// all at once; `signal` wakes the writer. A run's writer ends when `stopped` is set (under the
// lock, with the signal raised inside it, so that the writer, which then frees the record, cannot
// do so before the user-interface thread is done with it).
struct InputWriter {
    HANDLE pipe;
    HANDLE signal;
    CRITICAL_SECTION lock;
    std::string queue;
    bool stopped;
};
// The current run's writer: set by the interpreter thread before PipesReady, taken back by
// the user-interface thread when the run is over.
std::atomic<InputWriter*> Writer{nullptr};
// Set by the user-interface thread when the quit directive is queued: nothing may follow it.
// Cleared by it when text is carried to the next run; read by it alone, atomic like the
// run's other flags.
std::atomic<bool> SendQueueClosed{false};

// Text sent while no run takes input (a restart is under way: the old toplevel was told to
// quit, or the next one is being started) is kept here for the next run, whose writer starts
// with it. Under CarriedLock: the user-interface thread turns carrying on and appends; the
// next run's interpreter thread takes the text and turns carrying off as it publishes its
// writer, so nothing sent in between is lost or reordered.
SRWLOCK CarriedLock = SRWLOCK_INIT;
bool CarryingInput;
std::string CarriedInput;

// Publishes the run's writer, with the text kept for it queued. Interpreter thread.
void PublishWriter(InputWriter* writer) {
    AcquireSRWLockExclusive(&CarriedLock);
    EnterCriticalSection(&writer->lock);
    writer->queue.swap(CarriedInput);
    CarriedInput.clear();
    if (!writer->queue.empty())
        SetEvent(writer->signal);
    LeaveCriticalSection(&writer->lock);
    Writer = writer;
    PipesReady = true;
    CarryingInput = false;
    ReleaseSRWLockExclusive(&CarriedLock);
}

// Set by the interpreter thread when its run could not start a toplevel (it then ends without
// an exit notice); cleared by the user-interface thread as it begins a run.
std::atomic<bool> StartFailed{false};

// A second handle on the interpreter process for the shutdown wait; the interpreter thread
// closes its own handle as soon as the process ends. Written by the interpreter thread once
// the process exists, while the user-interface thread may already look for it; taken back and
// closed by the user-interface thread in RestartInterpreter, after the run's end.
std::atomic<HANDLE> InterpreterShutdownHandle{nullptr};

// Larger than the system default: fewer, larger reads of the output while the toplevel floods.
constexpr DWORD PipeBufferSize = 65536;
// How long the output reader may take, after the toplevel ended, to gather its last output (a
// process it started may still hold the pipe open).
constexpr DWORD LastOutputMilliseconds = 2000;

// Writes everything queued, in order, with blocking writes; a write that fails drops the
// text it held (the interpreter has gone). At the run's end it closes the pipe and frees the
// record.
DWORD WINAPI InputWriterThread(LPVOID parameter) {
    InputWriter* writer = static_cast<InputWriter*>(parameter);
    std::string batch;
    for (;;) {
        WaitForSingleObject(writer->signal, INFINITE);
        EnterCriticalSection(&writer->lock);
        bool stopped = writer->stopped;
        batch.swap(writer->queue);
        LeaveCriticalSection(&writer->lock);
        if (stopped)
            break;
        size_t done = 0;
        while (done < batch.size()) {
            DWORD written = 0;
            if (!WriteFile(writer->pipe, batch.data() + done,
                           static_cast<DWORD>(batch.size() - done), &written, nullptr))
                break;
            done += written;
        }
        batch.clear();
    }
    CloseHandle(writer->pipe);
    CloseHandle(writer->signal);
    DeleteCriticalSection(&writer->lock);
    delete writer;
    return 0;
}

InputWriter* StartInputWriter(HANDLE pipe) {
    InputWriter* writer = new InputWriter();
    writer->pipe = pipe;
    writer->signal = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    InitializeCriticalSection(&writer->lock);
    writer->stopped = false;
    HANDLE thread =
        writer->signal ? CreateThread(nullptr, 0, InputWriterThread, writer, 0, nullptr) : nullptr;
    if (!thread) {
        if (writer->signal)
            CloseHandle(writer->signal);
        DeleteCriticalSection(&writer->lock);
        delete writer;
        return nullptr;
    }
    CloseHandle(thread);
    return writer;
}

void StopInputWriter(InputWriter* writer) {
    if (!writer)
        return;
    EnterCriticalSection(&writer->lock);
    writer->stopped = true;
    writer->queue.clear();
    SetEvent(writer->signal);
    LeaveCriticalSection(&writer->lock);
}

void CloseIfOpen(HANDLE* handle) {
    if (*handle)
        CloseHandle(*handle);
    *handle = nullptr;
}

// Answers the debug events of the interpreter until it ends; returns its exit code. Files
// handed over with the events are closed at once: the program never reads them.
DWORD DebugInterpreter(HANDLE process) {
    bool loaderBreakpointSeen = false;
    for (;;) {
        DEBUG_EVENT event;
        if (!WaitForDebugEvent(&event, INFINITE)) {
            WaitForSingleObject(process, INFINITE);
            DWORD code = 0;
            GetExitCodeProcess(process, &code);
            return code;
        }
        DWORD answer = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT: {
            const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
            switch (AnswerFault(record.ExceptionCode, event.u.Exception.dwFirstChance != 0,
                                &loaderBreakpointSeen)) {
            case FaultAnswer::Continue:
                break;
            case FaultAnswer::PassOn:
                answer = DBG_EXCEPTION_NOT_HANDLED;
                break;
            case FaultAnswer::End:
                TerminateProcess(process, record.ExceptionCode);
                answer = DBG_EXCEPTION_NOT_HANDLED;
                break;
            }
            break;
        }
        case EXIT_PROCESS_DEBUG_EVENT:
            ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
            return event.u.ExitProcess.dwExitCode;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
    }
}

DWORD WINAPI InterpreterThread(LPVOID parameter) {
    HWND frame = static_cast<HWND>(parameter);
    SECURITY_ATTRIBUTES security = {};
    security.nLength = sizeof security;
    security.lpSecurityDescriptor = nullptr;
    security.bInheritHandle = TRUE;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;

    if (!CreatePipe(&StdoutPipe.read, &StdoutPipe.write, &security, PipeBufferSize) ||
        !CreatePipe(&StdinPipe.read, &StdinPipe.write, &security, PipeBufferSize)) {
        StartFailed = true;
        return 0;
    }
    // The writer's end must not reach the interpreter, or its input would never end.
    SetHandleInformation(StdinPipe.write, HANDLE_FLAG_INHERIT, 0);
    InputWriter* writer = StartInputWriter(StdinPipe.write);
    if (!writer) {
        StartFailed = true;
        return 0;
    }
    PublishWriter(writer);

    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = StdinPipe.read;
    startup.hStdOutput = StdoutPipe.write;
    startup.hStdError = StdoutPipe.write;

    // Without a standard library beside it, the toplevel's own default or the user's
    // OCAMLLIB may still find one.
    if (LibraryDirFound)
        SetEnvironmentVariableW(L"OCAMLLIB", Widen(LibraryDir).c_str());
    // Windows gives a process started under a debugger its debug heap otherwise.
    SetEnvironmentVariableW(L"_NO_DEBUG_HEAP", L"1");

    // CreateProcessW may write into the command line: a copy of its own.
    std::wstring commandLine = L"\"" + Widen(InterpreterExe) + L"\"";
    std::wstring startDir = Widen(StartDir);
    // In this program's process group: a group of its own would have Ctrl+C disabled, and
    // Ctrl+C is the one console event that both Wine and OCaml 5 take as an interrupt.
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE,
                        NORMAL_PRIORITY_CLASS | DEBUG_ONLY_THIS_PROCESS, nullptr,
                        startDir.empty() ? nullptr : startDir.c_str(), &startup,
                        &InterpreterProcess)) {
        char message[1024];
        std::snprintf(message, sizeof message, "Impossible to start ocaml.exe in:\n%s",
                      InterpreterExe);
        // Before the box, which waits for the user: a restart asked for meanwhile starts anew.
        StartFailed = true;
        ShowError(message);
        return 0;
    }
    // The toplevel holds the only write end now, so the pipe breaks, and the reader ends, when
    // the toplevel (and whatever inherited the end from it) has gone.
    CloseHandle(StdoutPipe.write);
    StdoutPipe.write = nullptr;
    HANDLE reader = StartOutputReader(StdoutPipe.read);
    HANDLE shutdownHandle = nullptr;
    DuplicateHandle(GetCurrentProcess(), InterpreterProcess.hProcess, GetCurrentProcess(),
                    &shutdownHandle, SYNCHRONIZE | PROCESS_TERMINATE, FALSE, 0);
    InterpreterShutdownHandle = shutdownHandle;
    // Only the interpreter reads its input: a write then fails once it has ended, instead of
    // waiting for a reader that is gone.
    CloseIfOpen(&StdinPipe.read);

    // Being its debugger, the program learns of a crash first and ends the interpreter
    // before any fault dialog or system debugger can hold it.
    InterpreterExitCode = DebugInterpreter(InterpreterProcess.hProcess);
    CloseHandle(InterpreterProcess.hProcess);
    AwaitOutputReader(reader, LastOutputMilliseconds);
    PostMessageA(frame, MSG_INTERPRETER_EXITED, 0, 0);
    return 0;
}

// Ctrl+C and Ctrl+Break on the shared console are meant for the interpreter; they must
// never end this program.
BOOL WINAPI KeepRunningOnBreak(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// An interpreter waiting for input notices the event only when a read returns to it, and a
// program's read_line reads on until a line ends: the line break that wakes it goes a moment
// after the event, once its handler has surely run; sent at once it could arrive first, and
// the interrupt would then eat the start of the next phrase instead. Read at the prompt it is
// thrown away with the interrupted phrase; left over after an interrupted computation or
// read_line, it is an empty first line of the next phrase (the console drops the continuation
// prompt it brings, and the error marking counts it).
constexpr UINT WakeDelayMilliseconds = 150;
const char WakeLine[] = "\n";
// How many have gone; user-interface thread only.
uint32_t WakeLines;

void SendWakeLine() {
    if (SendToInterpreter(WakeLine) > 0)
        ++WakeLines;
}

void CALLBACK SendWakeLineLater(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    SendWakeLine();
}

// When the last interrupt went, and those asked for that wait their turn; user-interface
// thread only, as are the timers below.
InterruptPace Pace;
int HeldInterrupts;
UINT_PTR HeldInterruptTimer;

bool InterpreterRunning() {
    HANDLE process = InterpreterShutdownHandle;
    return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

// Ctrl+C for group 0, every process on the console: the interpreter and this program, whose
// handler keeps it running. Wine refuses the break event; OCaml 5 dies of it. The line break
// that wakes a reading interpreter follows.
void RaiseInterrupt() {
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) &&
        !GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0)) {
        char message[1024];
        std::snprintf(message, sizeof message, "GenerateConsole failed: %lu\n", GetLastError());
        ShowNotice(message, "Ocaml");
    }
    NoteInterruptRaised(&Pace, GetTickCount());
    if (!SetTimer(nullptr, 0, WakeDelayMilliseconds, SendWakeLineLater))
        SendWakeLine();
}

void CALLBACK RaiseHeldInterrupt(HWND, UINT, UINT_PTR timer, DWORD);

// The next held interrupt goes in `milliseconds` (at least one), unless its timer runs.
void HoldInterrupts(uint32_t milliseconds) {
    if (HeldInterruptTimer)
        return;
    HeldInterruptTimer = SetTimer(nullptr, 0, milliseconds ? milliseconds : 1, RaiseHeldInterrupt);
    // No timer to wait with: those held are dropped rather than raised at once.
    if (!HeldInterruptTimer)
        HeldInterrupts = 0;
}

void CALLBACK RaiseHeldInterrupt(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HeldInterruptTimer = 0;
    if (HeldInterrupts <= 0)
        return;
    if (!InterpreterRunning()) {
        HeldInterrupts = 0;
        return;
    }
    uint32_t wait = InterruptWait(Pace, GetTickCount());
    if (wait == 0) {
        --HeldInterrupts;
        RaiseInterrupt();
        wait = InterruptSpacingMilliseconds;
    }
    if (HeldInterrupts > 0)
        HoldInterrupts(wait);
}

// Starts the thread of one run; what is sent until it takes input is kept for it.
void BeginRun() {
    StartFailed = false;
    CarryInputToNextRun();
    HANDLE thread = CreateThread(nullptr, 0, InterpreterThread, FrameWindow, 0, nullptr);
    if (thread)
        CloseHandle(thread);
}

} // namespace

int StartInterpreter() {
    SetConsoleCtrlHandler(KeepRunningOnBreak, TRUE);
    PrepareOutputReader();
    wchar_t directory[MAX_PATH];
    DWORD length = GetCurrentDirectoryW(MAX_PATH, directory);
    if (length == 0 || length >= MAX_PATH || !NarrowInto(directory, StartDir, sizeof StartDir))
        StartDir[0] = '\0';
    BeginRun();
    return 1;
}

int RestartInterpreter() {
    // The run has ended (its thread posted the end): everything of it is released here, in
    // one place, before the next run makes its own.
    PipesReady = false;
    StopInputWriter(Writer.exchange(nullptr));
    StdinPipe.write = nullptr; // the writer's to close
    CloseIfOpen(&StdinPipe.read);
    CloseIfOpen(&StdoutPipe.read);
    CloseIfOpen(&StdoutPipe.write);
    CloseIfOpen(&InterpreterProcess.hThread);
    InterpreterProcess = {};
    HANDLE shutdownHandle = InterpreterShutdownHandle.exchange(nullptr);
    CloseIfOpen(&shutdownHandle);
    InterpreterExitCode = STILL_ACTIVE;
    ResetStartupOutput();
    HeldInterrupts = 0; // meant for the run that ended
    ForgetSession();    // the new toplevel knows nothing of the old one's names
    BeginRun();
    return 1;
}

int SendToInterpreter(const char* text) {
    size_t length = std::strlen(text);
    AcquireSRWLockExclusive(&CarriedLock);
    if (CarryingInput) {
        bool taken = !SendQueueClosed;
        if (taken)
            CarriedInput.append(text, length);
        ReleaseSRWLockExclusive(&CarriedLock);
        return taken ? static_cast<int>(length) : 0;
    }
    ReleaseSRWLockExclusive(&CarriedLock);
    InputWriter* writer = Writer;
    if (!PipesReady || SendQueueClosed || !writer)
        return 0;
    EnterCriticalSection(&writer->lock);
    writer->queue.append(text, length);
    SetEvent(writer->signal);
    LeaveCriticalSection(&writer->lock);
    return static_cast<int>(length);
}

void DropQueuedText() {
    AcquireSRWLockExclusive(&CarriedLock);
    CarriedInput.clear();
    ReleaseSRWLockExclusive(&CarriedLock);
    InputWriter* writer = Writer;
    if (!PipesReady || !writer)
        return;
    EnterCriticalSection(&writer->lock);
    writer->queue.clear();
    LeaveCriticalSection(&writer->lock);
}

void EndInterpreterNow() {
    HANDLE process = InterpreterShutdownHandle;
    if (process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
        TerminateProcess(process, 1);
}

int SendQuitDirective() {
    int sent = SendToInterpreter("#quit;;\r\n\x1a");
    SendQueueClosed = true;
    return sent;
}

// Also as each run begins: what is sent until it takes input is kept for it.
void CarryInputToNextRun() {
    AcquireSRWLockExclusive(&CarriedLock);
    if (!CarryingInput) {
        CarryingInput = true;
        SendQueueClosed = false; // the next run's queue is open
    }
    ReleaseSRWLockExclusive(&CarriedLock);
}

uint32_t WakeLinesSent() {
    return WakeLines;
}

bool InterpreterStartFailed() {
    return StartFailed;
}

void InterruptInterpreter() {
    if (!InterpreterRunning()) {
        SetStatusText("No toplevel is running: nothing to interrupt.", 0, 0);
        return;
    }
    uint32_t wait = InterruptWait(Pace, GetTickCount());
    if (HeldInterrupts > 0 || wait > 0) {
        ++HeldInterrupts;
        HoldInterrupts(wait);
        return;
    }
    RaiseInterrupt();
}

void AwaitInterpreterEnd(DWORD milliseconds) {
    HANDLE process = InterpreterShutdownHandle;
    if (!process)
        return;
    if (WaitForSingleObject(process, milliseconds) == WAIT_TIMEOUT)
        TerminateProcess(process, 1);
}
