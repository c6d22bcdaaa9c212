// Running the user's toplevel: the hidden child process that runs the ocaml.exe found
// (finding/finding.h), and the two anonymous pipes over which the program talks to it. Each
// run of the interpreter has its own thread, which makes the pipes and the process
// (toplevel_run_win.cpp); text for the interpreter goes through the run's queue, which a
// writer thread of the run empties into the pipe, and its output is drained by a reader thread
// of the run that gathers it for the pump. A run that has ended can be followed by another.
//
// Threads: the user-interface thread (the frame's, which calls every function below unless it
// says otherwise), and for each run the interpreter thread, the writer thread and the reader
// thread. Each shared variable says who writes it and from when it is read-only; those written
// on one thread while another reads them are std::atomic or under a lock.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The interpreter's exit code (the exception code after a crash); STILL_ACTIVE until it has
// ended. Written by the interpreter thread before it posts MSG_INTERPRETER_EXITED, reset by
// RestartInterpreter; any thread.
DWORD InterpreterExitCode();

// The OCaml version the running toplevel's banner showed: true once per run, after its first
// prompt, with the version. User-interface thread.
bool TakeBannerVersion(std::string* version);

// Starts the interpreter thread and returns at once. Returns 1.
int StartInterpreter();

// Once the run has ended (after MSG_INTERPRETER_EXITED): releases everything of it, with
// its unsent text, and starts a new interpreter: the same toplevel, or the one chosen
// meanwhile (ApplyChosenInterpreter). Returns 1.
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
