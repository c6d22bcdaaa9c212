// Reading a hidden toplevel's answer from its output pipe within a time limit: the one poll of
// a pipe for an answer, used for the assistant's questions and for a toplevel asked its
// version. It waits, so it runs on a thread of its own, never on the user-interface thread.
#pragma once

#include <windows.h>

#include <string>

enum class PipeAnswer {
    Done,      // `done` held for the text read
    Ended,     // the process ended (or the pipe broke), everything it wrote read
    TimedOut,  // the time was up first
    Cancelled, // `cancelled` said so
};

// Appends what `process` writes on `pipe` to *text until `done(*text)` holds (null: only the
// end or the time ends it), the process has ended and nothing is left to read, `milliseconds`
// have passed, or `cancelled()` (null: never) holds. Reads never block: the pipe is looked at
// every millisecond or so. A text grown past `limit` bytes counts as done.
PipeAnswer ReadPipeAnswer(HANDLE pipe, HANDLE process, DWORD milliseconds,
                          bool (*done)(const std::string& text), bool (*cancelled)(),
                          std::string* text, size_t limit = 1u << 22);
