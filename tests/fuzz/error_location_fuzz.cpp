// Fuzzes the reading of error reports: the keyword, the clamped numbers, the old
// "Characters N-M:" report and the headers of newer toplevels with the kind of their body
// (with the empty lines before the phrase told by the source line shown), checked against a
// restatement over std::string; and the place a click on each line goes to. The input is the
// chunk, a NUL, then the phrase.
#include "input/error_location.h"

#include "tests/fuzz/fuzz.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

ErrorMark ExpectedMark(const std::string& chunk) {
    if (chunk.find("Syntax error") != std::string::npos)
        return ErrorMark::SyntaxError;
    if (chunk.find("Illegal character") != std::string::npos)
        return ErrorMark::IllegalCharacter;
    if (chunk.find("Unbound value") != std::string::npos)
        return ErrorMark::UnboundValue;
    return ErrorMark::None;
}

int64_t Clamp(int64_t value) {
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value;
}

// atoi over the whole text, saturating.
int32_t ExpectedInt(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value > (int64_t(1) << 40) ? value : value * 10 + (text[i] - '0');
    return static_cast<int32_t>(Clamp(negative ? -value : value));
}

// Digits at `at`, advancing it; false without a digit.
bool Digits(const std::string& text, size_t* at, int64_t* value) {
    size_t i = *at;
    int64_t total = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        total = total > (int64_t(1) << 40) ? total : total * 10 + (text[i] - '0');
    if (i == *at)
        return false;
    *at = i;
    *value = total;
    return true;
}

bool Literal(const std::string& text, size_t* at, const std::string& literal) {
    if (text.compare(*at, literal.size(), literal) != 0)
        return false;
    *at += literal.size();
    return true;
}

struct Header {
    int64_t line1, line2, column1, column2;
    bool old;      // "Characters N-M:"
    bool file;     // File "x", line...
    bool lineOnly; // "Line L:", a whole line
};

bool ParseLines(const std::string& line, size_t* at, const std::string& word, Header* h) {
    if (Literal(line, at, word + "s "))
        return Digits(line, at, &h->line1) && Literal(line, at, "-") && Digits(line, at, &h->line2);
    if (!Literal(line, at, word + " ") || !Digits(line, at, &h->line1))
        return false;
    h->line2 = h->line1;
    return true;
}

bool ParseColumns(const std::string& line, size_t* at, const std::string& marker, Header* h) {
    return Literal(line, at, marker) && Digits(line, at, &h->column1) && Literal(line, at, "-") &&
           Digits(line, at, &h->column2) && Literal(line, at, ":");
}

bool ParseHeader(const std::string& line, size_t at, Header* h) {
    *h = Header{};
    while (at < line.size() && (line[at] == ' ' || line.compare(at, 2, "# ") == 0))
        ++at;
    if (Literal(line, &at, "File \"")) {
        size_t quote = line.find_first_of("\"\r\n", at);
        if (quote == std::string::npos || line[quote] != '"')
            return false;
        at = quote + 1;
        h->file = true;
        return Literal(line, &at, ", ") && ParseLines(line, &at, "line", h) &&
               (Literal(line, &at, ":") || ParseColumns(line, &at, ", characters ", h));
    }
    if (line.compare(at, 1, "C") == 0) {
        h->old = true;
        return ParseColumns(line, &at, "Characters ", h);
    }
    if (!ParseLines(line, &at, "Line", h))
        return false;
    h->lineOnly = Literal(line, &at, ":");
    return h->lineOnly || ParseColumns(line, &at, ", characters ", h);
}

// The start of the line after the one at `at`, or npos.
size_t Next(const std::string& text, size_t at) {
    size_t lineFeed = text.find('\n', at);
    return lineFeed == std::string::npos ? lineFeed : lineFeed + 1;
}

// 1 error, 2 warning, 0 note: the first later line starting with a letter decides; a header
// first makes a note.
int Kind(const std::string& chunk, size_t header) {
    for (size_t line = Next(chunk, header); line != std::string::npos; line = Next(chunk, line)) {
        Header h;
        if (ParseHeader(chunk, line, &h))
            return 0;
        char c = line < chunk.size() ? chunk[line] : '\0';
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            continue;
        for (const char* error :
             {"Error:", "Error (", "Syntax error", "Illegal character", "Unbound value"})
            if (chunk.compare(line, std::strlen(error), error) == 0)
                return 1;
        if (chunk.compare(line, 7, "Warning") == 0 || chunk.compare(line, 5, "Alert") == 0)
            return 2;
        return 0;
    }
    return 0;
}

int64_t LineStart(const std::string& phrase, int64_t line) {
    if (line < 1)
        return -1;
    size_t start = 0;
    for (int64_t i = 1; i < line; ++i) {
        size_t lineFeed = phrase.find('\n', start);
        if (lineFeed == std::string::npos)
            return -1;
        start = lineFeed + 1;
    }
    return static_cast<int64_t>(start);
}

// The text of the line starting at `start`, without its LF and the CRs before it.
std::string LineText(const std::string& text, size_t start) {
    size_t end = text.find('\n', start);
    std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The empty lines the toplevel read before the phrase: the smallest k (up to 16) for which
// the phrase's line L - k is the source line it shows as L under the header at `header`.
int64_t ExpectedLinesBefore(const std::string& chunk, size_t header, const std::string& phrase,
                            int64_t line) {
    size_t lineFeed = chunk.find('\n', header);
    if (lineFeed == std::string::npos)
        return 0;
    size_t at = lineFeed + 1;
    while (at < chunk.size() && chunk[at] == ' ')
        ++at;
    int64_t number = 0;
    if (!Digits(chunk, &at, &number) || !Literal(chunk, &at, " | ") || number != line)
        return 0;
    std::string shown = LineText(chunk, at);
    for (int64_t k = 0; k < line && k <= 16; ++k) {
        int64_t start = LineStart(phrase, line - k);
        if (start >= 0 && LineText(phrase, static_cast<size_t>(start)) == shown)
            return k;
    }
    return 0;
}

// The whole decision restated: None and no span, or the mark and its span.
ErrorMark ExpectedLocation(const std::string& chunk, const std::string& phrase, int32_t* n,
                           int32_t* m) {
    *n = *m = 0;
    ErrorMark mark = ExpectedMark(chunk);
    size_t marker = chunk.find("Characters ");
    if (mark != ErrorMark::None && marker != std::string::npos) {
        size_t dash = chunk.find('-', marker + 11);
        if (dash == std::string::npos)
            return ErrorMark::None;
        size_t colon = chunk.find(':', dash + 1);
        if (colon == std::string::npos)
            return ErrorMark::None;
        *n = ExpectedInt(chunk.substr(marker + 11, dash - marker - 11));
        *m = ExpectedInt(chunk.substr(dash + 1, colon - dash - 1));
        return mark;
    }
    for (size_t line = 0; line != std::string::npos; line = Next(chunk, line)) {
        Header h;
        if (!ParseHeader(chunk, line, &h) || h.file || h.lineOnly || Kind(chunk, line) != 1)
            continue;
        if (h.old) {
            *n = static_cast<int32_t>(Clamp(h.column1));
            *m = static_cast<int32_t>(Clamp(h.column2));
        } else {
            int64_t before = ExpectedLinesBefore(chunk, line, phrase, h.line1);
            int64_t first = LineStart(phrase, h.line1 - before);
            int64_t second = LineStart(phrase, h.line2 - before);
            if (first < 0 || second < 0)
                return ErrorMark::None;
            *n = static_cast<int32_t>(Clamp(first + h.column1));
            *m = static_cast<int32_t>(Clamp(second + h.column2));
        }
        return mark == ErrorMark::None ? ErrorMark::OtherError : mark;
    }
    return ErrorMark::None;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    std::string chunk = input.Until('\0');
    std::string phrase = CString(input.Rest());

    FUZZ_CHECK(ErrorKeywordMark(chunk.c_str()) == ExpectedMark(chunk));

    // Only text[0..end) may be read: the numbers come from a block of exactly that size.
    std::vector<char> block(chunk.begin(), chunk.end());
    FUZZ_CHECK(ParseClampedInt(block.data(), block.data() + block.size()) == ExpectedInt(chunk));

    int32_t n = -7, m = -7;
    int32_t expectedN, expectedM;
    ErrorMark mark = FindErrorLocation(chunk.c_str(), phrase.c_str(), &n, &m);
    FUZZ_CHECK(mark == ExpectedLocation(chunk, phrase, &expectedN, &expectedM));
    FUZZ_CHECK(n == expectedN && m == expectedM);
    if (chunk.find("Characters ") == std::string::npos && mark != ErrorMark::None)
        FUZZ_CHECK(n >= 0 && m >= 0);

    // Every place the reports name is put in order and starts in the phrase or after it.
    std::vector<ReportSpan> spans = ReportSpans(chunk.c_str(), phrase.c_str());
    for (const ReportSpan& span : spans)
        FUZZ_CHECK(0 <= span.from && span.from <= span.to);

    // A click on any line of the chunk goes inside the text, and inside a phrase.
    for (size_t line = 0; line != std::string::npos; line = Next(chunk, line)) {
        ReportPlace place = PlaceOfReportLine(chunk.c_str(), static_cast<int32_t>(line));
        if (place.kind == PlaceKind::Phrase)
            FUZZ_CHECK(0 <= place.from && place.from <= place.to &&
                       place.to <= static_cast<int32_t>(line));
    }
    return 0;
}
