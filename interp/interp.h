// The interpreter link: where ocaml.exe is, the hidden child process that runs it, and the
// two anonymous pipes over which the program talks to it. Each run of the interpreter has
// its own thread, which makes the pipes and the process (toplevel_run_win.cpp); text for the
// interpreter goes through the run's queue, which a writer thread of the run empties into the
// pipe, and its output is drained by a reader thread of the run that gathers it for the pump.
// A run that has ended can be followed by another.
//
// Threads: the user-interface thread (the frame's, which calls every function below unless it
// says otherwise), and for each run the interpreter thread, the writer thread and the reader
// thread. Each shared variable says who writes it and from when it is read-only; those written
// on one thread while another reads them are std::atomic or under a lock.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "ground/registry.h"
#include "finding/library_dir.h"

// Written by LocateInterpreter on the user-interface thread before the first run starts;
// read-only from then on (the interpreter thread reads them, a restart reuses them). UTF-8,
// widened where they reach the system.
extern char InterpreterExe[InterpreterPathCapacity];
extern char LibraryDir[InterpreterPathCapacity];
// Whether LibraryDir holds the standard library; only then does it become OCAMLLIB.
extern bool LibraryDirFound;
// The interpreter's exit code (the exception code after a crash); STILL_ACTIVE until it has
// ended. Written by the interpreter thread before it posts MSG_INTERPRETER_EXITED, read by the
// user-interface thread at any time, reset by RestartInterpreter.
extern std::atomic<DWORD> InterpreterExitCode;

// The opam switch InterpreterExe belongs to (its prefix, UTF-8), empty when none: its
// toplevel is started in the switch's environment (opam.h). Written with InterpreterExe.
extern char InterpreterSwitch[InterpreterPathCapacity];

// Hands a line of the program's own to the console (AddConsoleNote, a layer above).
using NoteFn = void (*)(const char* line);

// Finds ocaml.exe, in this order: the registry value (the user's own choice), the opam switch
// OPAM_SWITCH_PREFIX names, the opam root's current switch, an ocaml.exe on the PATH, else
// the Open dialog; fills InterpreterExe, InterpreterSwitch, LibraryDir and LibraryDirFound.
// A stored path that names nothing is reported in the error box and the stored value emptied;
// a switch that cannot be used is skipped with a line to `note` saying why.
// Ends the process with exit code 0 when the user gives up. Returns 1.
int LocateInterpreter(NoteFn note);
// Takes `path` as InterpreterExe and derives LibraryDir and LibraryDirFound from it; the
// switch is `switchPrefix` when given, else the one the path lies in (SwitchPrefixOfExe).
void UseInterpreter(const char* path, const char* switchPrefix = nullptr);

// A toplevel the chooser lists: what it is ("opam switch \"main\"", "On the PATH"), its
// ocaml.exe, its switch's prefix (or empty), and its OCaml version when its switch's files
// tell it (else empty: its toplevel is asked, version_question.h).
struct FoundToplevel {
    std::string what;
    std::string exe;
    std::string prefix;
    std::string version;
};
// Every toplevel found: each switch of the opam root (and OPAM_SWITCH_PREFIX's) by name, the
// PATH's, the stored one; each exe once. Reads files only: it never waits on a toplevel.
// User-interface thread.
std::vector<FoundToplevel> FindToplevels();
// Stores `exe` as the registry value and makes it (in `switchPrefix`, or none) the toplevel
// the next RestartInterpreter starts.
void ChooseNextInterpreter(const char* exe, const char* switchPrefix);
// RestartInterpreter, before it starts the next run: the toplevel chosen, if any, becomes
// InterpreterExe (with its switch and library directory).
void ApplyChosenInterpreter();
// The OCaml version the running toplevel's banner showed: true once per run, after its first
// prompt, with the version. User-interface thread.
bool TakeBannerVersion(std::string* version);

// The Open dialog for the interpreter, filtered by `filterSpec` ("description|pattern"). `result`
// holds at least InterpreterPathCapacity bytes, which any path the dialog takes (MAX_PATH
// units) fits as UTF-8; a longer path is refused by the dialog. 1 with the chosen path in
// `result`, 0 when the user cancelled or the dialog failed. User-interface thread.
int ChooseInterpreterFile(const char* filterSpec, char* result);

// How the user's toplevel is started: its command line (the quoted exe, and -I for its
// switch's topfind), its environment block (this program's with OCAMLLIB and the switch's
// variables set, opam.h) and its folder. The run starts from it, and so does the assistant.
struct ToplevelLaunch {
    std::wstring commandLine;
    std::wstring environment;
    std::wstring directory;
};
ToplevelLaunch UserToplevelLaunch();

// Starts the interpreter thread and returns at once. Returns 1.
int StartInterpreter();

// Once the run has ended (after MSG_INTERPRETER_EXITED): releases everything of it, with
// its unsent text, and starts a new interpreter with the same path and library directory.
// Returns 1.
int RestartInterpreter();

// The message the interpreter's thread posts to the frame when the toplevel could not be
// started: the frame's procedure hands every message it does not know here first. True when
// it was that message: its error box has been shown (by the window's thread, which owns it).
bool ShowStartFailure(UINT message, LPARAM lParam);

// Whether the current run could not start a toplevel (its error was shown and it ended
// without MSG_INTERPRETER_EXITED). Any thread.
bool InterpreterStartFailed();
// The run ended before its first prompt and is not replaced: it counts as a start that
// failed, so that a restart starts the next one at once. User-interface thread, after
// MSG_INTERPRETER_EXITED.
void NoteStartFailed();

// Whether the run's toplevel process is there and has not ended. Any thread.
bool InterpreterRunning();

// Drops the text queued for the interpreter and not yet written.
void DropQueuedText();

// Ends the interpreter at once when it still runs.
void EndInterpreterNow();

// Queues the text (without its NUL) for the interpreter's input and returns at once; texts
// reach the interpreter in the order queued. While a run is being started, or after
// CarryInputToNextRun, the text is kept for the next run and reaches it first. Returns the
// bytes queued, 0 when the quit directive has been queued.
int SendToInterpreter(const char* text);

// Queues the quit directive as the last text the interpreter receives: later texts are
// refused. Returns the bytes queued, 0 when nothing could be sent.
int SendQuitDirective();

// After the quit directive of a restart: what is sent from now on is kept for the next run
// (RestartInterpreter's) instead of refused; DropQueuedText drops it too. User-interface
// thread.
void CarryInputToNextRun();

// Output arriving wakes `window` with `message` (posted, no parameters; null stops the wakes).
// At most one such message waits: the next is posted only after its handler has called
// NoteOutputWakeHandled, which it does before it takes the output. User-interface thread.
void WakeOnOutput(HWND window, UINT message);
void NoteOutputWakeHandled();

// One take of the toplevel's output: the bytes, followed by their NUL (the pump may filter
// them in place), and how many line breaks had gone to wake the toplevel after an interrupt
// when they were taken (the pump drops the continuation prompt each may bring, output_scan.h).
// The taker keeps it from take to take, so that its buffer serves again.
struct OutputTake {
    std::string bytes;
    uint32_t wakeLines = 0;
};
// Takes everything the output reader has gathered since the last take into take->bytes (what
// they held is dropped), without waiting, and the wake lines sent before it; returns the
// number of bytes taken, 0 when there was none. While no prompt was seen, the bytes are also
// kept as start-up output. User-interface thread.
int TakeInterpreterOutput(OutputTake* take);

// The output reader of one toplevel run (output_reader_win.cpp). PrepareOutputReader makes its
// lock once, on the user-interface thread before any run. StartOutputReader starts a thread
// that reads `pipe` until it breaks and gathers the output for TakeInterpreterOutput; the
// interpreter thread calls it once the process exists. AwaitOutputReader waits up to
// `milliseconds` for that thread to end (all output gathered) and closes its handle. When the
// pipe breaks, the reader posts MSG_OUTPUT_CLOSED to the frame with its run's number (wParam),
// which the frame compares with ReaderRunNumber: a toplevel may close its output and run on.
void PrepareOutputReader();
// The number of the newest run's reader (one more for each StartOutputReader). Any thread.
unsigned ReaderRunNumber();
// The bytes gathered and not yet taken; safe from any thread.
size_t GatheredOutputBytes();
HANDLE StartOutputReader(HANDLE pipe);
void AwaitOutputReader(HANDLE reader, DWORD milliseconds);

// Whether the run's toplevel has shown its first prompt, which the output pump tells with
// NoteToplevelPrompted. User-interface thread.
bool ToplevelHasPrompted();
void NoteToplevelPrompted();
// Keeps the tail of `chunk` (length bytes) as start-up output while no prompt was seen.
void NoteStartupOutput(const char* chunk, int length);
// A new run starts: no prompt seen and no start-up output kept.
void ResetStartupOutput();
// When the toplevel ended before its first prompt: reads what it still had written and shows
// "The OCaml toplevel ended at start-up:" with its last output in the error box.
void ReportEndAtStartup();

// Raises Ctrl+C on the console shared with the interpreter (Ctrl+Break only when that
// fails), then, a moment later, sends one line break. One asked for within
// InterruptSpacingMilliseconds of the last one raised is held and raised, with its line break,
// once that time has passed (interrupt_pace.h); a restart drops those held. With no
// interpreter running it only says so in the status bar. User-interface thread.
void InterruptInterpreter();

// At shutdown, after the quit directive: gives the interpreter up to `milliseconds` to end,
// then ends it, so that no hidden interpreter outlives the program. Returns once the run's
// thread has ended too, even one still starting its toplevel.
void AwaitInterpreterEnd(DWORD milliseconds);
