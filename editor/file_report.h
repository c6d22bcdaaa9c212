// The toplevel's reports as places in files: those that name a file ("File "x.ml", line L,
// characters A-B:"), and those about a phrase sent from an editor window, whose lines count
// from the phrase's first. Both become lines and byte columns of the file's buffer, where the
// editor window puts its squiggles.
#pragma once

#include "console/report_header.h"
#include "editor/top_phrase.h"

#include <cstdint>
#include <string>
#include <vector>

// A reported place: lines from 1, byte columns from 0 (lastColumn on lastLine, excluded); both
// columns 0 on one line name the whole line. `file` is as the report wrote it; empty for a
// phrase's report.
struct FileReport {
    std::string file;
    ReportKind kind;
    int64_t firstLine, firstColumn, lastLine, lastColumn;
};

// Every report of `output` (terminated text, the toplevel's lines) that names a file, in order;
// a note takes the kind of the report before it.
std::vector<FileReport> FileReportsIn(const char* output);

// The reports of `output` about the phrase `phraseCrLf` as the console sent it, moved to the
// place `sent` of the buffer where the phrase was taken from (its first line counts from
// sent.firstColumn). Places the phrase does not have are left out.
std::vector<FileReport> PhraseReportsIn(const char* output, const char* phraseCrLf,
                                        const TopPhrase& sent);

// A report's place as one span per line of text[0..length): lines beyond the text go; columns
// stay inside their line (its break excluded); a place of no width gets the byte after it.
struct LineSpan {
    int32_t line, start, end;
};
std::vector<LineSpan> SpansOnLines(const char* text, int32_t length, const FileReport& report);

// The file a report names: an absolute name as it is, a relative one in `folder`; "." and ".."
// parts resolved and every slash made a backslash, so that the name compares with an open
// window's path.
std::string ReportedFilePath(const std::string& name, const std::string& folder);
