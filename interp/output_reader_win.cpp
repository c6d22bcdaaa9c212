// The reader of the toplevel's output: one thread per toplevel run drains the pipe as fast as
// the toplevel fills it and gathers what it reads in one locked buffer, which the output pump
// on the user-interface thread takes whole. The reader wakes the window with a posted message
// when output arrives, at most one waiting at a time, so the output shows at once and a flood
// gathers while the window is busy; the poll timer is only the fallback. The pipe never fills
// while the console is busy, so the toplevel runs at its own speed and a poll never waits.
#include "interp/interp.h"
#include "interp/wake_line.h"
#include "ground/app_window.h"
#include "ground/messages.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

// What one read of the pipe takes at most.
constexpr DWORD ReaderChunkBytes = 65536;
// The gathered output the reader lets wait at most; past it the reader waits for the pump, and
// the toplevel for the reader, so a window that cannot take output costs no memory.
constexpr size_t GatherCapBytes = 8u << 20;

// Set once by the user-interface thread, after it made GatherLock and GatherRoom and before
// the first reader starts; atomic so that GatheredOutputBytes may ask from any thread.
std::atomic<bool> GatherReady{false};
// The output read and not yet taken: the reader thread appends, the pump on the
// user-interface thread takes it all, both under GatherLock. GatherLock and GatherRoom are
// made once before GatherReady is set and read-only after. GatherRoom is set by the pump after
// a take; a reader at the cap waits on it.
CRITICAL_SECTION GatherLock;
std::string Gathered;
HANDLE GatherRoom;

// Where the reader's wake goes: set by the user-interface thread (WakeOnOutput), read by the
// readers.
std::atomic<HWND> WakeWindow{nullptr};
std::atomic<UINT> WakeMessage{0};
// True from the post of a wake until its handler calls NoteOutputWakeHandled: the reader posts
// only when it turns this from false to true, so at most one wake waits in the queue.
std::atomic<bool> WakePosted{false};

void WakeForOutput() {
    HWND window = WakeWindow;
    if (!window || WakePosted.exchange(true))
        return;
    if (!PostMessageW(window, WakeMessage, 0, 0))
        WakePosted = false;
}

// Appends one read, first waiting while the pump has not taken enough.
void Gather(const char* bytes, DWORD length) {
    for (;;) {
        EnterCriticalSection(&GatherLock);
        bool room = Gathered.size() < GatherCapBytes;
        if (room)
            Gathered.append(bytes, length);
        LeaveCriticalSection(&GatherLock);
        if (room) {
            WakeForOutput();
            return;
        }
        WaitForSingleObject(GatherRoom, 100);
    }
}

// The run number of the newest reader: StartOutputReader counts, on the interpreter thread.
std::atomic<unsigned> NewestReader{0};

struct ReaderStart {
    HANDLE pipe;
    unsigned run;
};

// Reads until the pipe breaks: every copy of its write end is closed, the toplevel has ended
// or closed its output. The frame tells the two apart.
DWORD WINAPI OutputReaderThread(LPVOID parameter) {
    ReaderStart start = *static_cast<ReaderStart*>(parameter);
    std::free(parameter);
    HANDLE pipe = start.pipe;
    char* chunk = static_cast<char*>(std::malloc(ReaderChunkBytes));
    if (!chunk)
        return 0;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(pipe, chunk, ReaderChunkBytes, &read, nullptr))
            break;
        if (read > 0)
            Gather(chunk, read);
    }
    std::free(chunk);
    if (HWND frame = FrameWindow)
        PostMessageW(frame, MSG_OUTPUT_CLOSED, start.run, 0);
    return 0;
}

} // namespace

void PrepareOutputReader() {
    if (GatherReady)
        return;
    InitializeCriticalSection(&GatherLock);
    GatherRoom = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    GatherReady = true;
}

void WakeOnOutput(HWND window, UINT message) {
    WakeMessage = message;
    WakeWindow = window;
    WakePosted = false;
}

void NoteOutputWakeHandled() {
    WakePosted = false;
}

HANDLE StartOutputReader(HANDLE pipe) {
    auto* start = static_cast<ReaderStart*>(std::malloc(sizeof(ReaderStart)));
    if (!start)
        return nullptr;
    unsigned run = NewestReader + 1;
    start->pipe = pipe;
    start->run = run;
    // Counted before the thread runs: its notice is then never older than the number.
    NewestReader = run;
    HANDLE thread = CreateThread(nullptr, 0, OutputReaderThread, start, 0, nullptr);
    if (!thread)
        std::free(start);
    return thread;
}

unsigned ReaderRunNumber() {
    return NewestReader;
}

void AwaitOutputReader(HANDLE reader, DWORD milliseconds) {
    if (!reader)
        return;
    WaitForSingleObject(reader, milliseconds);
    CloseHandle(reader);
}

size_t GatheredOutputBytes() {
    if (!GatherReady)
        return 0;
    EnterCriticalSection(&GatherLock);
    size_t bytes = Gathered.size();
    LeaveCriticalSection(&GatherLock);
    return bytes;
}

int TakeInterpreterOutput(OutputTake* take) {
    // Before the output that a wake line may bring.
    take->wakeLines = WakeLinesSent();
    take->bytes.clear();
    if (!GatherReady)
        return 0;
    EnterCriticalSection(&GatherLock);
    take->bytes.swap(Gathered);
    LeaveCriticalSection(&GatherLock);
    SetEvent(GatherRoom);
    // The pump's in-place work never reaches past its NUL; at most INT_MAX is ever gathered.
    int length = static_cast<int>(take->bytes.size());
    NoteStartupOutput(take->bytes.data(), length);
    return length;
}
