// Finding a top-level phrase: one pass of the colouring rule over the buffer gives every byte
// its lexical class, then the phrase's bounds are the nearest starts before and after the
// caret. The buffer is styled whole because a comment opened far above still hides a "let".
#include "editor/top_phrase.h"

#include "console/code_style.h"
#include "input/input_text.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr const char* OpeningKeywords[] = {"let",   "type",     "module",  "open",
                                           "class", "external", "include", "exception"};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '\'' || static_cast<unsigned char>(c) >= 0x80;
}

bool StyledAs(const std::vector<uint8_t>& styles, int32_t at, ConsoleStyle style) {
    return styles[static_cast<size_t>(at)] == static_cast<uint8_t>(style);
}

// A line starting at `at` with a keyword that opens a top-level item or with a directive.
bool OpensItem(const char* text, int32_t length, const std::vector<uint8_t>& styles, int32_t at) {
    if (at >= length || !StyledAs(styles, at, ConsoleStyle::Keyword))
        return false;
    if (text[at] == '#')
        return true;
    int32_t end = at;
    while (end < length && IsNameByte(text[end]))
        ++end;
    for (const char* keyword : OpeningKeywords) {
        size_t size = std::strlen(keyword);
        if (static_cast<size_t>(end - at) == size && std::memcmp(text + at, keyword, size) == 0)
            return true;
    }
    return false;
}

bool IsCodeSemicolons(const char* text, int32_t length, const std::vector<uint8_t>& styles,
                      int32_t at) {
    return at + 1 < length && text[at] == ';' && text[at + 1] == ';' &&
           StyledAs(styles, at, ConsoleStyle::Operator) &&
           StyledAs(styles, at + 1, ConsoleStyle::Operator);
}

// Every place where a phrase begins, in order; the buffer's start first.
std::vector<int32_t> PhraseStarts(const char* text, int32_t length) {
    std::vector<uint8_t> styles(static_cast<size_t>(length) + 1);
    StyleCode(text, length, styles.data());
    std::vector<int32_t> starts = {0};
    for (int32_t i = 0; i < length; ++i) {
        if (i > 0 && text[i - 1] == '\n' && OpensItem(text, length, styles, i)) {
            if (starts.back() != i)
                starts.push_back(i);
        } else if (IsCodeSemicolons(text, length, styles, i)) {
            starts.push_back(i + 2);
            ++i;
        }
    }
    return starts;
}

// [from, to) without the blanks at either end.
void TrimBlanks(const char* text, int32_t* from, int32_t* to) {
    while (*from < *to && IsBlank(text[*from]))
        ++*from;
    while (*to > *from && IsBlank(text[*to - 1]))
        --*to;
}

} // namespace

TopPhrase PhraseOfSpan(const char* text, int32_t length, int32_t from, int32_t to) {
    if (!text || length < 0)
        length = 0;
    from = from < 0 ? 0 : from > length ? length : from;
    to = to < 0 ? 0 : to > length ? length : to;
    if (to < from)
        std::swap(from, to);
    TrimBlanks(text, &from, &to);
    TopPhrase place = {from, to, 1, 0};
    int32_t lineStart = 0;
    for (int32_t i = 0; i < from; ++i)
        if (text[i] == '\n') {
            ++place.firstLine;
            lineStart = i + 1;
        }
    place.firstColumn = from - lineStart;
    return place;
}

TopPhrase TopPhraseAt(const char* text, int32_t length, int32_t caret) {
    if (!text || length <= 0)
        return {0, 0, 1, 0};
    if (caret > length)
        caret = length;
    if (caret < 0)
        caret = 0;
    std::vector<int32_t> starts = PhraseStarts(text, length);
    starts.push_back(length);
    // The last phrase that begins at or before the caret, then back over empty ones.
    size_t index = 0;
    while (index + 2 < starts.size() && starts[index + 1] <= caret)
        ++index;
    int32_t from = 0;
    int32_t to = 0;
    for (size_t i = index + 1; i-- > 0;) {
        from = starts[i];
        to = starts[i + 1];
        TrimBlanks(text, &from, &to);
        // Blanks before the phrase's text count as the phrase before: the caret is past it.
        if (from < to && (from <= caret || i == 0))
            break;
    }
    // Only blanks before the caret: the first phrase after it.
    for (size_t i = index + 1; from >= to && i + 1 < starts.size(); ++i) {
        from = starts[i];
        to = starts[i + 1];
        TrimBlanks(text, &from, &to);
    }
    if (from >= to)
        return {0, 0, 1, 0};
    return PhraseOfSpan(text, length, from, to);
}

std::string PhraseToSend(const char* text, int32_t length) {
    int32_t from = 0;
    int32_t to = text ? length : 0;
    TrimBlanks(text, &from, &to);
    if (from >= to)
        return "";
    // The console holds no NUL byte: one in the file goes.
    std::string code;
    for (int32_t i = from; i < to; ++i)
        if (text[i] != '\0')
            code += text[i];
    std::vector<uint8_t> styles(code.size() + 1);
    StyleCode(code.data(), static_cast<int32_t>(code.size()), styles.data());
    // Ended when only blanks and comments follow the last ";;" of code.
    bool ended = false;
    for (int32_t i = static_cast<int32_t>(code.size()); i-- > 0;) {
        if (i > 0 &&
            IsCodeSemicolons(code.data(), static_cast<int32_t>(code.size()), styles, i - 1)) {
            ended = true;
            break;
        }
        if (!IsBlank(code[static_cast<size_t>(i)]) && !StyledAs(styles, i, ConsoleStyle::Comment))
            break;
    }
    if (!ended)
        code += ";;";
    char* crLf = PasteText(code.c_str());
    std::string sent = crLf;
    std::free(crLf);
    return sent;
}
