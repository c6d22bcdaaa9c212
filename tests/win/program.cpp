// The in-process program of the Windows tests; see program.h.
#include "tests/win/program.h"

#include "tests/win/harness.h"

#include "appearance/appearance.h"
#include "editor/editor.h"
#include "console/transcript.h"
#include "console/transcript_commands.h"
#include "input/input_editor.h"
#include "input/phrase.h"
#include "assistant/assistant.h"
#include "interp/interp.h"
#include "ground/app_window.h"
#include "ground/status_bar.h"
#include "shell/startup.h"

namespace {

// A console of its own that the toplevel shares, hidden, as the program's: the one the test
// runner inherits may have no window, and Wine raises no console event there.
void ReplaceInheritedConsole() {
    // A process can be attached to only one console, so AllocConsole would fail without this.
    FreeConsole();
    AllocConsole();
    if (HWND console = GetConsoleWindow())
        ShowWindow(console, SW_HIDE);
}

} // namespace

// The two console variables are reset before the start-up, since the interpreter's first output
// may come as soon as it runs. The steps keep only a pointer to the interpreter's path, which
// lives as long as the caller's string.
bool StartProgram(const std::string& interpreter, bool visible) {
    OutputEnd = 0;
    PromptShown = false;
    StartupSteps steps = {ReplaceInheritedConsole, visible, interpreter.c_str(), false};
    return StartKestrune(GetModuleHandleA(nullptr), steps) && GetTranscriptEdit() != nullptr;
}

// The variable is set in this process, and a child gets its environment when it is created, so
// call this before the interpreter is started.
void UseStandinScript(const std::string& script) {
    std::string path = TempDir() + "\\script.txt";
    WriteTextFile(path, script);
    SetEnvironmentVariableA("KESTRUNE_STANDIN_SCRIPT", path.c_str());
}

void Pump(DWORD milliseconds) {
    // The condition never holds, so WaitFor dispatches messages for the whole time.
    WaitFor([] { return false; }, milliseconds);
}

void PumpPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Each call saves into a folder from TempDir and reads the bytes back unchanged. If nothing was
// written the result is "".
std::string SavedSession() {
    std::string target = TempDir() + "\\session.txt";
    SaveTranscript(target.c_str());
    return ReadTextFile(target);
}

HWND Console() {
    return GetTranscriptEdit();
}

std::string ConsoleTextNow() {
    return WindowText(Console());
}

std::wstring ConsoleUnitsNow() {
    return WideWindowText(Console());
}

bool WaitForConsole(const std::string& needle, DWORD milliseconds, size_t from) {
    return WaitFor([&] { return ConsoleTextNow().find(needle, from) != std::string::npos; },
                   milliseconds);
}

bool WaitForConsoleWhileChanging(const std::string& needle, size_t from, DWORD stall) {
    std::string seen = ConsoleTextNow();
    DWORD changed = GetTickCount();
    return WaitFor(
               [&] {
                   std::string text = ConsoleTextNow();
                   if (text != seen) {
                       seen.swap(text);
                       changed = GetTickCount();
                   }
                   return seen.find(needle, from) != std::string::npos ||
                          GetTickCount() - changed > stall;
               },
               INFINITE) &&
           seen.find(needle, from) != std::string::npos;
}

bool WaitForPromptAfter(const std::string& needle, size_t from, DWORD milliseconds) {
    return WaitFor(
        [&] {
            std::string text = ConsoleTextNow();
            size_t found = text.find(needle, from);
            // The prompt must follow a line break after the needle's start, so the "# " in front
            // of a typed phrase on the needle's own line does not count.
            return found != std::string::npos && text.find("\r\n# ", found) != std::string::npos;
        },
        milliseconds);
}

bool WaitForPrompt(size_t from, DWORD milliseconds) {
    return WaitFor(
        [&] {
            std::string text = ConsoleTextNow();
            // Given the text's size before a command as `from`, the extra 2 rules out the old
            // prompt: from 40, the text needs at least 42 bytes and a prompt at its end.
            return text.size() >= from + 2 && EndsWithPromptMark(text);
        },
        milliseconds);
}

void PlaceCaret(int index) {
    SendMessageA(Console(), EM_SETSEL, static_cast<WPARAM>(index), index);
}

void Command(int id) {
    // Sent, so the command has been carried out when this returns; one that opens a modal dialog
    // holds the caller until the dialog closes.
    SendMessageA(FrameWindow, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

std::string StatusText() {
    return WindowText(StatusBar);
}

void ConsoleSelection(DWORD* start, DWORD* end) {
    SendMessageA(Console(), EM_GETSEL, reinterpret_cast<WPARAM>(start),
                 reinterpret_cast<LPARAM>(end));
}

// The selection counts UTF-16 units, so the wide text is cut first and converted afterwards.
std::string ConsoleSelectedText() {
    DWORD start = 0;
    DWORD end = 0;
    ConsoleSelection(&start, &end);
    std::wstring units = ConsoleUnitsNow();
    // Gives a readable result instead of the exception substr would throw: selection 3-9 in a text
    // of 5 units yields "<selection 3-9 outside>".
    if (start > end || end > units.size())
        return "<selection " + std::to_string(start) + "-" + std::to_string(end) + " outside>";
    return Utf8FromWide(units.substr(start, end - start));
}

int PromptIndex() {
    return static_cast<int>(
        SendMessageA(Console(), EM_LINEINDEX, CodeViewLineFromChar(Console(), OutputEnd), 0));
}

std::vector<std::string> InputLines() {
    std::vector<std::string> lines;
    for (LineNode* node = CurrentInput ? CurrentInput->first : nullptr; node; node = node->next)
        lines.push_back(node->text ? node->text : "");
    return lines;
}

// The interpreter is asked to quit and given up to 10 seconds to end before the frame is
// destroyed. The \x1a is Ctrl-Z, the end of input for a Windows program reading in text mode. A
// frame the test has already closed is left alone.
void StopProgram() {
    SendToInterpreter("#quit;;\r\n\x1a");
    EndAssistant();
    AwaitInterpreterEnd(10000);
    if (FrameWindow && IsWindow(FrameWindow))
        DestroyWindow(FrameWindow);
}

bool WaitForEditorFile(HWND editor, DWORD milliseconds) {
    return WaitFor([&] { return !EditorLoading(editor) && !EditorSaving(editor); }, milliseconds);
}

HWND OpenEditorFileWhole(const std::string& path) {
    HWND editor = OpenEditorFile(WideFromUtf8(path).c_str());
    if (editor)
        WaitForEditorFile(editor);
    return editor;
}
