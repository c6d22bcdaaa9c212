// Figures for the console, printed rather than asserted: what one 32767-byte insertion costs
// as the transcript grows. (Floods are timed by session_bench and visible_bench: the
// console now sends most of a flood to the kept text, not the control.)
//
//   console_bench.exe [--visible]
//
// Needs KESTRUNE_STANDIN (the stand-in's Unix or Windows path), as the Windows tests do.
#include "bench/clock.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "ground/code_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int ChunkBytes = 32767;

// One insertion of a chunk at the end of a console already holding `megabytes`, made as the
// pump makes its own (the caret there, then CodeViewReplaceSelection).
void BenchInsertAt(int megabytes, const std::string& chunk) {
    std::string text = StandinFlood(static_cast<size_t>(megabytes) * 1024 * 1024);
    HWND edit = Console();
    double start = Seconds();
    CodeViewSetSelection(edit, 0, CodeViewTextLength(edit));
    CodeViewReplaceSelection(edit, text.c_str(), static_cast<int>(text.size()), false);
    double filled = Seconds() - start;
    int length = CodeViewTextLength(edit);
    if (length != static_cast<int>(text.size())) {
        std::printf("insert at %2d MB: the console took %d of %zu bytes\n", megabytes, length,
                    text.size());
        return;
    }
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        int end = CodeViewTextLength(edit);
        CodeViewSetSelection(edit, end, end);
        double t = Seconds();
        CodeViewReplaceSelection(edit, chunk.c_str(), static_cast<int>(chunk.size()), false);
        times.push_back(Seconds() - t);
    }
    std::sort(times.begin(), times.end());
    std::printf("insert at %2d MB: an insertion of %d bytes: median %.2f ms, min %.2f ms, "
                "max %.2f ms (5 runs); filling it took %.2f s\n",
                megabytes, ChunkBytes, 1000 * times[2], 1000 * times[0], 1000 * times[4], filled);
    CodeViewSetSelection(edit, 0, CodeViewTextLength(edit));
    CodeViewReplaceSelection(edit, "", false);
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
