// Report lines, read with bounded scans over terminated text: a line cut anywhere by the end
// of a read is simply not a header. Numbers saturate instead of overflowing: the toplevel's
// output is not ours to trust.
#include "console/report_header.h"

#include <cstring>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The blanks of continuation prompts and the "# " of prompts queued behind that come in front
// of a header while the toplevel reads a phrase of several lines.
const char* SkipPrompts(const char* line) {
    while (*line == ' ' || (line[0] == '#' && line[1] == ' '))
        ++line;
    return line;
}

// "L1-L2" or "L" after "Lines " or "Line " (or "lines " / "line " in a File header).
bool ReadLines(const char** c, bool capital, ReportHeader* header) {
    if (ReadLiteral(c, capital ? "Lines " : "lines ")) {
        return ReadDecimal(c, &header->firstLine) && ReadLiteral(c, "-") &&
               ReadDecimal(c, &header->lastLine);
    }
    if (!ReadLiteral(c, capital ? "Line " : "line ") || !ReadDecimal(c, &header->firstLine))
        return false;
    header->lastLine = header->firstLine;
    return true;
}

bool ReadColumns(const char** c, const char* marker, ReportHeader* header) {
    return ReadLiteral(c, marker) && ReadDecimal(c, &header->firstColumn) && ReadLiteral(c, "-") &&
           ReadDecimal(c, &header->lastColumn) && ReadLiteral(c, ":");
}

bool ReadFileHeader(const char* c, ReportHeader* header) {
    if (!ReadLiteral(&c, "File \""))
        return false;
    const char* name = c;
    size_t length = std::strcspn(name, "\"\r\n");
    if (name[length] != '"')
        return false;
    c = name + length + 1;
    if (!ReadLiteral(&c, ", ") || !ReadLines(&c, false, header))
        return false;
    if (!ReadLiteral(&c, ":") && !ReadColumns(&c, ", characters ", header))
        return false;
    header->file.assign(name, length);
    header->kind = HeaderKind::File;
    return true;
}

} // namespace

bool ReadDecimal(const char** cursor, int64_t* value) {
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

bool ReadLiteral(const char** cursor, const char* text) {
    size_t length = std::strlen(text);
    if (std::strncmp(*cursor, text, length) != 0)
        return false;
    *cursor += length;
    return true;
}

bool ReadReportHeader(const char* line, ReportHeader* header) {
    *header = ReportHeader{};
    const char* c = SkipPrompts(line);
    bool read = false;
    if (ReadFileHeader(c, header))
        return true;
    if (*c == 'C') {
        read = ReadColumns(&c, "Characters ", header);
        header->kind = HeaderKind::PhraseCharacters;
    } else if (ReadLines(&c, true, header)) {
        // The toplevel names a whole line when it has no characters to name (an unbound
        // module in 4.13).
        read = ReadLiteral(&c, ":");
        header->kind = HeaderKind::PhraseLineOnly;
        if (!read) {
            read = ReadColumns(&c, ", characters ", header);
            header->kind = HeaderKind::PhraseLines;
        }
    }
    if (!read)
        *header = ReportHeader{};
    return read;
}

bool StartsWithLetter(const char* line) {
    return (*line >= 'A' && *line <= 'Z') || (*line >= 'a' && *line <= 'z');
}

ReportKind KindOfBodyLine(const char* line) {
    const char* c = line;
    if (ReadLiteral(&c, "Error") && (*c == ':' || (c[0] == ' ' && c[1] == '(')))
        return ReportKind::Error;
    for (const char* keyword : ErrorKeywords) {
        c = line;
        if (ReadLiteral(&c, keyword))
            return ReportKind::Error;
    }
    c = line;
    if (ReadLiteral(&c, "Warning") || ReadLiteral(&c, "Alert"))
        return ReportKind::Warning;
    return ReportKind::Note;
}
