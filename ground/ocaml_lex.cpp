// OCaml's lexical rules over bytes. Every index is checked against the length given: the
// texts come from the control and from the toplevel's pipes, and none ends with a NUL.
#include "ground/ocaml_lex.h"

#include <cstring>

namespace {

constexpr const char* Keywords[] = {
    "and",     "as",      "assert",      "asr",      "begin",   "class",     "constraint",
    "do",      "done",    "downto",      "else",     "end",     "exception", "external",
    "false",   "for",     "fun",         "function", "functor", "if",        "in",
    "include", "inherit", "initializer", "land",     "lazy",    "let",       "lor",
    "lsl",     "lsr",     "lxor",        "match",    "method",  "mod",       "module",
    "mutable", "new",     "nonrec",      "object",   "of",      "open",      "or",
    "private", "rec",     "sig",         "struct",   "then",    "to",        "true",
    "try",     "type",    "val",         "virtual",  "when",    "while",     "with",
};

bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

unsigned char At(const char* text, int32_t length, int32_t i) {
    return i >= 0 && i < length ? static_cast<unsigned char>(text[i]) : 0;
}

} // namespace

bool IsIdentifierByte(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return IsLetter(b) || IsDigit(b) || b == '_' || b == '\'' || b >= 0x80;
}

bool IsIdentifierStart(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return IsLetter(b) || b == '_' || b >= 0x80;
}

bool IsIdentifier(const std::string& name) {
    if (name.empty() || !IsIdentifierStart(name[0]))
        return false;
    for (char c : name)
        if (!IsIdentifierByte(c))
            return false;
    return true;
}

bool IsCapitalized(const std::string& name) {
    return IsIdentifier(name) && name[0] >= 'A' && name[0] <= 'Z';
}

bool IsOcamlKeyword(const char* word, int32_t length) {
    for (const char* keyword : Keywords)
        if (static_cast<int32_t>(std::strlen(keyword)) == length &&
            std::memcmp(keyword, word, static_cast<size_t>(length)) == 0)
            return true;
    return false;
}

bool IsOperatorByte(char c) {
    return c != '\0' && std::strchr("!$%&*+-./:<=>?@^|~#", c) != nullptr;
}

int32_t OcamlNameEnd(const char* text, int32_t length, int32_t at) {
    int32_t i = at;
    while (i < length && IsIdentifierByte(text[i]))
        ++i;
    return i;
}

int32_t OcamlNumberEnd(const char* text, int32_t length, int32_t at) {
    int32_t i = at;
    while (i < length) {
        unsigned char c = At(text, length, i);
        unsigned char before = At(text, length, i - 1);
        bool exponentSign = (c == '+' || c == '-') &&
                            (before == 'e' || before == 'E' || before == 'p' || before == 'P');
        if (!(IsDigit(c) || IsLetter(c) || c == '_' || c == '.' || exponentSign))
            break;
        ++i;
    }
    return i;
}

int32_t OcamlStringEnd(const char* text, int32_t length, int32_t at) {
    for (int32_t i = at + 1; i < length; ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return length;
}

int32_t OcamlQuotedStringEnd(const char* text, int32_t length, int32_t at) {
    int32_t i = at + 1;
    while (i < length && ((text[i] >= 'a' && text[i] <= 'z') || text[i] == '_'))
        ++i;
    if (At(text, length, i) != '|')
        return -1;
    int32_t idLength = i - at - 1;
    // The closing "|id}" in place, compared where it may stand: no copy of the rest.
    for (int32_t j = i + 1; j + 1 + idLength < length; ++j) {
        if (text[j] != '|' || text[j + 1 + idLength] != '}')
            continue;
        if (std::memcmp(text + j + 1, text + at + 1, static_cast<size_t>(idLength)) == 0)
            return j + 2 + idLength;
    }
    return length;
}

int32_t OcamlCharacterEnd(const char* text, int32_t length, int32_t at) {
    unsigned char next = At(text, length, at + 1);
    if (next == '\\') {
        // '\n', '\\', '\'', '\065', '\xFF', '\o377', '\u{10FFFF}': the closing quote is near.
        for (int32_t i = at + 3; i < length && i <= at + 12; ++i)
            if (text[i] == '\'')
                return i + 1;
        return -1;
    }
    if (next == '\r' || next == '\n') {
        // A quote, a line break of its own ('\r'* '\n', as OCaml reads one) and a quote.
        int32_t i = at + 1;
        while (At(text, length, i) == '\r')
            ++i;
        if (At(text, length, i) != '\n' || At(text, length, i + 1) != '\'')
            return -1;
        return i + 2;
    }
    if (at + 2 >= length || next == '\'')
        return -1;
    return text[at + 2] == '\'' ? at + 3 : -1;
}

int32_t OcamlCommentEnd(const char* text, int32_t length, int32_t at) {
    int depth = 0;
    int32_t i = at;
    while (i < length) {
        unsigned char c = At(text, length, i);
        unsigned char next = At(text, length, i + 1);
        int32_t end = -1;
        if (c == '(' && next == '*') {
            ++depth;
            end = i + 2;
        } else if (c == '*' && next == ')') {
            if (--depth == 0)
                return i + 2;
            end = i + 2;
        } else if (c == '"') {
            end = OcamlStringEnd(text, length, i);
        } else if (c == '{') {
            end = OcamlQuotedStringEnd(text, length, i);
        } else if (c == '\'') {
            end = OcamlCharacterEnd(text, length, i);
        } else if (IsIdentifierStart(static_cast<char>(c))) {
            end = OcamlNameEnd(text, length, i);
        }
        i = end > i ? end : i + 1;
    }
    return length;
}

int32_t OcamlPhraseEnd(const char* text, int32_t length, int32_t from) {
    if (!text)
        return -1;
    int32_t i = 0;
    while (i < length) {
        unsigned char c = At(text, length, i);
        unsigned char next = At(text, length, i + 1);
        if (c == ';' && next == ';' && i >= from)
            return i;
        int32_t end = -1;
        if (c == '(' && next == '*')
            end = OcamlCommentEnd(text, length, i);
        else if (c == '"')
            end = OcamlStringEnd(text, length, i);
        else if (c == '{')
            end = OcamlQuotedStringEnd(text, length, i);
        else if (c == '\'')
            end = OcamlCharacterEnd(text, length, i);
        else if (IsIdentifierStart(static_cast<char>(c)))
            end = OcamlNameEnd(text, length, i);
        else if (IsDigit(c))
            end = OcamlNumberEnd(text, length, i);
        i = end > i ? end : i + 1;
    }
    return -1;
}
