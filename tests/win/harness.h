// Shared helpers of the Windows tests: paths handed in by the build, the registry value
// that names the interpreter, child processes, and finding, reading and answering windows
// (message boxes, common dialogs, Kestrune's console) the way a user would see them, the
// clipboard's text, and the stand-in's flood.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A Unix path as a Windows path on Wine's drive Z: (a Windows path stays as it is).
std::string WindowsPath(std::string path);
// The paths the build compiles in; the environment variable of the same name (KESTRUNE_EXE,
// KESTRUNE_OCAML, KESTRUNE_STANDIN), when set, overrides each at run time.
std::string KestruneExe(); // the program under test
std::string OcamlExe();    // the real Windows toplevel, in DIR\bin\ocaml.exe
std::string StandinExe();  // the scripted stand-in interpreter
// What the stand-in's "flood SIZE TAG" writes: numbered lines "TAGnnnnnn abc...xyz" CR LF from
// 1 on, cut at `size` bytes.
std::string StandinFlood(size_t size, const std::string& tag = "");
// The real toplevel's version (KESTRUNE_OCAML_VERSION, else the build's, else 4.13.1), and its
// banner up to the first prompt as the console shows it (without the leading blanks 4.13 writes).
std::string OcamlVersion();
std::string OcamlBanner();
bool FileExists(const char* path);
std::string TempDir(); // a fresh folder for this test's files
bool WriteTextFile(const std::string& path, const std::string& bytes);
std::string ReadTextFile(const std::string& path);

// The value "InterpreterPath" under root\Software\Objective Caml.
void ClearInterpreterPaths(); // both HKCU and HKLM
void SetInterpreterPath(HKEY root, const std::string& path);
bool GetInterpreterPath(HKEY root, std::string* path);

// A child process; ended at destruction, with every process it started, if it still runs.
struct Child {
    PROCESS_INFORMATION info = {};
    HANDLE job = nullptr;
    ~Child();
    DWORD Id() const {
        return info.dwProcessId;
    }
};
// Starts `exe` with no arguments beyond `arguments`; environment additions as NAME=VALUE.
bool StartChild(Child* child, const std::string& exe, const std::string& arguments = "",
                const std::vector<std::string>& environment = {});
// The exit code, or STILL_ACTIVE when it did not end in time.
DWORD WaitForExit(Child* child, DWORD milliseconds);

// The ids of the running processes whose file name is `exeName` (such as "ocaml.exe").
std::vector<DWORD> ProcessesNamed(const char* exeName);

// Polls `condition` every 20 ms; true as soon as it holds, false after `milliseconds`.
bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds);

// A visible top-level window of process `pid` (or of any process for 0) with the class and,
// when given, the caption; null when none appears in time.
HWND WaitForWindow(DWORD pid, const char* className, const char* caption, DWORD milliseconds);
// The same for the windows of one thread of this process.
HWND WaitForThreadWindow(DWORD threadId, const char* className, DWORD milliseconds);

std::string WindowText(HWND window);
// The text of a message box: its static control with text.
std::string MessageBoxText(HWND box);
// The clipboard then holds `text` as CF_TEXT, as another program's copy would leave it; false
// when it could not be opened or would not take the text.
bool PutTextOnClipboard(const std::string& text);
// The clipboard's CF_TEXT, or "" when it holds none or cannot be opened.
std::string ClipboardText();
// Presses a button of a dialog or message box (IDOK, IDYES, ...).
void PressButton(HWND dialog, int id);

// Kestrune's console in process `pid`: its edit control, or null.
HWND FindConsoleEdit(DWORD pid);
std::string ConsoleText(HWND edit);
// True when `text` ends with the interpreter's prompt "# ".
bool EndsWithPromptMark(const std::string& text);
// Waits until the console's text ends with the prompt.
bool WaitForConsolePrompt(HWND edit, DWORD milliseconds);
// Waits until the console's text holds `needle` (searching from `from`).
bool WaitForConsoleText(HWND edit, const std::string& needle, DWORD milliseconds, size_t from = 0);
