// The program's own windows and interpreter, run inside the test process: the program's own
// start-up (StartKestrune) with the interpreter given, a console of the test's own and no
// history file, so a test can drive the real frame,
// transcript and edit control with SendMessageA and watch them from the same thread.
// Each test runs in a process of its own (CTest starts one per test), so the program's
// process-wide state starts fresh every time.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Start-up with `interpreter` as InterpreterExe (and its derived LibraryDir); true when the
// console exists. Windows are shown on `visible` only (hidden windows take typing faster).
bool StartProgram(const std::string& interpreter, bool visible = false);
// The interpreter's script for the stand-in (KESTRUNE_STANDIN_SCRIPT), written to a file.
void UseStandinScript(const std::string& script);

// Dispatches this thread's messages (the poll timer included) for `milliseconds`.
void Pump(DWORD milliseconds);
// Dispatches the messages this thread has queued (and the timers already due), until none is
// left: what a key or a command posted has then been handled.
void PumpPending();
// Dispatches messages until `needle` stands in the console (from `from` on).
bool WaitForConsole(const std::string& needle, DWORD milliseconds = 30000, size_t from = 0);
// The same for an answer whose length follows the machine's speed (thousands of phrases, a
// long computation's output): waits for as long as the console keeps changing, and gives up
// only once it has stood still for `stall` milliseconds.
bool WaitForConsoleWhileChanging(const std::string& needle, size_t from, DWORD stall = 30000);
// Dispatches messages until the console ends with the prompt "# ", found after `from`.
bool WaitForPrompt(size_t from = 0, DWORD milliseconds = 30000);
// Waits until the console holds `needle` at or after `from` with a prompt on a later line
// (whatever stands after that prompt, as a failed phrase put back there).
bool WaitForPromptAfter(const std::string& needle, size_t from = 0, DWORD milliseconds = 30000);

// Dispatches messages until the editor window's file is read and its last save written.
bool WaitForEditorFile(HWND editor, DWORD milliseconds = 30000);
// Opens `path` (UTF-8) in an editor window and waits for its text to be whole; null as
// OpenEditorFile.
HWND OpenEditorFileWhole(const std::string& path);

HWND Console();
std::string ConsoleTextNow(); // UTF-8
// The console's text as the control holds it, in UTF-16 units (the positions of EM_GETSEL).
std::wstring ConsoleUnitsNow();
// Sends menu command `id` to the frame, as the menu does.
void Command(int id);
// The status bar's text.
std::string StatusText();
// Sets the caret (an empty selection) at character `index`.
void PlaceCaret(int index);
// The console's selection, as EM_GETSEL gives it.
void ConsoleSelection(DWORD* start, DWORD* end);
// The selected characters, as UTF-8.
std::string ConsoleSelectedText();
// Where the line of OutputEnd starts (at a prompt, the prompt's line), in UTF-16 units.
int PromptIndex();
// The lines of CurrentInput, as the editor last read them from the input area.
std::vector<std::string> InputLines();

// The whole session as Save writes it (kept text, then the console), read back.
std::string SavedSession();

// Sends the quit directive and waits for the interpreter to end.
void StopProgram();
