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
    // A CR at the very end is followed by the terminator, so reading text[1] stays inside the
    // text.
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
        // Together with the loop's own ++i this steps over the whole break, so the LF of a CR LF
        // is not counted again.
        i += width ? width - 1 : 0;
    }
    // An upper bound, since `length` still includes the old breaks: "a\r\nb" with "\n" as both
    // line end and tail reserves 4 + 1 + 1 + 1 = 7 bytes and fills 5.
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

// Null counts as blank, so LastLineEndsPhrase passes over nodes without text.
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
    // One buffer, as long as the whole text, serves every line because AppendLine stores a copy.
    char* line = static_cast<char*>(CheckedAlloc(length + 1));
    size_t begin = 0;
    for (size_t i = 0;; ++i) {
        // The end of the text acts as a last break, so "a\r\n" yields "a" and then an empty line.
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
    // The tail is added even after a final break: "a\r\n" becomes "a\n\n".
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
    // Two bytes beyond the joined text: the closing LF and the terminator.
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

namespace {

// The index after the line break that ends the line holding text[at], or -1 when that line
// is the last and unfinished.
int32_t AfterLineEnd(const char* text, int32_t length, int32_t at) {
    for (int32_t i = at; i < length; ++i) {
        if (text[i] == '\n')
            return i + 1;
        if (text[i] == '\r')
            return i + 1 < length && text[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return -1;
}

// [from, to) of `text` without the blank lines that lead it, its line breaks made CR LF.
std::string PhraseText(const char* text, int32_t from, int32_t to) {
    int32_t start = from;
    for (int32_t i = from; i < to; ++i) {
        if (text[i] == '\r' || text[i] == '\n')
            start = i + 1;
        else if (text[i] != ' ' && text[i] != '\t')
            break;
    }
    std::string piece(text + start, static_cast<size_t>(to - start));
    char* joined = PasteText(piece.c_str());
    std::string phrase = joined;
    std::free(joined);
    // The line break that finished the phrase's last line is Enter's, not the phrase's.
    while (!phrase.empty() && (phrase.back() == '\n' || phrase.back() == '\r'))
        phrase.pop_back();
    return phrase;
}

} // namespace

PastedPhrases SplitPastedPhrases(const char* text) {
    PastedPhrases result;
    if (!text)
        return result;
    int32_t length = static_cast<int32_t>(std::strlen(text));
    int32_t begin = 0;
    while (begin < length) {
        // The first ";;" of code since the phrase began is the one the typed rule meets
        // first: the lines before it hold none.
        int32_t end = CodePhraseEnd(text + begin, length - begin, 0);
        if (end < 0)
            break;
        int32_t next = AfterLineEnd(text, length, begin + end);
        if (next < 0)
            break; // the line is not finished: no Enter has ended it yet
        result.phrases.push_back(PhraseText(text, begin, next));
        begin = next;
    }
    result.rest.assign(text + begin, static_cast<size_t>(length - begin));
    return result;
}

bool PhraseTypedOverRecall(const std::string& input, const std::string& before,
                           const std::string& after, std::string* typed) {
    if (input.size() < before.size() + after.size() || input.compare(0, before.size(), before) ||
        input.compare(input.size() - after.size(), after.size(), after))
        return false;
    std::string middle = input.substr(before.size(), input.size() - before.size() - after.size());
    int32_t size = static_cast<int32_t>(middle.size());
    // Whole: it ends with a ";;" of code, nothing but blanks after; a ";;" with code after it
    // is no phrase of its own.
    int32_t last = -1;
    for (int32_t end = CodePhraseEnd(middle.data(), size, 0); end >= 0;
         end = CodePhraseEnd(middle.data(), size, end + 2))
        last = end;
    if (last < 0 ||
        middle.find_first_not_of(" \t\r\n", static_cast<size_t>(last) + 2) != std::string::npos)
        return false;
    *typed = PhraseText(middle.data(), 0, static_cast<int32_t>(middle.size()));
    return true;
}
