// Figures for the road of one phrase, printed rather than asserted: from the Enter of
// "1+2;;" to "- : int = 3" standing in the console, over 50 phrases, beside the time the
// same toplevel takes to answer the same phrase over a bare pipe, measured in the same run.
//
//   phrase_bench.exe
//
// Needs KESTRUNE_OCAML (the Windows ocaml.exe, Unix or Windows path).
#include "bench/bare_toplevel.h"
#include "bench/clock.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Phrases = 50;
const char Answer[] = "- : int = 3\r\n# ";

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %7.1f ms  worst %7.1f ms  (%zu phrases)\n", what,
                times[times.size() / 2], times.back(), times.size());
}

// The toplevel alone: its own pipes, no console, read as soon as bytes arrive.
std::vector<double> BarePipe(const std::string& exe) {
    std::vector<double> times;
    BareToplevel toplevel;
    if (!StartBare(&toplevel, exe))
        return times;
    ReadBareUntil(&toplevel, "# ");
    for (int i = 0; i < Phrases; ++i)
        times.push_back(TimeBarePhrase(&toplevel, "1+2;;\n", Answer));
    StopBare(&toplevel);
    return times;
}

// Through the console: Enter goes through the input editor, the answer through the pump.
std::vector<double> ThroughConsole(const std::string& exe) {
    std::vector<double> times;
    if (!StartProgram(exe) || !WaitForPrompt())
        return times;
    HWND edit = Console();
    for (int i = 0; i < Phrases; ++i) {
        for (char c : std::string("1+2;;"))
            SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
        size_t before = ConsoleTextNow().size();
        double start = Milliseconds();
        SendMessageA(edit, WM_CHAR, '\r', 1);
        // The program's own loop: wait for messages, dispatch them, look at the console.
        for (;;) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            if (ConsoleTextNow().find(Answer, before) != std::string::npos)
                break;
        }
        times.push_back(Milliseconds() - start);
    }
    StopProgram();
    return times;
}

} // namespace

int main() {
    std::string exe = OcamlExe();
    if (exe.empty()) {
        std::fprintf(stderr, "KESTRUNE_OCAML names no interpreter\n");
        return 2;
    }
    std::vector<double> bare = BarePipe(exe);
    std::vector<double> console = ThroughConsole(exe);
    if (bare.empty() || console.empty()) {
        std::fprintf(stderr, "the interpreter did not start\n");
        return 1;
    }
    Report("bare pipe, no console:", bare);
    Report("Enter to answer in the console:", console);
    return 0;
}
