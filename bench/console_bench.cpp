// Figures for the console, printed rather than asserted: what one 32767-byte EM_REPLACESEL
// costs as the transcript grows. (Floods are timed by session_bench and visible_bench: the
// console now sends most of a flood to the kept text, not the control.)
//
//   console_bench.exe [--visible]
//
// Needs KESTRUNE_STANDIN (the stand-in's Unix or Windows path), as the Windows tests do.
#include "bench/clock.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int ChunkBytes = 32767;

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
    for (int megabytes : {1, 10, 30})
        BenchInsertAt(megabytes, chunk);
    StopProgram();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool visible = argc > 1 && std::strcmp(argv[1], "--visible") == 0;
    std::printf("console bench, windows %s\n", visible ? "shown" : "hidden");
    std::fflush(stdout);
    return BenchInsert(visible);
}
