// Line list operations. Records and texts come from CheckedAlloc; the two joins grow their result
// with realloc, and a failed growth is handed to CheckedAlloc so it ends the program with the
// usual report naming the size that could not be had.
#include "input/line_list.h"

#include "ground/alloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

char* CopyText(const char* text) {
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    char* copy = static_cast<char*>(CheckedAlloc(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

// Grows `text` (holding `used` meaningful bytes) to `size` bytes. When realloc refuses,
// CheckedAlloc either finds the block after all or reports and ends the program.
char* GrowText(char* text, size_t used, size_t size) {
    char* grown = static_cast<char*>(std::realloc(text, size));
    if (grown)
        return grown;
    grown = static_cast<char*>(CheckedAlloc(size));
    std::memcpy(grown, text, used);
    std::free(text);
    return grown;
}

bool IsEmpty(const LineList* list) {
    return list->count == 0 || !list->first;
}

void ResetEmpty(LineList* list) {
    list->count = 0;
    list->first = nullptr;
}

LineNode* NewNode(LineNode* previous, const char* text) {
    LineNode* node = static_cast<LineNode*>(CheckedAlloc(sizeof(LineNode)));
    node->next = nullptr;
    node->previous = previous;
    node->text = CopyText(text);
    return node;
}

} // namespace

LineList* NewLineList() {
    LineList* list = static_cast<LineList*>(CheckedAlloc(sizeof(LineList)));
    ResetEmpty(list);
    return list;
}

int AppendLine(LineList* list, const char* text) {
    if (!list)
        return 0;
    if (list->count < 0 || !list->first)
        list->count = 0;
    LineNode* last = list->first;
    while (last && last->next)
        last = last->next;
    LineNode* node = NewNode(last, text);
    if (last)
        last->next = node;
    else
        list->first = node;
    list->count++;
    return 1;
}

namespace {

// Both joins: the lines in order, `separator` between them, but only once the result is
// not empty, so leading empty lines leave no trace while a later empty line still adds its
// separator. Lines without text are skipped.
char* JoinLines(LineList* list, const char* separator) {
    if (!list)
        return nullptr;
    if (IsEmpty(list)) {
        ResetEmpty(list);
        return nullptr;
    }
    size_t separatorLength = std::strlen(separator);
    char* result = static_cast<char*>(CheckedAlloc(1));
    size_t length = 0;
    result[0] = '\0';
    for (LineNode* node = list->first; node; node = node->next) {
        if (!node->text)
            continue;
        size_t lineLength = std::strlen(node->text);
        size_t gap = length > 0 ? separatorLength : 0;
        result = GrowText(result, length + 1, length + gap + lineLength + 1);
        std::memcpy(result + length, separator, gap);
        length += gap;
        std::memcpy(result + length, node->text, lineLength + 1);
        length += lineLength;
    }
    return result;
}

} // namespace

char* JoinLinesWithBlanks(LineList* list) {
    char* result = JoinLines(list, " ");
    for (char* c = result; c && *c; ++c) {
        if (*c == '\t' || *c == '\n' || *c == '\r')
            *c = ' ';
    }
    return result;
}

char* JoinLinesWithCrLf(LineList* list) {
    return JoinLines(list, "\r\n");
}

const char* LastLineText(LineList* list) {
    if (!list)
        return nullptr;
    if (IsEmpty(list)) {
        ResetEmpty(list);
        return nullptr;
    }
    LineNode* last = list->first;
    while (last->next)
        last = last->next;
    return last->text;
}

LineList* CopyLineList(const LineList* list) {
    if (!list)
        return nullptr;
    LineList* copy = NewLineList();
    if (!list->first || list->count <= 0)
        return copy;
    LineNode* last = nullptr;
    for (const LineNode* source = list->first; source; source = source->next) {
        LineNode* node = NewNode(last, source->text ? source->text : "");
        if (last)
            last->next = node;
        else
            copy->first = node;
        last = node;
        copy->count++;
    }
    return copy;
}

void FreeLineList(LineList* list) {
    if (!list)
        return;
    LineNode* node = list->first;
    while (node) {
        LineNode* next = node->next;
        std::free(node->text);
        std::free(node);
        node = next;
    }
    std::free(list);
}
