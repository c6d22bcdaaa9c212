// The history search's steps. A step that finds nothing leaves the entry shown and marks the
// search failed, so the user sees the last phrase that matched, as readline shows it.
#include "input/history_search.h"

#include "ground/text_search.h"

namespace {

bool EntryHolds(const HistoryNode* entry, const char* text) {
    if (!*text)
        return true;
    for (const LineNode* line = entry->lines ? entry->lines->first : nullptr; line;
         line = line->next) {
        if (line->text && TextHolds(line->text, text, SearchMatchCase))
            return true;
    }
    return false;
}

// The entry to show after a step that looked from `from` on.
int32_t Step(HistorySearch* search, HistoryNode* newest, int32_t from) {
    int32_t found = FindPhraseHolding(newest, from, search->text.c_str());
    search->failed = found < 0;
    if (found < 0 || found == search->found)
        return -1;
    search->found = found;
    return found;
}

} // namespace

int32_t FindPhraseHolding(HistoryNode* newest, int32_t from, const char* text) {
    if (from < 0)
        from = 0;
    int32_t index = from;
    for (HistoryNode* entry = HistoryEntry(newest, from); entry; entry = entry->next, ++index) {
        if (EntryHolds(entry, text ? text : ""))
            return index;
    }
    return -1;
}

void BeginHistorySearch(HistorySearch* search, const char* input) {
    search->active = true;
    search->text.clear();
    search->before = input ? input : "";
    search->found = -1;
    search->failed = false;
}

int32_t SearchOlder(HistorySearch* search, HistoryNode* newest) {
    if (!search->active)
        return -1;
    return Step(search, newest, search->found + 1);
}

int32_t TypeIntoSearch(HistorySearch* search, HistoryNode* newest, const char* utf8) {
    if (!search->active || !utf8)
        return -1;
    search->text += utf8;
    return Step(search, newest, search->found < 0 ? 0 : search->found);
}

int32_t EraseFromSearch(HistorySearch* search, HistoryNode* newest) {
    if (!search->active || search->text.empty())
        return -1;
    // The last character: its lead byte and the continuation bytes after it.
    size_t end = search->text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(search->text[end]) & 0xC0) == 0x80)
        --end;
    search->text.erase(end);
    return Step(search, newest, 0);
}

void EndHistorySearch(HistorySearch* search) {
    search->active = false;
    search->failed = false;
}

std::string HistorySearchStatus(const HistorySearch& search) {
    return "History search: " + search.text + (search.failed ? " (not found)" : "");
}

bool HistoryFilterKeeps(const char* display, const char* filter) {
    return TextHolds(display, filter, 0);
}
