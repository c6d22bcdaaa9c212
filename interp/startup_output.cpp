// The toplevel's output before its first prompt and the message made of it.
#include "interp/startup_output.h"

#include <cstring>

namespace {

// Keeps the newest bytes of output in a fixed buffer and turns them into one message. The kept
// text ends in a NUL, but the formatting goes by its length, since the output may hold NUL bytes
// of its own.
constexpr char Heading[] = "The OCaml toplevel ended at start-up:\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

void KeepStartupOutput(StartupTail* tail, const char* chunk, size_t length) {
    constexpr size_t room = StartupTailCapacity - 1;
    if (length >= room) {
        std::memcpy(tail->text, chunk + (length - room), room);
        tail->length = room;
    } else {
        // At most 1023 bytes fit: with 1000 kept and a chunk of 100, keep is 923 and the oldest 77
        // go. The kept part moves before the chunk is copied in behind it.
        size_t keep = tail->length + length > room ? room - length : tail->length;
        std::memmove(tail->text, tail->text + (tail->length - keep), keep);
        std::memcpy(tail->text + keep, chunk, length);
        tail->length = keep + length;
    }
    tail->text[tail->length] = '\0';
}

void FormatStartupFailure(const StartupTail* tail, char* out, size_t capacity) {
    if (capacity == 0)
        return;
    size_t headingLength = sizeof Heading - 1;
    if (headingLength + 1 > capacity)
        headingLength = capacity - 1;
    std::memcpy(out, Heading, headingLength);
    size_t begin = 0;
    size_t end = tail->length;
    while (begin < end && IsBlank(tail->text[begin]))
        ++begin;
    while (end > begin && IsBlank(tail->text[end - 1]))
        --end;
    // With a capacity of 255 and the 38-byte heading, 216 bytes remain for the output.
    size_t room = capacity - 1 - headingLength;
    if (end - begin > room) {
        size_t cut = end - room;
        // Start on a whole line when one begins inside what fits.
        const void* lineEnd = std::memchr(tail->text + cut, '\n', end - cut);
        if (lineEnd) {
            size_t next = static_cast<size_t>(static_cast<const char*>(lineEnd) - tail->text) + 1;
            if (next < end)
                cut = next;
        } else {
            // Inside a line: never start with the rest of a UTF-8 character cut in two.
            for (int skipped = 0; skipped < 3 && cut < end && IsContinuationByte(tail->text[cut]);
                 ++skipped)
                ++cut;
        }
        begin = cut;
    }
    size_t length = end - begin;
    for (size_t i = 0; i < length; ++i) {
        // A NUL copied as it is would end the message early for a reader of C strings.
        char c = tail->text[begin + i];
        out[headingLength + i] = c == '\0' ? ' ' : c;
    }
    out[headingLength + length] = '\0';
}
