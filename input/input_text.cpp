// Pure text rules behind the input editor and phrase submission. Every index is checked against
// an explicit length, because the lines come from fixed buffers of the edit control.
#include "input/input_text.h"

#include "shell/alloc.h"

#include <cstdlib>
#include <cstring>

namespace {

bool IsWordBreak(char c) {
    return c == ' ' || c == '\t' || c == '(';
}

} // namespace

int WordAtColumn(const char* line, int32_t length, int32_t column, char* dest, int32_t capacity) {
    if (capacity < 1)
        return 1;
    dest[0] = '\0';
    if (!line || length <= 0)
        return 1;
    // The line's text ends at a NUL: a word is never looked for across one, in either direction.
    if (const void* nul = std::memchr(line, '\0', static_cast<size_t>(length)))
        length = static_cast<int32_t>(static_cast<const char*>(nul) - line);
    if (column < 0 || column >= length)
        return 1;
    int32_t begin = column;
    while (!IsWordBreak(line[begin]) && begin > 0)
        --begin;
    if (line[begin] == ' ' || line[begin] == '\t')
        ++begin;
    int32_t end = column;
    while (end < length && !IsWordBreak(line[end]))
        ++end;
    int32_t wordLength = end > begin ? end - begin : 0;
    if (wordLength > capacity - 1)
        wordLength = capacity - 1;
    std::memcpy(dest, line + begin, static_cast<size_t>(wordLength));
    dest[wordLength] = '\0';
    return 1;
}

int32_t StripPromptMark(char* text, int32_t length) {
    if (length < 0)
        length = 0;
    if (length >= 2 && text[0] == '#' && text[1] == ' ') {
        std::memmove(text, text + 2, static_cast<size_t>(length - 2));
        length -= 2;
    }
    text[length] = '\0';
    return length;
}

int32_t CleanPastedLine(char* text, int32_t length) {
    length = StripPromptMark(text, length);
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] == '\n' || text[i] == '\r')
            text[i] = ' ';
    }
    return length;
}

int TextEndsPhrase(const char* text) {
    return text && std::strstr(text, ";;") ? 1 : 0;
}

int LastLineEndsPhrase(LineList* input) {
    return TextEndsPhrase(LastLineText(input));
}

char* PhraseWireText(LineList* input) {
    char* joined = JoinLinesWithCrLf(input);
    if (!joined)
        return nullptr;
    size_t length = std::strlen(joined);
    char* wire =
        static_cast<char*>(CheckedAlloc(length > INT32_MAX - 2 ? -1 : int32_t(length + 2)));
    std::memcpy(wire, joined, length);
    wire[length] = '\n';
    wire[length + 1] = '\0';
    std::free(joined);
    return wire;
}

char* PhraseDisplayText(LineList* input) {
    return JoinLinesWithBlanks(input);
}
