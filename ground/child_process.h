// Hidden child processes of a toplevel: the start-up record they share, and the start of one
// that runs in a job of its own, so that it, and whatever it starts, ends when the job's handle
// is closed, at the latest when this program ends, however it ends.
#pragma once

#include <windows.h>

#include <string>

// The start-up record of a hidden process of a toplevel: no window shown, its standard input
// `input` and its output and errors both `output` (either may be null).
inline STARTUPINFOW HiddenStartup(HANDLE input, HANDLE output) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    return startup;
}

// A child started by StartChildInJob. Its process handle and its job (null when no job could
// be made: the child then runs without one) are the caller's to close; closing the job ends
// the child and what it started.
struct JobChild {
    HANDLE process;
    HANDLE job;
    DWORD id;
};

// Starts `commandLine` (which CreateProcessW may write into) hidden, with no console window,
// on `input` and `output` (inheritable handles, HiddenStartup's), in the environment block
// `environment` (empty: this program's) and the folder `directory` (empty: this program's),
// and puts it into a new job that ends it when closed before it runs, so that nothing it
// starts escapes the job either. False, with *child cleared, when it could not be started.
bool StartChildInJob(std::wstring* commandLine, std::wstring* environment,
                     const std::wstring& directory, HANDLE input, HANDLE output, JobChild* child);
