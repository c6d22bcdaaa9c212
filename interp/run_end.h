// What the program does when a toplevel run ends: close, report a start-up failure, or start
// a new toplevel, and the console line that tells the user why the toplevel was replaced.
#pragma once

#include <cstddef>
#include <cstdint>

enum class RunEndAction {
    Close,          // the toplevel ended as asked (#quit, exit 0, end of input): the program ends
    StartupFailure, // ended before its first prompt: the start-up failure box, then the end
    Restart,        // a new toplevel in the same console
};

// Windows ends a process by an unhandled exception with the exception code as exit code;
// those are the error codes, 0xC0000000 and up.
constexpr bool IsCrashCode(uint32_t exitCode) {
    return exitCode >= 0xC0000000u;
}

// The action for a run that ended with `exitCode`. `prompted`: it had shown its first prompt;
// `restartAsked`: the user asked for a new toplevel and this end was the old one's. A run
// that never prompted is a failure whatever else holds, so that restarts never loop. After
// its first prompt, any end but code 0 (a crash, an uncaught fatal error, a kill) replaces
// the toplevel: the transcript is the user's work and stays.
RunEndAction DecideRunEnd(uint32_t exitCode, bool prompted, bool restartAsked);

// A short name for the common crash codes ("access violation"), null for the others.
const char* CrashName(uint32_t code);

// The console line for a toplevel that ended by itself and was replaced, without line break:
// "--- the toplevel crashed (0xC0000005, access violation); restarted ---" for a crash code,
// the name left out for a code without one; "--- the toplevel ended with exit code 2;
// restarted ---" for any other. Cut to fit `capacity` bytes, NUL included; returns the length.
size_t FormatRunEndLine(uint32_t code, char* out, size_t capacity);

// The line for a restart the user asked for.
constexpr const char* RestartLine = "--- toplevel restarted ---";
// The line for a toplevel that closed its output and still runs: it is left running (it may
// still be at work, on files), and the user told how to get one that answers.
constexpr const char* OutputClosedLine =
    "--- the toplevel closed its output; Restart (Ctrl+F6) starts a new one ---";
