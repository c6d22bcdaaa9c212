// Reading an interpreter error report: which kind of error it names and which characters of the
// failed phrase it points at. Older toplevels write "Characters N-M:" with offsets into the
// phrase; since OCaml 4.08 the toplevel writes "Line L, characters C1-C2:" (or "Lines L1-L2,
// ...") with per-line columns, which are turned here into the same phrase offsets. The lines
// of a report are read by console/report_header.
#pragma once

#include "console/report_header.h"

#include <cstdint>
#include <string>
#include <vector>

// Which error a report names: by its keyword for the three the console always knew, else
// OtherError for any other "Error" body.
enum class ErrorMark { None, SyntaxError, UnboundValue, IllegalCharacter, OtherError };

// What the header at `header` (a line start of terminated text) introduces: the first later
// line that begins with a letter decides (KindOfBodyLine); a later header, or none, makes it
// a Note.
ReportKind KindOfReport(const char* header);

// The mark for the first of "Syntax error", "Illegal character", "Unbound value" (in that order
// of preference, case-sensitive) that `chunk` holds anywhere; None for none or a null chunk.
ErrorMark ErrorKeywordMark(const char* chunk);

// Decimal value of text[0..end) read as C's atoi does (leading white space, optional sign,
// digits up to the first non-digit; 0 without digits), but clamped to the int32 range instead
// of overflowing.
int32_t ParseClampedInt(const char* text, const char* end);

// The old report: the first "Characters ", the first "-" after it, the first ":" after that,
// wherever they stand; N and M are the texts between, converted by ParseClampedInt. 1 when all
// three are found, else 0 and *n, *m untouched.
int ParseCharactersReport(const char* chunk, int32_t* n, int32_t* m);

// The whole decision for one chunk of output. `phraseCrLf` is the phrase that the recall will
// show (its lines joined with CR LF), needed only for the line-based report; null is taken as
// an empty phrase. Returns the mark and sets *n and *m to the span's phrase offsets (M
// exclusive) when something must be marked; returns None and sets both to 0 otherwise.
//
// With one of the three keywords and "Characters " in the chunk the old report decides
// (ParseCharactersReport), as it always did. Otherwise the first header of the phrase
// (ReadReportHeader, File headers never) whose report is an Error decides; the mark is the
// keyword's when the chunk holds one, else OtherError. Warnings and notes mark nothing. For a
// PhraseLines header, line L starts just after the (L-1)-th LF of the phrase, and C counts
// bytes from there, as the interpreter counts; but when the source line the toplevel shows
// under the header ("L | text") is not the phrase's line L and is its line L - k (k up to 16),
// the toplevel read k empty lines before the phrase and every line named counts k less. A
// header naming a line the phrase does not have marks nothing.
ErrorMark FindErrorLocation(const char* chunk, const char* phraseCrLf, int32_t* n, int32_t* m);

// Every place in the phrase that the reports of `chunk` name, in their order, each with the kind
// of its report: an error's, a warning's (an alert's too), or, for a note (a place added to a
// report, "This '(' might be unmatched"), the kind of the report before it. Offsets count in
// `phraseCrLf` by the rules of FindErrorLocation, the span put in order; places in a file,
// whole lines and places the phrase does not have are left out.
struct ReportSpan {
    ReportKind kind;
    int32_t from, to;
};
std::vector<ReportSpan> ReportSpans(const char* chunk, const char* phraseCrLf);

// The phrase offsets [*n, *m) that the phrase header at `header` (a line start of terminated
// text, the source line shown under it following) names in `phraseCrLf` (null as empty), by
// the rules above; false when the phrase has no such line or the header is none of the phrase.
bool PlaceInPhrase(const char* header, const char* phraseCrLf, int32_t* n, int32_t* m);

// What a double click on a line of the console goes to. `text` (terminated) holds the console's
// lines from some line above the clicked one to the line after it, CR LF between them;
// `lineStart` is the byte where the clicked line starts. A phrase header goes to its span in
// the phrase shown above it: the nearest line above that begins with "# " starts the phrase
// (after the prompt), which ends with the first of its lines that holds ";;" (at the latest
// just before the clicked line); from and to are bytes of `text`, inside the phrase. A File
// header gives its file and line. A span named backwards is put in order.
enum class PlaceKind { None, Phrase, File };
struct ReportPlace {
    PlaceKind kind;
    int32_t from, to; // Phrase
    std::string file; // File
    int64_t line;     // File
};
ReportPlace PlaceOfReportLine(const char* text, int32_t lineStart);

// The output of one answer, gathered poll by poll until its prompt arrives, so that a report
// and its prompt may come in different chunks. Holds the last ReportTextCapacity - 1 bytes:
// a report stands at the end of its answer, just before the prompt.
constexpr int32_t ReportTextCapacity = 32768;
struct AnswerReport {
    char text[ReportTextCapacity]; // NUL-terminated
    int32_t length;
};

// Empties the gathered text.
void ClearReport(AnswerReport* report);
// Adds chunk[0..length), which holds no NUL byte; the oldest bytes go when it is full.
void GatherReport(AnswerReport* report, const char* chunk, int32_t length);
