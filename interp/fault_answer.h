// How the program, as the interpreter's debugger, answers an exception of the interpreter:
// the interpreter's own handlers get every first chance, and an exception none of them
// handled ends the interpreter at once, so that no fault dialog or debugger holds it.
#pragma once

#include <cstdint>

enum class FaultAnswer {
    Continue, // dismissed: raised only because a debugger is present
    PassOn,   // back to the interpreter's own handlers (its Ctrl+C handler included)
    End,      // unhandled: end the interpreter with the exception code as its exit code
};

constexpr uint32_t BreakpointException = 0x80000003;    // EXCEPTION_BREAKPOINT
constexpr uint32_t InvalidHandleException = 0xC0000008; // EXCEPTION_INVALID_HANDLE

// The answer to exception `code`; `firstChance` is false once the interpreter's handlers
// have all declined it. `loaderBreakpointSeen` starts false and is set by the first
// breakpoint, which the system raises in every debugged process as it starts. Closing a
// handle that is not valid raises an exception only under a debugger; the interpreter gets
// the failed call it would get otherwise.
FaultAnswer AnswerFault(uint32_t code, bool firstChance, bool* loaderBreakpointSeen);
