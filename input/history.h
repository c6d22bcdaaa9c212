// The history of sent phrases, newest first, and the moves of the recall cursor over it. The
// Win32 layer owns the process-wide `History` (its newest entry) and `HistoryCursor`; these
// functions only take them, so every rule can be checked without a window.
#pragma once

#include "input/line_list.h"

#include <cstdint>

struct HistoryNode {
    HistoryNode* next;     // the next older entry, or null
    HistoryNode* previous; // the next newer entry; null for the newest
    LineList* lines;       // the phrase as it was sent; owned by the entry
};

// Entries are numbered from 0 at the newest; entry k is k steps along `next`.

// Makes `list` the newest entry of the history whose newest entry is *newest; the entry takes
// ownership of the list. Returns 1 when pushed. Returns 0, and takes nothing, when `newest` or
// `list` is null, or when the list is empty (count 0 or first null): such a list is reset to
// count 0 / first null and stays the caller's to free.
int PushHistory(HistoryNode** newest, LineList* list);

// Entry `index`, or null when the history has fewer entries or the index is negative.
HistoryNode* HistoryEntry(HistoryNode* newest, int32_t index);

// Number of entries.
int32_t HistoryCount(const HistoryNode* newest);

// Display form (JoinLinesWithBlanks) of entry `index`, a new text owned by the caller (free()).
// "" when the index names no entry. Never null.
char* HistoryText(HistoryNode* newest, int32_t index);

// The entry Ctrl+P moves to: the newest when `cursor` is null, else the cursor's older
// neighbour. Null when there is none (empty history, or the cursor at the oldest entry); the
// caller then changes nothing. On a candidate the caller sets its cursor to it and replaces
// its input with CopyLineList of the candidate's lines.
HistoryNode* OlderHistoryEntry(HistoryNode* newest, HistoryNode* cursor);

// The entry Ctrl+N moves to: the cursor's newer neighbour. Null when the cursor or the history
// is null, or the cursor is at the newest entry; the caller then changes nothing.
HistoryNode* NewerHistoryEntry(HistoryNode* newest, HistoryNode* cursor);

// Puts the history whose newest entry is `older` beneath the oldest entry of *newest (it
// becomes the whole history when *newest is empty): phrases of an earlier run read after this
// run sent its own go under them. Nothing for a null `newest` or `older`.
void AppendOlderHistory(HistoryNode** newest, HistoryNode* older);

// Frees every entry and its lines. The program keeps its history until it ends; this is for
// callers that own a history of their own.
void FreeHistory(HistoryNode* newest);
