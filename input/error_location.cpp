// Error report parsing. Every search runs over the NUL-terminated chunk with bounded scans, so a
// report cut anywhere by the end of a read is simply not found. Numbers saturate instead of
// overflowing: the toplevel's output is not ours to trust.
#include "input/error_location.h"

#include "ground/text_tail.h"
#include "ground/utf8.h"

#include <cstring>

namespace {

const char CharactersMarker[] = "Characters ";

// The marks of the reports that mark even without an "Error:" of their own, in the order of
// ErrorKeywords, the order they are looked for.
constexpr ErrorMark KeywordMarks[ErrorKeywordCount] = {
    ErrorMark::SyntaxError,
    ErrorMark::IllegalCharacter,
    ErrorMark::UnboundValue,
};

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

const char* NextLine(const char* line) {
    const char* lineFeed = std::strchr(line, '\n');
    return lineFeed ? lineFeed + 1 : nullptr;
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
    if (!ReadDecimal(&c, number) || !ReadLiteral(&c, " | "))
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

} // namespace

ErrorMark ErrorKeywordMark(const char* chunk) {
    if (!chunk)
        return ErrorMark::None;
    for (int i = 0; i < ErrorKeywordCount; ++i)
        if (std::strstr(chunk, ErrorKeywords[i]))
            return KeywordMarks[i];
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

ReportKind KindOfReport(const char* header) {
    ReportHeader next;
    for (const char* line = NextLine(header); line; line = NextLine(line)) {
        if (ReadReportHeader(line, &next))
            return ReportKind::Note;
        if (StartsWithLetter(line)) // past the source lines, the carets, blank lines and prompts
            return KindOfBodyLine(line);
    }
    return ReportKind::Note;
}

bool PlaceInPhrase(const char* header, const char* phraseCrLf, int32_t* n, int32_t* m) {
    ReportHeader place;
    if (!ReadReportHeader(header, &place))
        return false;
    if (place.kind == HeaderKind::PhraseCharacters) {
        *n = static_cast<int32_t>(ClampToInt32(place.firstColumn));
        *m = static_cast<int32_t>(ClampToInt32(place.lastColumn));
        return true;
    }
    if (place.kind != HeaderKind::PhraseLines)
        return false;
    const char* phrase = phraseCrLf ? phraseCrLf : "";
    int64_t before = LinesBeforePhrase(header, phrase, place.firstLine);
    int64_t firstStart = LineStartOffset(phrase, place.firstLine - before);
    int64_t lastStart = LineStartOffset(phrase, place.lastLine - before);
    if (firstStart < 0 || lastStart < 0)
        return false;
    *n = static_cast<int32_t>(ClampToInt32(firstStart + place.firstColumn));
    *m = static_cast<int32_t>(ClampToInt32(lastStart + place.lastColumn));
    return true;
}

ErrorMark FindErrorLocation(const char* chunk, const char* phraseCrLf, int32_t* n, int32_t* m) {
    *n = 0;
    *m = 0;
    if (!chunk)
        return ErrorMark::None;
    ErrorMark keyword = ErrorKeywordMark(chunk);
    int32_t start = 0, end = 0;
    if (keyword != ErrorMark::None && std::strstr(chunk, CharactersMarker)) {
        if (!ParseCharactersReport(chunk, &start, &end))
            return ErrorMark::None;
        *n = start;
        *m = end;
        return keyword;
    }
    for (const char* line = chunk; line; line = NextLine(line)) {
        ReportHeader header;
        if (!ReadReportHeader(line, &header) || header.kind == HeaderKind::File ||
            header.kind == HeaderKind::PhraseLineOnly || KindOfReport(line) != ReportKind::Error)
            continue;
        // The error's own place: the notes after it point elsewhere.
        if (!PlaceInPhrase(line, phraseCrLf, &start, &end))
            return ErrorMark::None;
        *n = start;
        *m = end;
        return keyword != ErrorMark::None ? keyword : ErrorMark::OtherError;
    }
    return ErrorMark::None;
}

std::vector<ReportSpan> ReportSpans(const char* chunk, const char* phraseCrLf) {
    std::vector<ReportSpan> spans;
    ReportKind last = ReportKind::Error;
    for (const char* line = chunk; line; line = NextLine(line)) {
        ReportHeader header;
        if (!ReadReportHeader(line, &header) || header.kind == HeaderKind::File ||
            header.kind == HeaderKind::PhraseLineOnly)
            continue;
        ReportKind kind = KindOfReport(line);
        if (kind == ReportKind::Note)
            kind = last;
        last = kind;
        int32_t n = 0, m = 0;
        if (PlaceInPhrase(line, phraseCrLf, &n, &m))
            spans.push_back({kind, n < m ? n : m, n < m ? m : n});
    }
    return spans;
}

ReportPlace PlaceOfReportLine(const char* text, int32_t lineStart) {
    ReportPlace place = {PlaceKind::None, 0, 0, std::string(), 0};
    int32_t bytes = static_cast<int32_t>(std::strlen(text));
    if (lineStart < 0 || lineStart > bytes)
        return place;
    const char* line = text + lineStart;
    ReportHeader header;
    if (!ReadReportHeader(line, &header))
        return place;
    if (header.kind == HeaderKind::File) {
        place.kind = PlaceKind::File;
        place.file = header.file;
        place.line = header.firstLine;
        return place;
    }
    // The phrase's prompt line: the nearest line above that begins with "# ".
    int32_t promptLine = -1;
    for (int32_t lineEnd = lineStart - 1; lineEnd >= 0 && promptLine < 0;) {
        int32_t start = lineEnd; // lineEnd is the LF that ends the line above
        while (start > 0 && text[start - 1] != '\n')
            --start;
        if (text[start] == '#' && text[start + 1] == ' ')
            promptLine = start;
        lineEnd = start - 1;
    }
    if (promptLine < 0)
        return place;
    int32_t phraseStart = promptLine + 2;
    int32_t phraseEnd = phraseStart;
    for (int32_t at = phraseStart; at < lineStart;) {
        const char* lineFeed = std::strchr(text + at, '\n');
        int32_t next = lineFeed ? static_cast<int32_t>(lineFeed - text) + 1 : bytes;
        if (next > lineStart)
            next = lineStart;
        phraseEnd = next;
        while (phraseEnd > at && (text[phraseEnd - 1] == '\n' || text[phraseEnd - 1] == '\r'))
            --phraseEnd;
        if (std::string(text + at, static_cast<size_t>(phraseEnd - at)).find(";;") !=
            std::string::npos)
            break;
        at = next;
    }
    std::string phrase(text + phraseStart, static_cast<size_t>(phraseEnd - phraseStart));
    int32_t n = 0, m = 0;
    if (!PlaceInPhrase(line, phrase.c_str(), &n, &m))
        return place;
    auto inPhrase = [&](int32_t offset) {
        int64_t at = static_cast<int64_t>(phraseStart) + offset;
        return static_cast<int32_t>(at < phraseStart ? phraseStart
                                    : at > phraseEnd ? phraseEnd
                                                     : at);
    };
    place.kind = PlaceKind::Phrase;
    // A header the toplevel never writes may name its end before its start.
    place.from = inPhrase(n < m ? n : m);
    place.to = inPhrase(n < m ? m : n);
    return place;
}

void ClearReport(AnswerReport* report) {
    report->length = 0;
    report->text[0] = '\0';
}

void GatherReport(AnswerReport* report, const char* chunk, int32_t length) {
    if (length <= 0)
        return;
    size_t kept = static_cast<size_t>(report->length);
    KeepTextTail(report->text, &kept, ReportTextCapacity, chunk, static_cast<size_t>(length));
    report->length = static_cast<int32_t>(kept);
}
