// The backward search of the history that Ctrl+R starts, as readline's: each character typed
// narrows to the newest phrase at or older than the one shown that holds the search text,
// Ctrl+R again goes to an older one, and the search ends keeping the phrase found or giving
// back what was typed before. Pure rules over a plain struct; the Win32 layer owns the one
// search of the console and shows what these return. Also the History dialog's filter.
#pragma once

#include "input/history.h"

#include <cstdint>
#include <string>

struct HistorySearch {
    bool active;
    std::string text;   // the search text, UTF-8
    std::string before; // the input when the search began, lines joined with CR LF
    int32_t found;      // the entry shown (0 = newest), -1 before any
    bool failed;        // the last step found no phrase
};

// The index of the newest entry at or older than `from` (0 = newest) one of whose lines holds
// `text` (case counts, as in readline); -1 for none. An empty text is in every entry.
int32_t FindPhraseHolding(HistoryNode* newest, int32_t from, const char* text);

// Starts a search (any earlier state dropped) with `input` as what Ctrl+G gives back.
void BeginHistorySearch(HistorySearch* search, const char* input);
// The steps below return the entry the input must now show, or -1 to leave it as it is (the
// step then failed, or changed nothing to show). Each does nothing on an inactive search.
// Ctrl+R: the next older entry holding the text.
int32_t SearchOlder(HistorySearch* search, HistoryNode* newest);
// A character typed: the text grows by `utf8`; the entry shown is kept while it still holds
// it, else an older one holding it is found.
int32_t TypeIntoSearch(HistorySearch* search, HistoryNode* newest, const char* utf8);
// Backspace: the text loses its last character and the newest entry holding it is found.
int32_t EraseFromSearch(HistorySearch* search, HistoryNode* newest);
// Ends the search; the input as it is stays (Enter, Esc) unless the caller gives `before`
// back (Ctrl+G).
void EndHistorySearch(HistorySearch* search);

// The status bar's line while the search runs: "History search: TEXT", with " (not found)"
// after a failed step.
std::string HistorySearchStatus(const HistorySearch& search);

// The History dialog's filter: whether an entry's display form holds `filter`, case folded
// (text_search.h); an empty filter keeps every entry.
bool HistoryFilterKeeps(const char* display, const char* filter);
