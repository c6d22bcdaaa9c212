// The debug loop of a toplevel run: the program is the toplevel's debugger, so that it learns
// of a crash first and ends the toplevel before any fault dialog or system debugger can hold
// it. Interpreter thread.
#pragma once

#include <windows.h>

// Answers the debug events of the toplevel `process` until it ends; returns its exit code
// (the exception's code after a crash). Files handed over with the events are closed at once.
DWORD DebugInterpreter(HANDLE process);
