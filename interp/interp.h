// The interpreter link: where ocaml.exe is, the hidden child process that runs it, and the
// two anonymous pipes over which the program talks to it. Each run of the interpreter has
// its own thread, which writes each handle once before it publishes the pipes (see
// channel_win.cpp); text for the interpreter goes through the run's queue, which a writer
// thread of the run empties into the pipe. A run that has ended can be followed by another.
#pragma once

#include <windows.h>

#include <atomic>

#include "interp/library_dir.h"

extern char InterpreterExe[InterpreterPathCapacity];
extern char LibraryDir[InterpreterPathCapacity];
// Whether LibraryDir holds the standard library; only then does it become OCAMLLIB.
extern bool LibraryDirFound;
extern char StartDir[MAX_PATH];

struct PipePair {
    HANDLE read;
    HANDLE write;
};
extern PipePair StdoutPipe; // read: the program; write: the interpreter's stdout and stderr
extern PipePair StdinPipe;  // read: the interpreter's stdin; write: the program
extern PROCESS_INFORMATION InterpreterProcess;
// The interpreter's exit code (the exception code after a crash); STILL_ACTIVE until it has
// ended. Written by the interpreter thread before it posts MSG_INTERPRETER_EXITED.
extern std::atomic<DWORD> InterpreterExitCode;

constexpr int ReadBufferSize = 32768;
// The last chunk of output: at most 32767 bytes, always followed by a NUL.
extern char ReadBuffer[ReadBufferSize];

// Finds ocaml.exe (registry, else the PATH, else the Open dialog), fills InterpreterExe,
// LibraryDir and LibraryDirFound.
// Ends the process with exit code 0 when the user gives up. Returns 1.
int LocateInterpreter();

// Registry access under root\parent\subkey, value `value`. The buffer holds 1024 bytes.
constexpr DWORD RegistryBufferSize = 1024;
int ReadRegistryString(HKEY root, const char* parent, const char* subkey, const char* value,
                       char* buffer);
int WriteRegistryString(const char* text, HKEY root, const char* parent, const char* subkey,
                        const char* value);

// The Open dialog for the interpreter; `result` holds RegistryBufferSize bytes.
int ChooseInterpreterFile(const char* filterSpec, char* result);

// Starts the interpreter thread and returns at once. Returns 1.
int StartInterpreter();

// Once the run has ended (after MSG_INTERPRETER_EXITED): releases everything of it, with
// its unsent text, and starts a new interpreter with the same path and library directory.
// Returns 1.
int RestartInterpreter();

// Drops the text queued for the interpreter and not yet written.
void DropQueuedText();

// Ends the interpreter at once when it still runs.
void EndInterpreterNow();

// Queues the text (without its NUL) for the interpreter's input and returns at once; texts
// reach the interpreter in the order queued. Returns the bytes queued, 0 when the pipe does
// not exist yet or the quit directive has been queued.
int SendToInterpreter(const char* text);

// Queues the quit directive as the last text the interpreter receives: later texts are
// refused. Returns the bytes queued, 0 when nothing could be sent.
int SendQuitDirective();

// Takes what is waiting on the output pipe into ReadBuffer without waiting; returns the
// number of bytes taken (at most 32767), 0 when there was none.
int ReadInterpreterOutput();

// Whether the toplevel has shown its first prompt (set by the output pump when it recognises
// one); until then ReadInterpreterOutput hands each chunk to NoteStartupOutput.
extern bool ToplevelPrompted;
void NoteStartupOutput(const char* chunk, int length);
// A new run starts: no prompt seen and no start-up output kept.
void ResetStartupOutput();
// When the toplevel ended before its first prompt: reads what it still had written and shows
// "The OCaml toplevel ended at start-up:" with its last output in the error box.
void ReportEndAtStartup();

// Raises Ctrl+C on the console shared with the interpreter (Ctrl+Break only when that
// fails), then, a moment later, sends one blank. With no interpreter running it only says
// so in the status bar.
void InterruptInterpreter();

// At shutdown, after the quit directive: gives the interpreter up to `milliseconds` to end,
// then ends it, so that no hidden interpreter outlives the program.
void AwaitInterpreterEnd(DWORD milliseconds);
