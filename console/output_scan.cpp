// Scanning of interpreter output across polls: the start of an answer, NUL bytes, the prompt at
// the end of the output, and the position rules of insertion and trim. A chunk boundary is
// arbitrary (the pipe is read every poll), so nothing here depends on where one chunk ends.
#include "console/output_scan.h"

#include <cstring>

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void RememberTail(OutputScan* scan, char c) {
    if (scan->tailLength < 4) {
        scan->tail[scan->tailLength++] = c;
        return;
    }
    scan->tail[0] = scan->tail[1];
    scan->tail[1] = scan->tail[2];
    scan->tail[2] = scan->tail[3];
    scan->tail[3] = c;
}

} // namespace

void BeginAnswer(OutputScan* scan) {
    scan->textSeen = false;
    scan->tailLength = 0;
    scan->answerAfterWake = scan->wakePending;
}

void NoteWakeLine(OutputScan* scan) {
    scan->wakePending = true;
    scan->answerAfterWake = false;
}

int32_t FilterOutput(OutputScan* scan, const char* chunk, int32_t length, char* out) {
    int32_t kept = 0;
    for (int32_t i = 0; i < length; ++i) {
        char c = chunk[i];
        if (c == '\0')
            continue;
        if (!scan->textSeen) {
            if (IsWhiteSpace(c))
                continue;
            scan->textSeen = true;
        }
        // The toplevel's continuation prompt after the empty line a wake line left over.
        if (c == ' ' && scan->wakePending && OutputEndsWithPrompt(scan))
            continue;
        out[kept++] = c;
        RememberTail(scan, c);
        // An answer to a phrase sent after the wake line is done: that line has been read.
        if (scan->answerAfterWake && OutputEndsWithPrompt(scan))
            scan->wakePending = scan->answerAfterWake = false;
    }
    out[kept] = '\0';
    return kept;
}

bool OutputEndsWithPrompt(const OutputScan* scan) {
    const char* t = scan->tail;
    if (scan->tailLength == PromptWidth)
        return t[0] == '#' && t[1] == ' ';
    return scan->tailLength == 2 + PromptWidth && t[0] == '\r' && t[1] == '\n' && t[2] == '#' &&
           t[3] == ' ';
}

int32_t TrimKeepPosition(const char* text, int32_t length) {
    if (!text || length <= 0)
        return 0;
    int32_t position = length / 2;
    while (position < length && text[position] != '\r')
        ++position;
    return position;
}

int32_t BoundedTrimCut(const char* text, int32_t length, int32_t wanted, int32_t least,
                       int32_t most) {
    if (!text || length <= 0)
        return 0;
    int32_t cut = wanted;
    if (most < cut) {
        int32_t from = most > 0 ? most : 0;
        const void* found = from < length
                                ? std::memchr(text + from, '\r', static_cast<size_t>(length - from))
                                : nullptr;
        int32_t end = found ? static_cast<int32_t>(static_cast<const char*>(found) - text) : length;
        if (end < cut)
            cut = end;
    }
    if (cut < least)
        cut = least;
    return cut < 0 ? 0 : (cut > length ? length : cut);
}

int32_t PositionAfterTrim(int32_t position, int32_t kept) {
    return position > kept ? position - kept : 0;
}

int32_t PositionAfterInsertion(int32_t position, int32_t at, int32_t inserted) {
    return position >= at ? position + inserted : position;
}

int32_t NewestPartStart(const char* text, int32_t length, int32_t keep, bool wholeLine) {
    if (!text || length <= 0 || length <= keep)
        return 0;
    if (keep <= 0)
        return length;
    int32_t nominal = length - keep;
    if (wholeLine) {
        // From a line break that ends just at the nominal place or straddles it on.
        for (int32_t i = nominal >= 2 ? nominal - 2 : 0; i + 1 < length; ++i) {
            if (text[i] != '\r' || text[i + 1] != '\n' || i + 2 < nominal)
                continue;
            if (i + 2 < length)
                return i + 2;
            break;
        }
    }
    int32_t position = nominal;
    while (position < length && ((static_cast<unsigned char>(text[position]) & 0xC0) == 0x80 ||
                                 (text[position] == '\n' && text[position - 1] == '\r')))
        ++position;
    return position;
}
