// Shared helpers of the Windows tests: paths handed in by the build, the registry value
// that names the interpreter, child processes, and finding, reading and answering windows
// (message boxes, common dialogs, Kestrune's console) the way a user would see them, the
// clipboard's text, and the stand-in's flood.
// Text is UTF-8 throughout, as in the program: window texts are read with the wide calls,
// paths and command lines go through the wide API. The conversions here are Windows' own
// (CP_UTF8, code page 1252), not the program's, so that a test checks the program's rules
// against an independent reading.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// UTF-8 as UTF-16 and back by Windows' conversion.
std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);
// Each byte of `bytes` as the character Windows-1252 gives it (the five bytes it leaves
// unassigned as the C1 controls of the same value), in UTF-8: how output that is not UTF-8
// is shown.
std::string Windows1252AsUtf8(const std::string& bytes);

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
// Paths are UTF-8.
bool FileExists(const char* path);
std::string TempDir(); // a fresh folder for this test's files
// Copies the files (not the folders) of `from` into `to`, made when missing; false when one
// could not be copied or `from` cannot be read.
bool CopyFolderFiles(const std::string& from, const std::string& to);
bool MakeFolder(const std::string& path);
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

// Polls `condition` every 20 ms; true as soon as it holds, false after `milliseconds`. In
// between it dispatches this thread's messages and answers what is sent to its windows at once.
bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds);
// Sleeps `milliseconds`, answering meanwhile the messages other threads send to this thread's
// windows, as a message loop would; posted ones are left for later.
void SleepAnswering(DWORD milliseconds);

// The same for a condition that waits on a computation whose length follows the machine's
// speed (a phrase that runs for seconds of the toplevel's own time): waits for as long as the
// processes named `exeName` (of this test's prefix) keep using processor time, and gives up
// once they have used none for `stall` milliseconds.
bool WaitWhileComputing(const std::function<bool()>& condition, const char* exeName,
                        DWORD stall = 30000);

// A visible top-level window of process `pid` (or of any process for 0) with the class and,
// when given, the caption; null when none appears in time.
HWND WaitForWindow(DWORD pid, const char* className, const char* caption, DWORD milliseconds);
// The same for the windows of one thread of this process.
HWND WaitForThreadWindow(DWORD threadId, const char* className, DWORD milliseconds);

// A window's text as UTF-8 (read with WM_GETTEXT's wide form), and as the UTF-16 units the
// window holds.
std::string WindowText(HWND window);
std::wstring WideWindowText(HWND window);
// Sets a window's text (a dialog's file name box) from UTF-8 with WM_SETTEXT's wide form.
void SetWideWindowText(HWND window, const std::string& utf8);
// The text of a message box: its static control with text.
std::string MessageBoxText(HWND box);
// The clipboard then holds `text` as CF_TEXT, as another program's copy would leave it; false
// when it could not be opened or would not take the text.
bool PutTextOnClipboard(const std::string& text);
// The clipboard's CF_TEXT, or "" when it holds none or cannot be opened.
std::string ClipboardText();
// The same for CF_UNICODETEXT, from and to UTF-8: what a Unicode program's copy leaves.
bool PutUnicodeTextOnClipboard(const std::string& utf8);
std::string UnicodeClipboardText();
// Presses a button of a dialog or message box (IDOK, IDYES, ...).
void PressButton(HWND dialog, int id);

// Kestrune's console in process `pid`: its edit control, or null.
HWND FindConsoleEdit(DWORD pid);
// The status bar of Kestrune's frame in process `pid`, or null; the text of its part `part`
// (read through a buffer in that process, as SB_GETTEXTW needs).
HWND FindStatusBar(DWORD pid);
std::string StatusBarPart(HWND bar, int part);
// The tip (F1's, the mouse's) that the console's control shows in process `pid`, or null.
HWND FindCallTip(DWORD pid);
// Whether `window`, of any process, answers a WM_NULL within `milliseconds`: its thread is
// not held up.
bool AnswersWithin(HWND window, DWORD milliseconds);
// The wait a window of another process makes a message from this process bear, as that
// process's own doing: from sending a WM_NULL to its answer, less the time the machine kept a
// thread on the way (the sending one, the window's and the prefix's wineserver) waiting for a
// core, as Linux counts it for each (/proc/.../schedstat, read through Wine's drive Z:). On a
// busy machine a thread can wait for a core longer than a window may take to answer; that is
// not the window waiting. A window's thread blocked on a lock that another of its process's
// threads holds waits for as long as that thread waits for a core: the longest such wait of
// one other thread is left out too, but the window is held at least as long as its thread ran. The
// window's process is the one kestrune.exe of this test's prefix, its window's thread its first
// (Wine runs a process's main thread on the Unix process's own).
struct AnswerClock {
    std::string window, server; // the schedstat files of the window's thread and the server
    std::string tasks;          // the folder of the window's process's threads
};
// False, saying why on stderr, when the threads cannot be found or their counts read.
bool StartAnswerClock(AnswerClock* clock);
// The same for a window of the calling thread (the program run in the test process).
bool StartOwnAnswerClock(AnswerClock* clock);
// Sends the WM_NULL and waits up to `limit` for its answer; the milliseconds it was held by
// the window's process (at least `limit` less the machine's waits when it did not answer).
// `raw`, when given, receives the milliseconds the answer took in all; `ran` and `serverRan`
// the milliseconds the window's thread and the wineserver ran meanwhile.
double HeldMilliseconds(const AnswerClock& clock, HWND window, DWORD limit, double* raw = nullptr,
                        double* ran = nullptr, double* serverRan = nullptr);
std::string ConsoleText(HWND edit); // UTF-8
// `path` with forward slashes, as the program names a file in a #use.
std::string Slashed(std::string path);
// Types UTF-8 text into a window of any process as a keyboard or an IME delivers it: one
// WM_CHAR per UTF-16 unit (a character outside the Basic Multilingual Plane as its two
// surrogates, high first), posted, so that they pass through the owner's message loop. CR
// and LF are typed as they stand.
void PostCharacters(HWND window, const std::string& utf8);
// True when `text` ends with the interpreter's prompt "# ".
bool EndsWithPromptMark(const std::string& text);
// Waits until the console's text ends with the prompt.
bool WaitForConsolePrompt(HWND edit, DWORD milliseconds);
// Waits until the console's text holds `needle` (searching from `from`).
bool WaitForConsoleText(HWND edit, const std::string& needle, DWORD milliseconds, size_t from = 0);
