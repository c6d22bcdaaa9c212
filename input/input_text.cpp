// Pure text rules behind the input editor and phrase submission. Every index is checked against
// an explicit length, because the lines come from fixed buffers of the edit control.
#include "input/input_text.h"

#include "console/output_scan.h"
#include "ground/alloc.h"
#include "ground/ocaml_lex.h"
#include "ground/utf8.h"

#include <string>
#include <cstdlib>
#include <cstring>

namespace {

// The length of the line break at `text`, 0 when there is none.
size_t LineBreakAt(const char* text) {
    if (text[0] == '\r')
        return text[1] == '\n' ? 2 : 1;
    return text[0] == '\n' ? 1 : 0;
}

// `text` with each line break replaced by `lineEnd`, then `tail`.
char* ReplaceLineBreaks(const char* text, const char* lineEnd, const char* tail) {
    if (!text)
        text = "";
    size_t length = std::strlen(text);
    size_t endLength = std::strlen(lineEnd);
    size_t breaks = 0;
    for (size_t i = 0; i < length; ++i) {
        size_t width = LineBreakAt(text + i);
        breaks += width ? 1 : 0;
        i += width ? width - 1 : 0;
    }
    size_t size = length + breaks * endLength + std::strlen(tail) + 1;
    char* result = static_cast<char*>(CheckedAlloc(size));
    char* out = result;
    for (size_t i = 0; i < length;) {
        size_t width = LineBreakAt(text + i);
        if (width) {
            std::memcpy(out, lineEnd, endLength);
            out += endLength;
            i += width;
        } else {
            *out++ = text[i++];
        }
    }
    std::memcpy(out, tail, std::strlen(tail) + 1);
    return result;
}

bool IsBlankLine(const char* text) {
    for (; text && *text; ++text) {
        if (*text != ' ' && *text != '\t')
            return false;
    }
    return true;
}

} // namespace

LineList* SplitInputLines(const char* text) {
    LineList* lines = NewLineList();
    if (!text)
        return lines;
    size_t length = std::strlen(text);
    char* line = static_cast<char*>(CheckedAlloc(length + 1));
    size_t begin = 0;
    for (size_t i = 0;; ++i) {
        size_t width = i < length ? LineBreakAt(text + i) : 0;
        if (i < length && !width)
            continue;
        std::memcpy(line, text + begin, i - begin);
        line[i - begin] = '\0';
        AppendLine(lines, line);
        if (i >= length)
            break;
        i += width - 1;
        begin = i + 1;
    }
    std::free(line);
    return lines;
}

char* PasteText(const char* text) {
    return ReplaceLineBreaks(text, "\r\n", "");
}

char* ProgramInputWireText(const char* text) {
    return ReplaceLineBreaks(text, "\n", "\n");
}

int32_t CodePhraseEnd(const char* text, int32_t length, int32_t from) {
    return OcamlPhraseEnd(text, length, from);
}

int LastLineEndsPhrase(LineList* input) {
    if (!input || !LastLineText(input))
        return 0;
    // The lines as one text, so that a string or comment opened on an earlier line counts.
    std::string text;
    int32_t filled = -1;
    for (LineNode* node = input->first; node; node = node->next) {
        if (!IsBlankLine(node->text))
            filled = static_cast<int32_t>(text.size());
        text += node->text;
        text += '\n';
    }
    if (filled < 0)
        return 0;
    return CodePhraseEnd(text.data(), static_cast<int32_t>(text.size()), filled) >= 0 ? 1 : 0;
}

LineList* PhraseLines(LineList* input) {
    if (!input)
        return nullptr;
    int32_t last = -1;
    int32_t i = 0;
    for (LineNode* node = input->first; node; node = node->next, ++i)
        if (!IsBlankLine(node->text))
            last = i;
    if (last < 0)
        return CopyLineList(input);
    LineList* phrase = NewLineList();
    i = 0;
    for (LineNode* node = input->first; node && i <= last; node = node->next, ++i)
        AppendLine(phrase, node->text ? node->text : "");
    return phrase;
}

char* PhraseWireText(LineList* input) {
    char* joined = JoinLinesWithCrLf(input);
    if (!joined)
        return nullptr;
    size_t length = std::strlen(joined);
    char* wire = static_cast<char*>(CheckedAlloc(length + 2));
    std::memcpy(wire, joined, length);
    wire[length] = '\n';
    wire[length + 1] = '\0';
    std::free(joined);
    return wire;
}

char* PhraseDisplayText(LineList* input) {
    return JoinLinesWithBlanks(input);
}
