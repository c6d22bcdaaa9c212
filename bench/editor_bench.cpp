// Figures for the editor windows, printed rather than asserted, each beside a plain Scintilla
// control of the same size holding the same text, measured in the same run: the time from
// opening a 5 MB .ml file to its window painted with the part in view coloured, and the cost
// of a character typed at the end of that file (key down, character, key up, as the keyboard
// sends them, the window painted after each).
//
//   editor_bench.exe
//
// Needs KESTRUNE_OCAML (the Windows ocaml.exe, Unix or Windows path).
#include "bench/clock.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "appearance/style_palette.h"
#include "editor/editor.h"
#include "ground/app_window.h"
#include "ground/code_view.h"

#include <Scintilla.h>

#include <cstdio>
#include <string>

namespace {

constexpr int TypedChars = 400;
const char Typed[] = "let abc = 12 + x * (f y) ";

// About 5 MB of definitions, as a long course file has them.
std::string LongSource() {
    std::string text;
    for (int i = 0; text.size() < 5 * 1024 * 1024; ++i)
        text += "(* step " + std::to_string(i) + " *)\nlet step" + std::to_string(i) +
                " x = match x with\n  | [] -> \"none\"\n  | h :: _ -> string_of_int (h + " +
                std::to_string(i) + ")\n\n";
    return text;
}

double TypeAtEnd(HWND view) {
    SendMessageW(view, SCI_DOCUMENTEND, 0, 0);
    double start = Seconds();
    for (int i = 0; i < TypedChars; ++i) {
        char c = i % 60 == 59 ? '\r' : Typed[i % (sizeof Typed - 1)];
        WPARAM key = c == '\r' ? VK_RETURN : static_cast<WPARAM>(VkKeyScanA(c) & 0xFF);
        SendMessageW(view, WM_KEYDOWN, key, 1);
        SendMessageW(view, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
        SendMessageW(view, WM_KEYUP, key, 0xC0000001);
        UpdateWindow(view);
    }
    return (Seconds() - start) * 1000.0 / TypedChars;
}

} // namespace

int main() {
    if (!StartProgram(OcamlExe(), true) || !WaitForPrompt()) {
        std::printf("the program did not start\n");
        return 1;
    }
    std::string text = LongSource();
    std::string path = TempDir() + "\\long.ml";
    WriteTextFile(path, text);

    // The reference: a plain control on its own top-level window of the editor's size.
    double plainStart = Seconds();
    HWND plain = CreateWindowExW(0, L"Scintilla", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 800, 600, nullptr, nullptr, AppInstance, nullptr);
    SendMessageW(plain, SCI_SETCODEPAGE, SC_CP_UTF8, 0);
    SendMessageW(plain, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    UpdateWindow(plain);
    double plainOpen = (Seconds() - plainStart) * 1000.0;
    double plainTyping = TypeAtEnd(plain);
    DestroyWindow(plain);

    double start = Seconds();
    HWND editor = OpenEditorFileWhole(path);
    HWND view = EditorControl(editor);
    UpdateWindow(view);
    double open = (Seconds() - start) * 1000.0;
    bool coloured = CodeViewStyleAt(view, CodeViewLineIndex(view, 1)) ==
                        static_cast<int>(ConsoleStyle::Keyword) &&
                    CodeViewStyleAt(view, 0) == static_cast<int>(ConsoleStyle::Comment);
    double typing = TypeAtEnd(view);

    std::printf("| figure | editor window | plain Scintilla, same run | goal |\n");
    std::printf("| --- | --- | --- | --- |\n");
    std::printf("| open %.1f MB .ml, painted%s, ms | %.0f | %.0f | <= 1000 |\n",
                static_cast<double>(text.size()) / (1024 * 1024),
                coloured ? " and coloured in view" : " (NOT coloured)", open, plainOpen);
    std::printf("| typing at its end, ms a character | %.2f | %.2f | <= 2 |\n", typing,
                plainTyping);
    StopProgram();
    return 0;
}
