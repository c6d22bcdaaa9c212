// Figures for Run file, printed rather than asserted: a 2,000-line file loaded by the same
// toplevel as a #use typed in the console and as Run file from its editor window (which saves
// it, changes the folder and then uses it), from the command to the answer of its last line,
// ten of each taken in turn.
//
//   run_file_bench.exe
//
// Needs KESTRUNE_OCAML (the Windows ocaml.exe, Unix or Windows path).
#include "bench/clock.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "editor/editor.h"
#include "ground/app_window.h"
#include "input/input_editor.h"
#include "res/resource.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Lines = 2000;
constexpr int Rounds = 10;

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %7.1f ms  worst %7.1f ms  (%zu runs)\n", what,
                times[times.size() / 2], times.back(), times.size());
}

// From `start` to the last line's answer and the prompt after it, dispatching as the
// program's loop does.
double TimeUntilAnswered(const std::function<void()>& start, const std::string& answer) {
    size_t before = ConsoleTextNow().size();
    double began = Milliseconds();
    start();
    for (;;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (ConsoleTextNow().find(answer, before) != std::string::npos)
            break;
    }
    return Milliseconds() - began;
}

} // namespace

int main() {
    std::string exe = OcamlExe();
    if (exe.empty()) {
        std::fprintf(stderr, "KESTRUNE_OCAML names no interpreter\n");
        return 2;
    }
    std::string file = TempDir() + "\\long.ml";
    std::string text;
    for (int i = 0; i < Lines; ++i)
        text += "let v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    if (!WriteTextFile(file, text) || !StartProgram(exe) || !WaitForPrompt()) {
        std::fprintf(stderr, "the interpreter did not start\n");
        return 1;
    }
    HWND editor = OpenEditorFileWhole(file);
    if (!editor) {
        std::fprintf(stderr, "the file did not open\n");
        return 1;
    }
    std::string slashed = file;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::string use = "#use \"" + slashed + "\";;";
    std::string answer =
        "val v" + std::to_string(Lines - 1) + " : int = " + std::to_string(Lines - 1) + "\r\n# ";
    std::vector<double> typed;
    std::vector<double> run;
    for (int i = 0; i < Rounds; ++i) {
        typed.push_back(TimeUntilAnswered([&] { SubmitText(use.c_str()); }, answer));
        SendMessageW(GetParent(editor), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(editor), 0);
        // F5 is pressed in a window the user sees: its repaint is not the run's.
        RedrawWindow(FrameWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        run.push_back(TimeUntilAnswered([] { Command(IDM_RUNFILE); }, answer));
    }
    StopProgram();
    Report("#use typed in the console:", typed);
    Report("Run file from its window:", run);
    // Each Run file less the #use typed just before it: the machine's load, which drifts,
    // weighs on both alike.
    std::vector<double> more;
    for (size_t i = 0; i < run.size(); ++i)
        more.push_back(run[i] - typed[i]);
    Report("Run file less its #use typed:", more);
    return 0;
}
