// The sent-phrase history: a doubly linked chain that only grows at the newest end. The cursor
// moves are pure lookups so the window code decides what to replace on screen.
#include "input/history.h"

#include "ground/alloc.h"

#include <cstdlib>

int PushHistory(HistoryNode** newest, LineList* list) {
    if (!newest || !list)
        return 0;
    if (list->count == 0 || !list->first) {
        list->count = 0;
        list->first = nullptr;
        return 0;
    }
    HistoryNode* node = static_cast<HistoryNode*>(CheckedAlloc(sizeof(HistoryNode)));
    node->next = *newest;
    node->previous = nullptr;
    node->lines = list;
    if (*newest)
        (*newest)->previous = node;
    *newest = node;
    return 1;
}

HistoryNode* HistoryEntry(HistoryNode* newest, int32_t index) {
    if (index < 0)
        return nullptr;
    HistoryNode* entry = newest;
    for (int32_t i = 0; entry && i < index; ++i)
        entry = entry->next;
    return entry;
}

int32_t HistoryCount(const HistoryNode* newest) {
    int32_t count = 0;
    for (const HistoryNode* entry = newest; entry; entry = entry->next)
        ++count;
    return count;
}

char* HistoryText(HistoryNode* newest, int32_t index) {
    HistoryNode* entry = HistoryEntry(newest, index);
    char* text = entry ? JoinLinesWithBlanks(entry->lines) : nullptr;
    if (!text) {
        // Callers submit the result as it is; an empty text submits nothing.
        text = static_cast<char*>(CheckedAlloc(1));
        text[0] = '\0';
    }
    return text;
}

HistoryNode* OlderHistoryEntry(HistoryNode* newest, HistoryNode* cursor) {
    return cursor ? cursor->next : newest;
}

HistoryNode* NewerHistoryEntry(HistoryNode* newest, HistoryNode* cursor) {
    if (!newest || !cursor)
        return nullptr;
    return cursor->previous;
}

void AppendOlderHistory(HistoryNode** newest, HistoryNode* older) {
    if (!newest || !older)
        return;
    if (!*newest) {
        *newest = older;
        return;
    }
    HistoryNode* oldest = *newest;
    while (oldest->next)
        oldest = oldest->next;
    oldest->next = older;
    older->previous = oldest;
}

void FreeHistory(HistoryNode* newest) {
    while (newest) {
        HistoryNode* older = newest->next;
        FreeLineList(newest->lines);
        std::free(newest);
        newest = older;
    }
}
