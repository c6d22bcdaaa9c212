// Reports as places in a buffer. The header lines are read by console/report_header, the
// places in a phrase by input/error_location; what is added here is the move from the phrase
// to the lines of the file it came from.
#include "editor/file_report.h"

#include "input/error_location.h"

#include <cstring>
#include <utility>

namespace {

const char* NextLine(const char* line) {
    const char* end = std::strchr(line, '\n');
    return end ? end + 1 : nullptr;
}

// Line (from 0) and column of byte `at` of the phrase.
void PhrasePlace(const char* phrase, int32_t at, int64_t* line, int64_t* column) {
    *line = 0;
    int32_t lineStart = 0;
    for (int32_t i = 0; i < at && phrase[i]; ++i)
        if (phrase[i] == '\n') {
            ++*line;
            lineStart = i + 1;
        }
    *column = at - lineStart;
}

bool IsSlash(char c) {
    return c == '/' || c == '\\';
}

bool HasDrive(const std::string& name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

bool IsAbsolute(const std::string& name) {
    return HasDrive(name) || (!name.empty() && IsSlash(name[0]));
}

} // namespace

std::vector<FileReport> FileReportsIn(const char* output) {
    std::vector<FileReport> reports;
    ReportKind last = ReportKind::Error;
    for (const char* line = output; line && *line; line = NextLine(line)) {
        ReportHeader header;
        if (!ReadReportHeader(line, &header) || header.kind != HeaderKind::File)
            continue;
        ReportKind kind = KindOfReport(line);
        if (kind == ReportKind::Note)
            kind = last;
        last = kind;
        reports.push_back({header.file, kind, header.firstLine, header.firstColumn, header.lastLine,
                           header.lastColumn});
    }
    return reports;
}

std::vector<FileReport> PhraseReportsIn(const char* output, const char* phraseCrLf,
                                        const TopPhrase& sent) {
    std::vector<FileReport> reports;
    if (!output || !phraseCrLf)
        return reports;
    for (const ReportSpan& span : ReportSpans(output, phraseCrLf)) {
        FileReport report = {std::string(), span.kind, 0, 0, 0, 0};
        PhrasePlace(phraseCrLf, span.from, &report.firstLine, &report.firstColumn);
        PhrasePlace(phraseCrLf, span.to, &report.lastLine, &report.lastColumn);
        if (report.firstLine == 0)
            report.firstColumn += sent.firstColumn;
        if (report.lastLine == 0)
            report.lastColumn += sent.firstColumn;
        report.firstLine += sent.firstLine;
        report.lastLine += sent.firstLine;
        if (report.firstLine == report.lastLine && report.lastColumn == report.firstColumn)
            ++report.lastColumn; // a place of no width is not a whole line
        reports.push_back(report);
    }
    return reports;
}

std::vector<LineSpan> SpansOnLines(const char* text, int32_t length, const FileReport& report) {
    std::vector<LineSpan> spans;
    if (!text || report.firstLine < 1 || report.lastLine < report.firstLine)
        return spans;
    bool wholeLine =
        report.firstLine == report.lastLine && report.firstColumn == 0 && report.lastColumn == 0;
    int64_t line = 1;
    int32_t lineStart = 0;
    for (int32_t i = 0; i <= length && line <= report.lastLine; ++i) {
        if (i < length && text[i] != '\n')
            continue;
        if (line >= report.firstLine) {
            int32_t width = i - lineStart;
            if (width > 0 && text[i - 1] == '\r')
                --width;
            int64_t start = line == report.firstLine ? report.firstColumn : 0;
            int64_t end = line == report.lastLine && !wholeLine ? report.lastColumn : width;
            if (start > width)
                start = width;
            if (end > width)
                end = width;
            if (end < start && report.firstLine == report.lastLine)
                std::swap(start, end); // a span named backwards
            if (end == start && report.firstLine == report.lastLine)
                ++end; // at the line's end too: the control shows the break's place
            // An empty line inside a span of several has nothing to underline.
            if (end > start)
                spans.push_back({static_cast<int32_t>(line), static_cast<int32_t>(start),
                                 static_cast<int32_t>(end)});
        }
        ++line;
        lineStart = i + 1;
    }
    return spans;
}

std::string ReportedFilePath(const std::string& name, const std::string& folder) {
    std::string joined = IsAbsolute(name) || folder.empty() ? name : folder + "\\" + name;
    // The parts after the root, "." dropped and ".." taking the part before it away.
    size_t root = 0;
    if (HasDrive(joined))
        root = 2;
    std::string prefix = joined.substr(0, root);
    while (root < joined.size() && IsSlash(joined[root])) {
        prefix += '\\';
        ++root;
    }
    std::vector<std::string> parts;
    size_t at = root;
    while (at <= joined.size()) {
        size_t end = at;
        while (end < joined.size() && !IsSlash(joined[end]))
            ++end;
        std::string part = joined.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (prefix.empty())
                parts.push_back(part); // a relative name keeps what it cannot resolve
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string path = prefix;
    for (size_t i = 0; i < parts.size(); ++i)
        path += (i ? "\\" : "") + parts[i];
    return path;
}
