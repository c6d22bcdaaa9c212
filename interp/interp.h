// The interpreter link: where ocaml.exe is, the hidden child process that runs it, and the
// two anonymous pipes over which the program talks to it. The interpreter thread writes
// each handle once before the user-interface thread uses it; no locks.
#pragma once

#include <windows.h>

#include "interp/library_dir.h"

extern char InterpreterExe[InterpreterPathCapacity];
extern char LibraryDir[InterpreterPathCapacity];
extern char StartDir[MAX_PATH];

struct PipePair {
    HANDLE read;
    HANDLE write;
};
extern PipePair StdoutPipe; // read: the program; write: the interpreter's stdout and stderr
extern PipePair StdinPipe;  // read: the interpreter's stdin; write: the program
extern PROCESS_INFORMATION InterpreterProcess;

constexpr int ReadBufferSize = 32768;
// The last chunk of output: at most 32767 bytes, always followed by a NUL.
extern char ReadBuffer[ReadBufferSize];

// Finds ocaml.exe (registry, else the Open dialog), fills InterpreterExe and LibraryDir.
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

// Writes the text (without its NUL) to the interpreter's input. Returns the bytes written,
// 0 when the write failed or the pipe does not exist yet.
int SendToInterpreter(const char* text);

// Takes what is waiting on the output pipe into ReadBuffer without waiting; returns the
// number of bytes taken (at most 32767), 0 when there was none.
int ReadInterpreterOutput();

// Raises Ctrl+C on the console shared with the interpreter (Ctrl+Break only when that
// fails), then, a moment later, sends one blank. With no interpreter running it only says
// so in the status bar.
void InterruptInterpreter();

// At shutdown, after the quit directive: gives the interpreter up to `milliseconds` to end,
// then ends it, so that no hidden interpreter outlives the program.
void AwaitInterpreterEnd(DWORD milliseconds);
