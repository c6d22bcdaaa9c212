// Figures for typing and pasting into the console, printed rather than asserted, each beside
// a plain EDIT control of the same styles and font holding the same text, measured in the
// same run: characters per second typed (key down, character, key up, as the keyboard sends
// them; a Ctrl+Enter line break every 60 characters), with a short transcript and with 2 MB
// of output above the input, and the time of a 100 KB paste of 3,000 lines; and the time from
// Tab to the completion list shown (the first Tab, which starts the assistant toplevel, then a
// warm assistant asked about a module not yet asked about, then one already answered). Typing is
// also timed on the console's own control with the input editor taken out, which leaves the
// editor's own cost as the difference.
//
//   input_bench.exe [--visible]
//
// Needs KESTRUNE_OCAML (the Windows ocaml.exe, Unix or Windows path). With --visible both
// windows are shown and repainted after every key, so drawing is counted too.
#include "bench/clock.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "appearance/appearance.h"
#include "console/transcript.h"
#include "console/transcript_commands.h"
#include "ground/code_view.h"
#include "input/completion_ui.h"
#include "input/input_editor.h"
#include "input/paste.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fewer when shown: every key is then painted, which costs milliseconds under Wine.
int TypedChars = 3000;
int Rounds = 5;
const char Typed[] = "let abc = 12 + x * (f y) ";

bool Visible;

int Length(HWND edit) {
    return static_cast<int>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
}

// The keys of `count` characters, as the message loop would hand them to the control.
double TypeInto(HWND edit, int count) {
    double start = Seconds();
    for (int i = 0; i < count; ++i) {
        char c = i % 60 == 59 ? '\n' : Typed[i % (sizeof Typed - 1)];
        WPARAM key = static_cast<WPARAM>(VkKeyScanA(c) & 0xFF);
        SendMessageA(edit, WM_KEYDOWN, key, 1);
        SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
        SendMessageA(edit, WM_KEYUP, key, 0xC0000001);
        if (Visible)
            UpdateWindow(edit);
    }
    return Seconds() - start;
}

// Removes everything after `from`, so every round types onto the same text.
void ClearFrom(HWND edit, int from) {
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(from), Length(edit));
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

HWND CreatePlainEdit(const std::string& text) {
    RECT area;
    GetWindowRect(Console(), &area);
    HWND edit = CreateWindowExA(0, "EDIT", "plain EDIT",
                                WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL |
                                    ES_AUTOVSCROLL | ES_MULTILINE,
                                area.left, area.top, area.right - area.left, area.bottom - area.top,
                                nullptr, nullptr, nullptr, nullptr);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(ConsoleFont), 0);
    SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (Visible)
        ShowWindow(edit, SW_SHOW);
    return edit;
}

double TypeRound(HWND edit, int start) {
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(start), start);
    double seconds = TypeInto(edit, TypedChars);
    ClearFrom(edit, start);
    return seconds;
}

void PrintRate(const char* what, double seconds) {
    std::printf("  %-28s %8.0f chars/s  %7.1f us/char\n", what, TypedChars / seconds,
                1e6 * seconds / TypedChars);
}

// Typing rounds into the three controls, interleaved; each round starts from the same text.
void BenchTyping(const char* what, HWND plain) {
    HWND console = Console();
    int consoleStart = Length(console);
    int plainStart = Length(plain);
    LONG editor = GetWindowLongA(console, GWL_WNDPROC);
    std::vector<double> withEditor, withoutEditor, bare;
    for (int round = 0; round < Rounds; ++round) {
        withEditor.push_back(TypeRound(console, consoleStart));
        SetWindowLongA(console, GWL_WNDPROC,
                       static_cast<LONG>(reinterpret_cast<LONG_PTR>(PreviousEditProc)));
        withoutEditor.push_back(TypeRound(console, consoleStart));
        SetWindowLongA(console, GWL_WNDPROC, editor);
        bare.push_back(TypeRound(plain, plainStart));
    }
    std::printf("typing %d characters, %s (median of %d)\n", TypedChars, what, Rounds);
    PrintRate("console", Median(withEditor));
    PrintRate("console without the editor", Median(withoutEditor));
    PrintRate("plain EDIT", Median(bare));
    std::printf("  console / plain EDIT: %.2f   editor's own cost: %.1f us/char\n",
                Median(withEditor) / Median(bare),
                1e6 * (Median(withEditor) - Median(withoutEditor)) / TypedChars);
    std::fflush(stdout);
}

void BenchPaste(HWND plain) {
    std::string text;
    for (int i = 0; text.size() < 100000; ++i)
        text += "let v" + std::to_string(i) + " = " + std::to_string(i) + " (* pasted *);;\r\n";
    PutTextOnClipboard(text);
    int consoleStart = Length(Console());
    int plainStart = Length(plain);
    std::vector<double> console;
    std::vector<double> bare;
    for (int round = 0; round < Rounds; ++round) {
        SendMessageA(Console(), EM_SETSEL, consoleStart, consoleStart);
        double start = Seconds();
        PasteClipboard();
        if (Visible)
            UpdateWindow(Console());
        console.push_back(Seconds() - start);
        ClearFrom(Console(), consoleStart);
        SendMessageA(plain, EM_SETSEL, plainStart, plainStart);
        start = Seconds();
        SendMessageA(plain, WM_PASTE, 0, 0);
        if (Visible)
            UpdateWindow(plain);
        bare.push_back(Seconds() - start);
        ClearFrom(plain, plainStart);
    }
    std::printf("paste of %zu bytes (%zu lines): console %7.1f ms   plain EDIT %7.1f ms\n",
                text.size(), static_cast<size_t>(std::count(text.begin(), text.end(), '\n')),
                1000 * Median(console), 1000 * Median(bare));
    std::fflush(stdout);
}

// Milliseconds from Tab after `text` to the list shown; the list is then dismissed and the
// input cleared. -1 when no list came.
double TabToList(const std::string& text) {
    HWND edit = Console();
    int from = Length(edit);
    TypeText(text);
    double start = Seconds();
    SendMessageA(edit, WM_KEYDOWN, VK_TAB, 1);
    SendMessageA(edit, WM_CHAR, '\t', 1);
    // The assistant answers on its own thread: its answer comes as a message.
    while (NameQuestionWaits() && Seconds() - start < 20) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(1);
    }
    double elapsed = CompletionListShown() ? (Seconds() - start) * 1000 : -1;
    SendMessageA(edit, WM_KEYUP, VK_TAB, 0xC0000001);
    PressKey(VK_ESCAPE);
    CodeViewSetSelection(edit, from, Length(edit));
    CodeViewReplaceSelection(edit, "", false);
    return elapsed;
}

void BenchCompletion() {
    double cold = TabToList("List.ma");
    const char* const modules[] = {"String.c", "Bytes.c", "Array.m", "Hashtbl.f", "Buffer.a",
                                   "Seq.f",    "Char.c",  "Float.c", "Int64.s",   "Printf.k"};
    std::vector<double> fresh;
    std::vector<double> cached;
    int missed = cold < 0;
    for (const char* text : modules) {
        double elapsed = TabToList(text);
        missed += elapsed < 0;
        if (elapsed >= 0)
            fresh.push_back(elapsed);
    }
    for (int i = 0; i < 10; ++i) {
        double elapsed = TabToList("List.ma");
        missed += elapsed < 0;
        if (elapsed >= 0)
            cached.push_back(elapsed);
    }
    if (fresh.empty() || cached.empty()) {
        std::printf("Tab to the completion list: no list came\n");
        return;
    }
    std::printf("Tab to the completion list: first (starts the assistant) %.1f ms; warm, new "
                "module %.1f ms median (worst %.1f); warm, answered before %.1f ms median; "
                "%d Tabs without a list\n",
                cold, Median(fresh), *std::max_element(fresh.begin(), fresh.end()), Median(cached),
                missed);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        Visible = Visible || std::strcmp(argv[i], "--visible") == 0;
    if (Visible) {
        TypedChars = 300;
        Rounds = 3;
    }
    if (!StartProgram(OcamlExe(), Visible) || !WaitForPrompt()) {
        std::printf("input: the program did not start\n");
        return 1;
    }
    BenchCompletion();
    HWND plain = CreatePlainEdit(ConsoleTextNow());
    BenchTyping("short transcript", plain);
    BenchPaste(plain);

    // 2 MB of output above the prompt, in both.
    std::string output;
    for (int line = 0; output.size() < 2 * 1024 * 1024; ++line)
        output += "val line" + std::to_string(line) + " : string = \"abcdefghijklmnop\"\r\n";
    output += "# ";
    AppendToTranscript(output.c_str());
    OutputEnd = Length(Console());
    SendMessageA(plain, EM_SETSEL, Length(plain), Length(plain));
    SendMessageA(plain, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(output.c_str()));
    BenchTyping("2 MB above the input", plain);
    BenchPaste(plain);

    DestroyWindow(plain);
    StopProgram();
    return 0;
}
