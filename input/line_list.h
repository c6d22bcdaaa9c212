// The line list: an ordered list of owned 8-bit text lines that holds one phrase, both the one
// being typed and every phrase kept in the history. Plain functions over a plain struct, so the
// input editor, the history and the tests all share one set of rules, including the repairs of
// a list whose count and chain disagree.
#pragma once

#include <cstdint>

struct LineNode {
    LineNode* next;     // the following line, or null
    LineNode* previous; // the preceding line; null for the first node
    char* text;         // NUL-terminated, no line break; owned by the node (may be null)
};

struct LineList {
    int32_t count;   // number of lines
    LineNode* first; // the first line, or null
};

// Lines are counted from 0 at `first`. Every text stored is a fresh copy; the caller keeps its
// own. A list is empty when `count` is 0 or `first` is null, and inconsistent when only one of
// the two says so. Operations that change a list return 1 on success and 0 on failure, leaving
// the list as it was apart from the repairs named below. Allocation failure is fatal
// (CheckedAlloc).

// A new empty list, owned by the caller (FreeLineList).
LineList* NewLineList();

// Appends a copy of `text` (null stores a null text). A negative `count` or a null `first` sets
// `count` to 0 first. 0 only when `list` is null.
int AppendLine(LineList* list, const char* text);

// Display form: the lines joined with single blanks, then every tab, LF and CR made a blank.
// Nodes without text are skipped; a separator is written only after a non-empty result, so
// leading empty lines leave no trace. A new text owned by the caller (free()); null for a null
// list, and null for an empty list, which is reset to count 0 / first null.
char* JoinLinesWithBlanks(LineList* list);

// Wire form: the lines joined with "\r\n", same separator rule, tabs kept. Ownership and the
// empty-list reset as JoinLinesWithBlanks.
char* JoinLinesWithCrLf(LineList* list);

// The last line's text, still owned by the list. Null for a null list; null for an empty list,
// which is reset to count 0 / first null.
const char* LastLineText(LineList* list);

// A deep copy owned by the caller; the source is never changed. An empty (or negative-count)
// source gives a new empty list. Null only for a null source. The copy's count is the number of
// nodes actually copied, and a null source text becomes an empty text.
LineList* CopyLineList(const LineList* list);

// Frees every node along `next` regardless of `count`, then the list. Null is ignored.
void FreeLineList(LineList* list);
