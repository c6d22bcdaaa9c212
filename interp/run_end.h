// What the program does when a toplevel run ends: close, report a start-up failure, or start
// a new toplevel, and the console line that tells the user a crashed toplevel was replaced.
#pragma once

#include <cstddef>
#include <cstdint>

enum class RunEndAction {
    Close,          // the toplevel ended as asked (#quit, exit n, end of input): the program ends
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
// that never prompted is a failure whatever else holds, so that restarts never loop.
RunEndAction DecideRunEnd(uint32_t exitCode, bool prompted, bool restartAsked);

// A short name for the common crash codes ("access violation"), null for the others.
const char* CrashName(uint32_t code);

// The console line for a toplevel that crashed and was replaced, without line break:
// "--- the toplevel crashed (0xC0000005, access violation); restarted ---", the name left out
// for a code without one. Cut to fit `capacity` bytes, NUL included; returns the length.
size_t FormatCrashLine(uint32_t code, char* out, size_t capacity);

// The line for a restart the user asked for.
constexpr const char* RestartLine = "--- toplevel restarted ---";
