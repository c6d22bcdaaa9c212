// Scanning of interpreter output: leading white space, the prompt at the end of a chunk, and
// the cut point of a trim. The prompt is looked for only at the last CR, so a "# " inside the
// output never moves the input area.
#include "console/output_scan.h"

#include <cstring>

const char* SkipLeadingWhiteSpace(const char* chunk) {
    if (!chunk)
        return nullptr;
    while (*chunk == ' ' || *chunk == '\t' || *chunk == '\r' || *chunk == '\n')
        ++chunk;
    return chunk;
}

int EndsWithPrompt(const char* text) {
    if (!text)
        return 0;
    const char* lastCr = std::strrchr(text, '\r');
    // A string compare is the five-byte block compare including the terminator, but it stops
    // at the text's end instead of reading past it.
    return lastCr && std::strcmp(lastCr, "\r\n# ") == 0 ? 1 : 0;
}

int ShowsPrompt(const char* text, bool atLineStart) {
    if (!text)
        return 0;
    return EndsWithPrompt(text) || (atLineStart && std::strcmp(text, "# ") == 0) ? 1 : 0;
}

int32_t TrimKeepPosition(const char* text, int32_t length) {
    if (!text || length <= 0)
        return 0;
    int32_t position = length / 2;
    while (position < length && text[position] != '\r')
        ++position;
    return position;
}
