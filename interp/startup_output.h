// What the toplevel wrote before its first prompt, kept so that a toplevel that ends at
// start-up (no standard library, a bad option) is never silent: its last output goes into
// the error box.
#pragma once

#include <cstddef>

// Holds the last StartupTailCapacity - 1 bytes of output.
constexpr size_t StartupTailCapacity = 1024;
struct StartupTail {
    char text[StartupTailCapacity];
    size_t length;
};

// Appends a chunk, dropping the oldest bytes when it would not fit.
void KeepStartupOutput(StartupTail* tail, const char* chunk, size_t length);

// "The OCaml toplevel ended at start-up:" and a line break, then the end of the kept output
// without its surrounding white space; when it does not all fit `capacity` (terminator
// included), it loses its first lines (or characters, for one long line, never starting
// inside a UTF-8 character). NUL bytes in the output show as blanks.
void FormatStartupFailure(const StartupTail* tail, char* out, size_t capacity);
