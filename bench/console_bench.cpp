// Figures for the console, printed rather than asserted: how fast the stand-in's 10 MB flood
// moves through the poll into the real edit control, and what one 32767-byte EM_REPLACESEL
// (the pump's one insertion per poll) costs as the transcript grows.
//
//   console_bench.exe [--visible] [--flood-only | --insert-only]
//
// Needs KESTRUNE_STANDIN (the stand-in's Unix or Windows path), as the Windows tests do.
#include "bench/clock.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "console/transcript.h"
#include "interp/interp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr long FloodBytes = 10L * 1024 * 1024;
constexpr int ChunkBytes = 32767;

// Counts what the pump takes and how long the control spends inserting it.
WNDPROC Underneath;
size_t BytesTaken;
int Polls;
double InsertSeconds;
double FirstChunkAt;
double LastChunkAt;

LRESULT CALLBACK TimeInsertions(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    const char* taken = TakenOutput.data();
    if (message != EM_REPLACESEL || text < taken || text > taken + TakenOutput.size())
        return CallWindowProcA(Underneath, edit, message, wParam, lParam);
    double start = Seconds();
    LRESULT result = CallWindowProcA(Underneath, edit, message, wParam, lParam);
    double end = Seconds();
    if (Polls++ == 0)
        FirstChunkAt = start;
    LastChunkAt = end;
    InsertSeconds += end - start;
    BytesTaken += std::strlen(text);
    return result;
}

// The program's own loop shape: wait for messages, dispatch them all.
void RunLoopUntil(size_t bytes, double limitSeconds) {
    double start = Seconds();
    while (BytesTaken < bytes && Seconds() - start < limitSeconds) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

int BenchFlood(bool visible) {
    UseStandinScript("expect go\nflood " + std::to_string(FloodBytes) + "\nout \\r\\n# \n");
    if (!StartProgram(StandinExe(), visible)) {
        std::printf("flood: the program did not start\n");
        return 1;
    }
    Underneath = reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(SetWindowLongA(
        Console(), GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(TimeInsertions)))));
    SendToInterpreter("go\n");
    const size_t total = static_cast<size_t>(FloodBytes) + 4;
    RunLoopUntil(total, 600);
    double span = LastChunkAt - FirstChunkAt;
    std::printf("flood: %zu of %zu bytes in %d polls, %.1f s from first to last chunk\n",
                BytesTaken, total, Polls, span);
    if (span > 0)
        std::printf("flood: %.0f bytes/s (%.1f KB/s); %.1f bytes per poll; the control spent "
                    "%.2f s (%.1f%%) inserting, %.2f ms per chunk\n",
                    BytesTaken / span, BytesTaken / span / 1024, double(BytesTaken) / Polls,
                    InsertSeconds, 100 * InsertSeconds / span, 1000 * InsertSeconds / Polls);
    std::printf("flood: console holds %d characters in %d lines\n",
                static_cast<int>(SendMessageA(Console(), WM_GETTEXTLENGTH, 0, 0)),
                static_cast<int>(SendMessageA(Console(), EM_GETLINECOUNT, 0, 0)));
    SetWindowLongA(Console(), GWL_WNDPROC,
                   static_cast<LONG>(reinterpret_cast<LONG_PTR>(Underneath)));
    StopProgram();
    return BytesTaken == total ? 0 : 1;
}

// One EM_REPLACESEL of a chunk at the end of a console already holding `megabytes`.
void BenchInsertAt(int megabytes, const std::string& chunk) {
    std::string text = StandinFlood(static_cast<size_t>(megabytes) * 1024 * 1024);
    HWND edit = Console();
    double start = Seconds();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    double filled = Seconds() - start;
    int length = static_cast<int>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
    if (length != static_cast<int>(text.size())) {
        std::printf("insert at %2d MB: the console took %d of %zu characters\n", megabytes, length,
                    text.size());
        return;
    }
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        int end = static_cast<int>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
        SendMessageA(edit, EM_SETSEL, end, end);
        double t = Seconds();
        SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(chunk.c_str()));
        times.push_back(Seconds() - t);
    }
    std::sort(times.begin(), times.end());
    std::printf("insert at %2d MB: EM_REPLACESEL of %d bytes: median %.2f ms, min %.2f ms, "
                "max %.2f ms (5 runs); filling by WM_SETTEXT took %.2f s\n",
                megabytes, ChunkBytes, 1000 * times[2], 1000 * times[0], 1000 * times[4], filled);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
}

int BenchInsert(bool visible) {
    UseStandinScript("");
    if (!StartProgram(StandinExe(), visible)) {
        std::printf("insert: the program did not start\n");
        return 1;
    }
    std::string chunk = StandinFlood(ChunkBytes);
    for (int megabytes : {1, 10, 50})
        BenchInsertAt(megabytes, chunk);
    StopProgram();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool visible = false;
    bool flood = true;
    bool insert = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--visible") == 0)
            visible = true;
        else if (std::strcmp(argv[i], "--flood-only") == 0)
            insert = false;
        else if (std::strcmp(argv[i], "--insert-only") == 0)
            flood = false;
    }
    std::printf("console bench, windows %s\n", visible ? "shown" : "hidden");
    std::fflush(stdout);
    int status = 0;
    // Each part starts the program afresh: its windows and state are process-wide, so the
    // insert figures run in a child copy of this program.
    if (flood) {
        status |= BenchFlood(visible);
        std::fflush(stdout);
    }
    if (insert && flood) {
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, sizeof self);
        Child child;
        std::string arguments = std::string(visible ? "--visible " : "") + "--insert-only";
        if (!StartChild(&child, self, arguments))
            return 1;
        DWORD code = WaitForExit(&child, INFINITE);
        status |= code != 0;
    } else if (insert) {
        status |= BenchInsert(visible);
    }
    return status;
}
