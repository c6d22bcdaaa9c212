// The history file kept between runs: plain text a user can read, the phrases oldest first,
// each phrase's lines as typed and then an empty line. A line that could be mistaken for
// that end (an empty line), or that holds a CR or LF or starts with a backslash, is written
// after a backslash with \\ \r \n escaped, so that every phrase comes back as it went. The
// text is UTF-8, as the phrases are; a line of an older file that is not (written in the
// 8-bit code page of its time) is read by the Windows-1252 table, so no phrase is lost.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

using HistoryPhrase = std::vector<std::string>;    // its lines
using HistoryPhrases = std::vector<HistoryPhrase>; // oldest first

// The file's first line.
constexpr const char* HistoryFileHeader = "(* Kestrune history: phrases oldest first, each "
                                          "followed by an empty line *)";
// How many phrases the file keeps: the newest.
constexpr size_t HistoryFileLimit = 1000;

// The file's text (lines end with CR LF) for the newest HistoryFileLimit phrases.
std::string FormatHistoryFile(const HistoryPhrases& phrases);

// The phrases of a file's text; false, with `phrases` untouched, for a damaged text: no
// header, a NUL byte, a phrase cut off before its empty line, or a bad escape. Phrases without
// lines are skipped.
bool ParseHistoryFile(const std::string& text, HistoryPhrases* phrases);

// The phrases to write when this run ends: those of the file as it is now, then this run's
// new ones, the newest HistoryFileLimit of them.
HistoryPhrases MergeHistory(const HistoryPhrases& inFile, const HistoryPhrases& added);
