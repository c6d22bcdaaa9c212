// Figures for how the window answers while an editor window's file is read, saved and run,
// printed rather than asserted: a watcher thread sends the frame WM_NULL every 2 ms
// (SendMessageTimeout, as another program would; a thread of its own is asked the same way)
// and times each answer, while the window's thread runs the program's loop; worst and 99th
// percentile beside the same figures while idle, in the same run. Opening and saving a 5 MB and
// a 50 MB .ml file (one character typed at its top before the save), Ctrl+End in a 20 MB one
// until its end is coloured, and Run file (F5) of a 2,000-line file until its last answer.
//
//   editor_answer_bench.exe
//
// Needs KESTRUNE_OCAML (the Windows ocaml.exe, Unix or Windows path).
#include "bench/clock.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "editor/editor.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "res/resource.h"
#include "shell/frame.h"

#include <Scintilla.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> Sampling(false), Stopping(false);
std::mutex SamplesLock;
std::vector<double> Samples;

void Watch() {
    while (!Stopping) {
        if (Sampling) {
            double start = Milliseconds();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(FrameWindow, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
            double took = Milliseconds() - start;
            std::lock_guard<std::mutex> hold(SamplesLock);
            Samples.push_back(took);
        }
        Sleep(2);
    }
}

// The program's loop until `done` holds; the answers meanwhile, with the time it took.
void Measure(const char* what, const std::function<void()>& start,
             const std::function<bool()>& done) {
    {
        std::lock_guard<std::mutex> hold(SamplesLock);
        Samples.clear();
    }
    Sampling = true;
    double began = Milliseconds();
    start();
    while (!done()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    double took = Milliseconds() - began;
    Sampling = false;
    // The question asked last is answered, and counted, while the loop goes on a moment: one
    // that waited out a long hold of the window is its worst.
    double settle = Milliseconds() + 20;
    while (Milliseconds() < settle) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    std::vector<double> samples;
    {
        std::lock_guard<std::mutex> hold(SamplesLock);
        samples = Samples;
    }
    std::printf("| %s | %.0f | %zu | %.1f | %.1f | <= 50 |\n", what, took, samples.size(),
                Percentile(samples, 0.99), Percentile(samples, 1.0));
    std::fflush(stdout);
}

std::string Source(size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "(* step " + std::to_string(i) + " *)\nlet step" + std::to_string(i) +
                " x = match x with\n  | [] -> \"none\"\n  | h :: _ -> string_of_int (h + " +
                std::to_string(i) + ")\n\n";
    return text;
}

void OpenAndSave(const char* size, size_t bytes) {
    std::string path = TempDir() + "\\long" + size + ".ml";
    WriteTextFile(path, Source(bytes));
    HWND editor = nullptr;
    std::string open = std::string("open ") + size + " .ml";
    Measure(
        open.c_str(), [&] { editor = OpenEditorFile(WideFromUtf8(path).c_str()); },
        [&] { return !editor || !EditorLoading(editor); });
    if (!editor)
        return;
    HWND view = EditorControl(editor);
    CodeViewSetSelection(view, 0, 0);
    SendMessageW(view, WM_CHAR, ' ', 1);
    std::string save = std::string("save ") + size + " .ml";
    Measure(
        save.c_str(), [&] { SaveEditorFile(editor); }, [&] { return !EditorSaving(editor); });
    SendMessageW(MdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(editor), 0);
}

// Ctrl+End in a long file whose top only is coloured, until the end is coloured: what is above
// it is styled first.
void JumpToTheEnd(const char* size, size_t bytes) {
    std::string path = TempDir() + "\\end" + size + ".ml";
    WriteTextFile(path, Source(bytes));
    HWND editor = OpenEditorFileWhole(path);
    if (!editor)
        return;
    HWND view = EditorControl(editor);
    UpdateWindow(view);
    int last = CodeViewLineIndex(view, CodeViewLineCount(view) - 1);
    std::string what = std::string("Ctrl+End in ") + size + " .ml, until its end is coloured";
    Measure(
        what.c_str(), [&] { SendMessageW(view, SCI_DOCUMENTEND, 0, 0); },
        [&] { return SendMessageW(view, SCI_GETENDSTYLED, 0, 0) >= last; });
    SendMessageW(MdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(editor), 0);
}

} // namespace

int main() {
    std::string exe = OcamlExe();
    if (exe.empty()) {
        std::fprintf(stderr, "KESTRUNE_OCAML names no interpreter\n");
        return 2;
    }
    if (!StartProgram(exe, true) || !WaitForPrompt()) {
        std::fprintf(stderr, "the interpreter did not start\n");
        return 1;
    }
    std::thread watcher(Watch);
    std::printf("| the window's answer to WM_NULL while | took, ms | answers | p99, ms | worst, "
                "ms | goal, ms |\n| --- | --- | --- | --- | --- | --- |\n");
    double idleEnd = 0;
    Measure(
        "idle, 1 s", [&] { idleEnd = Milliseconds() + 1000; },
        [&] { return Milliseconds() > idleEnd; });
    OpenAndSave("5 MB", 5u << 20);
    OpenAndSave("50 MB", 50u << 20);
    JumpToTheEnd("20 MB", 20u << 20);

    std::string file = TempDir() + "\\run.ml";
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "let v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    WriteTextFile(file, text);
    HWND editor = OpenEditorFileWhole(file);
    size_t before = ConsoleTextNow().size();
    Measure(
        "Run file (F5), 2,000 lines", [&] { Command(IDM_RUNFILE); },
        [&] {
            return ConsoleTextNow().find("val v1999 : int = 1999\r\n# ", before) !=
                   std::string::npos;
        });
    Measure(
        "idle again, 1 s", [&] { idleEnd = Milliseconds() + 1000; },
        [&] { return Milliseconds() > idleEnd; });
    (void)editor;
    Stopping = true;
    watcher.join();
    StopProgram();
    return 0;
}
