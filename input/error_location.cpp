// Error report parsing. Every search runs over the NUL-terminated chunk with bounded scans, so a
// report cut anywhere by the end of a read is simply not found. Numbers saturate instead of
// overflowing: the toplevel's output is not ours to trust.
#include "input/error_location.h"

#include "ground/utf8.h"

#include <cstring>

namespace {

const char CharactersMarker[] = "Characters ";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int64_t ClampToInt32(int64_t value) {
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return value;
}

// Reads a run of at least one digit at *cursor, advancing it; false when there is no digit.
bool ReadDigits(const char** cursor, int64_t* value) {
    const char* c = *cursor;
    if (!IsDigit(*c))
        return false;
    int64_t total = 0;
    for (; IsDigit(*c); ++c) {
        if (total <= INT32_MAX)
            total = total * 10 + (*c - '0');
    }
    *value = total;
    *cursor = c;
    return true;
}

bool ReadText(const char** cursor, const char* text) {
    size_t length = std::strlen(text);
    if (std::strncmp(*cursor, text, length) != 0)
        return false;
    *cursor += length;
    return true;
}

struct LineHeader {
    int64_t firstLine, lastLine, firstColumn, lastColumn;
};

// "Line L, characters C1-C2:" or "Lines L1-L2, characters C1-C2:" at `line`. While it reads a
// phrase of several lines the toplevel writes two blanks of continuation prompt per line (and a
// "# " for each phrase queued behind), so those come in front of the header.
bool ParseLineHeader(const char* line, LineHeader* header) {
    const char* c = line;
    while (*c == ' ' || (c[0] == '#' && c[1] == ' '))
        ++c;
    if (ReadText(&c, "Lines ")) {
        if (!ReadDigits(&c, &header->firstLine) || !ReadText(&c, "-") ||
            !ReadDigits(&c, &header->lastLine))
            return false;
    } else if (ReadText(&c, "Line ")) {
        if (!ReadDigits(&c, &header->firstLine))
            return false;
        header->lastLine = header->firstLine;
    } else {
        return false;
    }
    return ReadText(&c, ", characters ") && ReadDigits(&c, &header->firstColumn) &&
           ReadText(&c, "-") && ReadDigits(&c, &header->lastColumn) && ReadText(&c, ":");
}

// Offset in the phrase of line `line` (from 1), or -1 when the phrase has no such line.
int64_t LineStartOffset(const char* phrase, int64_t line) {
    if (line < 1)
        return -1;
    const char* start = phrase;
    for (int64_t i = 1; i < line; ++i) {
        const char* lineFeed = std::strchr(start, '\n');
        if (!lineFeed)
            return -1;
        start = lineFeed + 1;
    }
    return start - phrase;
}

// Length of the text from `start` to its line's end, without the CR before the LF.
size_t LineTextLength(const char* start) {
    size_t length = std::strcspn(start, "\n");
    while (length > 0 && start[length - 1] == '\r')
        --length;
    return length;
}

// The source line the toplevel shows under a header ("L | text" on the next line): true with
// its number and text when there is one.
bool ParseEchoLine(const char* line, int64_t* number, const char** text, size_t* length) {
    const char* c = line;
    while (*c == ' ')
        ++c;
    if (!ReadDigits(&c, number) || !ReadText(&c, " | "))
        return false;
    *text = c;
    *length = LineTextLength(c);
    return true;
}

// Each interrupt leaves at most one line break; a few in a row is already unusual.
constexpr int64_t MostLinesBeforePhrase = 16;

// How many empty lines came before the phrase in what the toplevel read (the line break that
// woke it for an interrupt, left over): the toplevel's line L is the phrase's line L - k for
// the smallest k whose line holds the text it shows for L. 0 when nothing tells.
int64_t LinesBeforePhrase(const char* header, const char* phrase, int64_t line) {
    const char* lineFeed = std::strchr(header, '\n');
    int64_t number = 0;
    const char* text = nullptr;
    size_t length = 0;
    if (!lineFeed || !ParseEchoLine(lineFeed + 1, &number, &text, &length) || number != line)
        return 0;
    for (int64_t k = 0; k < line && k <= MostLinesBeforePhrase; ++k) {
        int64_t start = LineStartOffset(phrase, line - k);
        if (start < 0)
            continue;
        const char* own = phrase + start;
        if (LineTextLength(own) == length && std::strncmp(own, text, length) == 0)
            return k;
    }
    return 0;
}

int FindLineReport(const char* chunk, const char* keyword, const char* phrase, int32_t* n,
                   int32_t* m) {
    LineHeader last = {};
    const char* lastLine = nullptr;
    for (const char* line = chunk; line && line < keyword;) {
        LineHeader header;
        if (ParseLineHeader(line, &header)) {
            last = header;
            lastLine = line;
        }
        const char* lineFeed = std::strchr(line, '\n');
        line = lineFeed ? lineFeed + 1 : nullptr;
    }
    if (!lastLine)
        return 0;
    int64_t before = LinesBeforePhrase(lastLine, phrase, last.firstLine);
    last.firstLine -= before;
    last.lastLine -= before;
    int64_t firstStart = LineStartOffset(phrase, last.firstLine);
    int64_t lastStart = LineStartOffset(phrase, last.lastLine);
    if (firstStart < 0 || lastStart < 0)
        return 0;
    *n = static_cast<int32_t>(ClampToInt32(firstStart + last.firstColumn));
    *m = static_cast<int32_t>(ClampToInt32(lastStart + last.lastColumn));
    return 1;
}

} // namespace

ErrorMark ErrorKeywordMark(const char* chunk) {
    if (!chunk)
        return ErrorMark::None;
    if (std::strstr(chunk, "Syntax error"))
        return ErrorMark::SyntaxError;
    if (std::strstr(chunk, "Illegal character"))
        return ErrorMark::IllegalCharacter;
    if (std::strstr(chunk, "Unbound value"))
        return ErrorMark::UnboundValue;
    return ErrorMark::None;
}

int32_t ParseClampedInt(const char* text, const char* end) {
    const char* c = text;
    while (c < end &&
           (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\v' || *c == '\f' || *c == '\r'))
        ++c;
    bool negative = false;
    if (c < end && (*c == '+' || *c == '-')) {
        negative = *c == '-';
        ++c;
    }
    int64_t value = 0;
    for (; c < end && IsDigit(*c); ++c) {
        // Past INT32_MAX + 1 the result is clamped anyway; stop growing to stay in range.
        if (value <= INT32_MAX)
            value = value * 10 + (*c - '0');
    }
    return static_cast<int32_t>(ClampToInt32(negative ? -value : value));
}

int ParseCharactersReport(const char* chunk, int32_t* n, int32_t* m) {
    const char* marker = chunk ? std::strstr(chunk, CharactersMarker) : nullptr;
    if (!marker)
        return 0;
    const char* start = marker + sizeof CharactersMarker - 1;
    const char* dash = std::strchr(start, '-');
    if (!dash)
        return 0;
    const char* colon = std::strchr(dash + 1, ':');
    if (!colon)
        return 0;
    *n = ParseClampedInt(start, dash);
    *m = ParseClampedInt(dash + 1, colon);
    return 1;
}

ErrorMark FindErrorLocation(const char* chunk, const char* phraseCrLf, int32_t* n, int32_t* m) {
    *n = 0;
    *m = 0;
    ErrorMark mark = ErrorKeywordMark(chunk);
    if (mark == ErrorMark::None)
        return ErrorMark::None;
    int32_t start = 0, end = 0;
    int found;
    if (std::strstr(chunk, CharactersMarker)) {
        found = ParseCharactersReport(chunk, &start, &end);
    } else {
        const char* keyword =
            std::strstr(chunk, mark == ErrorMark::SyntaxError        ? "Syntax error"
                               : mark == ErrorMark::IllegalCharacter ? "Illegal character"
                                                                     : "Unbound value");
        found = FindLineReport(chunk, keyword, phraseCrLf ? phraseCrLf : "", &start, &end);
    }
    if (!found)
        return ErrorMark::None;
    *n = start;
    *m = end;
    return mark;
}

void ClearReport(AnswerReport* report) {
    report->length = 0;
    report->text[0] = '\0';
}

void GatherReport(AnswerReport* report, const char* chunk, int32_t length) {
    const int32_t room = ReportTextCapacity - 1;
    if (length <= 0)
        return;
    if (length >= room) {
        std::memcpy(report->text, chunk + (length - room), static_cast<size_t>(room));
        report->length = room;
    } else {
        int32_t keep = report->length + length > room ? room - length : report->length;
        std::memmove(report->text, report->text + (report->length - keep),
                     static_cast<size_t>(keep));
        std::memcpy(report->text + keep, chunk, static_cast<size_t>(length));
        report->length = keep + length;
    }
    report->text[report->length] = '\0';
}

int32_t PhraseOffsetInUnits(const char* phraseCrLf, int32_t byteOffset) {
    if (byteOffset <= 0)
        return byteOffset;
    int32_t bytes = phraseCrLf ? static_cast<int32_t>(std::strlen(phraseCrLf)) : 0;
    if (byteOffset >= bytes)
        return Utf16Length(phraseCrLf, bytes) + (byteOffset - bytes);
    return UnitOffsetOfByte(phraseCrLf, bytes, byteOffset);
}
