// The lines of the toplevel's reports, as both the colouring of output and the error marking
// read them. A report is its header line ("Line L, characters C1-C2:", "Lines L1-L2, ...",
// the old "Characters N-M:", "Line L:", or one naming a file), the source lines and carets
// under it, and a body line that begins with a letter: "Error: ..." (or "Error (warning N
// ...):"), "Warning ..." or "Alert ...", or an indented note such as "This '(' might be
// unmatched", which only adds a place to the report before it.
#pragma once

#include <cstdint>
#include <string>

// A header line: a place in the phrase ("Line L, characters C1-C2:", "Lines L1-L2, characters
// C1-C2:", the old "Characters N-M:", or a whole line "Line L:"), or one in a file (File
// "x.ml", line L, characters C1-C2:", "..., lines L1-L2, ...", or without the characters).
enum class HeaderKind { None, PhraseLines, PhraseCharacters, PhraseLineOnly, File };
struct ReportHeader {
    HeaderKind kind;
    int64_t firstLine, lastLine;     // from 1; 0 for PhraseCharacters
    int64_t firstColumn, lastColumn; // bytes into the line (into the phrase for PhraseCharacters)
    std::string file;                // File: the name between the quotes
};
// Reads the header that line `line` (terminated text) is, after any continuation-prompt blanks
// and "# " prompts in front; false, with kind None, when the line is no header.
bool ReadReportHeader(const char* line, ReportHeader* header);

// The small readers of report lines, each advancing *cursor over what it read: a run of at
// least one decimal digit (its value saturating past INT32_MAX), and the exact `text`. False,
// with *cursor where it was, when it is not there.
bool ReadDecimal(const char** cursor, int64_t* value);
bool ReadLiteral(const char** cursor, const char* text);

// The texts that make a body line an error's even without "Error:" before them (older
// toplevels wrote them alone), in the order the error marking prefers them.
constexpr int ErrorKeywordCount = 3;
constexpr const char* ErrorKeywords[ErrorKeywordCount] = {"Syntax error", "Illegal character",
                                                          "Unbound value"};

enum class ReportKind { Note, Error, Warning };
// What a body line says its report is: Error for "Error:", "Error (" or one of ErrorKeywords
// at its start, Warning for "Warning" or "Alert", else Note.
ReportKind KindOfBodyLine(const char* line);
// Whether `line` begins with an ASCII letter: the body of a report, where its source lines,
// carets and blank lines do not.
bool StartsWithLetter(const char* line);
