// OCaml's lexical rules, as far as colour needs them: one pass over the bytes, each token
// styled as a whole. Where OCaml's own lexer would stop with an error (an unterminated comment
// or string, a stray byte) the token runs to the end or the byte is plain code.
#include "console/code_style.h"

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

bool IsLower(unsigned char c) {
    return (c >= 'a' && c <= 'z') || c == '_';
}
bool IsUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
// Identifier bytes: letters, digits, '_', '\'' and every byte of a UTF-8 sequence (OCaml 5
// takes accented letters in names).
bool IsNameByte(unsigned char c) {
    return IsLower(c) || IsUpper(c) || IsDigit(c) || c == '\'' || c >= 0x80;
}
bool IsOperatorByte(unsigned char c) {
    return std::strchr("!$%&*+-./:<=>?@^|~#", c) != nullptr && c != '\0';
}

bool IsKeyword(const char* word, int32_t length) {
    for (const char* keyword : Keywords)
        if (static_cast<int32_t>(std::strlen(keyword)) == length &&
            std::memcmp(keyword, word, static_cast<size_t>(length)) == 0)
            return true;
    return false;
}

struct Lexer {
    const char* text;
    int32_t length;
    uint8_t* styles;

    unsigned char At(int32_t i) const {
        return i >= 0 && i < length ? static_cast<unsigned char>(text[i]) : 0;
    }
    void Paint(int32_t from, int32_t to, ConsoleStyle style) {
        if (to > length)
            to = length;
        for (int32_t i = from; i < to; ++i)
            styles[i] = static_cast<uint8_t>(style);
    }
};

// The end of a string literal opening at `start` ('"'): after its closing quote, or the end.
int32_t StringEnd(const Lexer& lex, int32_t start) {
    for (int32_t i = start + 1; i < lex.length; ++i) {
        if (lex.text[i] == '\\')
            ++i;
        else if (lex.text[i] == '"')
            return i + 1;
    }
    return lex.length;
}

// A quoted string {id|...|id} opening at `start`: its end, or -1 when no such string opens.
int32_t QuotedStringEnd(const Lexer& lex, int32_t start) {
    int32_t i = start + 1;
    while (IsLower(lex.At(i)))
        ++i;
    if (lex.At(i) != '|')
        return -1;
    int32_t idLength = i - start - 1;
    for (int32_t j = i + 1; j < lex.length; ++j) {
        if (lex.text[j] != '|' || lex.At(j + 1 + idLength) != '}')
            continue;
        if (std::memcmp(lex.text + j + 1, lex.text + start + 1, static_cast<size_t>(idLength)) == 0)
            return j + 2 + idLength;
    }
    return lex.length;
}

// The end of a character literal opening at `start` ('\''), or -1 when the quote opens none
// (a type variable, or a lone quote).
int32_t CharacterEnd(const Lexer& lex, int32_t start) {
    unsigned char next = lex.At(start + 1);
    if (next == '\\') {
        // '\n', '\\', '\'', '\065', '\xFF', '\o777', '\u{1F600}': the closing quote is near.
        for (int32_t i = start + 2; i < lex.length && i <= start + 12; ++i)
            if (lex.text[i] == '\'' && i > start + 2)
                return i + 1;
        return -1;
    }
    if (next == 0 || next == '\r' || next == '\n')
        return -1;
    int32_t width = 1;
    if (next >= 0xC0)
        while (width < 4 && (lex.At(start + 1 + width) & 0xC0) == 0x80)
            ++width;
    return lex.At(start + 1 + width) == '\'' ? start + 2 + width : -1;
}

// The end of a comment opening at `start` ("(*"): comments nest, and the strings and
// characters inside them are skipped whole, as OCaml reads them.
int32_t CommentEnd(const Lexer& lex, int32_t start) {
    int depth = 0;
    int32_t i = start;
    while (i < lex.length) {
        unsigned char c = lex.At(i);
        if (c == '(' && lex.At(i + 1) == '*') {
            ++depth;
            i += 2;
        } else if (c == '*' && lex.At(i + 1) == ')') {
            i += 2;
            if (--depth == 0)
                return i;
        } else if (c == '"') {
            i = StringEnd(lex, i);
        } else if (c == '{') {
            int32_t end = QuotedStringEnd(lex, i);
            i = end > 0 ? end : i + 1;
        } else if (c == '\'') {
            int32_t end = CharacterEnd(lex, i);
            i = end > 0 ? end : i + 1;
        } else {
            ++i;
        }
    }
    return lex.length;
}

int32_t NameEnd(const Lexer& lex, int32_t from) {
    int32_t i = from;
    while (i < lex.length && IsNameByte(lex.At(i)))
        ++i;
    return i;
}

int32_t NumberEnd(const Lexer& lex, int32_t from) {
    int32_t i = from;
    while (i < lex.length) {
        unsigned char c = lex.At(i);
        unsigned char before = lex.At(i - 1);
        bool exponentSign = (c == '+' || c == '-') &&
                            (before == 'e' || before == 'E' || before == 'p' || before == 'P');
        if (!(IsDigit(c) || IsLower(c) || IsUpper(c) || c == '.' || exponentSign))
            break;
        ++i;
    }
    return i;
}

// Only blanks stand between the line's start and `at`.
bool AtLineStart(const Lexer& lex, int32_t at) {
    for (int32_t i = at - 1; i >= 0; --i) {
        if (lex.text[i] == '\n')
            return true;
        if (lex.text[i] != ' ' && lex.text[i] != '\t' && lex.text[i] != '\r')
            return false;
    }
    return true;
}

// Styles the token at `i` and returns where the next one starts.
int32_t StyleToken(Lexer* lex, int32_t i) {
    unsigned char c = lex->At(i);
    unsigned char next = lex->At(i + 1);
    int32_t end = i + 1;
    ConsoleStyle style = ConsoleStyle::Code;
    if (c == '(' && next == '*') {
        end = CommentEnd(*lex, i);
        style = ConsoleStyle::Comment;
    } else if (c == '"') {
        end = StringEnd(*lex, i);
        style = ConsoleStyle::String;
    } else if (c == '{' && QuotedStringEnd(*lex, i) > 0) {
        end = QuotedStringEnd(*lex, i);
        style = ConsoleStyle::String;
    } else if (c == '\'') {
        int32_t character = CharacterEnd(*lex, i);
        if (character > 0) {
            end = character;
            style = ConsoleStyle::String;
        } else if (IsLower(next) || IsUpper(next)) {
            end = NameEnd(*lex, i + 1);
            style = ConsoleStyle::TypeVariable;
        } else {
            style = ConsoleStyle::Operator;
        }
    } else if (c == '`' && (IsLower(next) || IsUpper(next))) {
        end = NameEnd(*lex, i + 1);
        style = ConsoleStyle::PolyVariant;
    } else if (IsDigit(c)) {
        end = NumberEnd(*lex, i);
        style = ConsoleStyle::Number;
    } else if (IsUpper(c)) {
        end = NameEnd(*lex, i);
        style = ConsoleStyle::Capitalised;
    } else if (IsLower(c) || c >= 0x80) {
        end = NameEnd(*lex, i);
        style = IsKeyword(lex->text + i, end - i) ? ConsoleStyle::Keyword : ConsoleStyle::Code;
    } else if (c == '#' && IsLower(next) && AtLineStart(*lex, i)) {
        end = NameEnd(*lex, i + 1);
        style = ConsoleStyle::Keyword; // a directive
    } else if (IsOperatorByte(c)) {
        while (end < lex->length && IsOperatorByte(lex->At(end)))
            ++end;
        style = ConsoleStyle::Operator;
    } else if (std::strchr("()[]{};,", c) && c != '\0') {
        style = ConsoleStyle::Operator;
    }
    lex->Paint(i, end, style);
    return end > i ? end : i + 1;
}

bool IsOpening(char c) {
    return c == '(' || c == '[' || c == '{';
}
bool IsClosing(char c) {
    return c == ')' || c == ']' || c == '}';
}
char Partner(char c) {
    switch (c) {
    case '(':
        return ')';
    case ')':
        return '(';
    case '[':
        return ']';
    case ']':
        return '[';
    case '{':
        return '}';
    default:
        return '{';
    }
}

bool IsBracketAt(const char* text, int32_t length, const uint8_t* styles, int32_t at) {
    return at >= 0 && at < length && (IsOpening(text[at]) || IsClosing(text[at])) &&
           styles[at] == static_cast<uint8_t>(ConsoleStyle::Operator);
}

} // namespace

void StyleCode(const char* text, int32_t length, uint8_t* styles) {
    if (!text || !styles || length <= 0)
        return;
    Lexer lex = {text, length, styles};
    for (int32_t i = 0; i < length;)
        i = StyleToken(&lex, i);
    // A blank shows no colour: it goes with the token before it, so that the control draws
    // fewer pieces.
    for (int32_t i = 1; i < length; ++i)
        if ((text[i] == ' ' || text[i] == '\t') &&
            styles[i] == static_cast<uint8_t>(ConsoleStyle::Code))
            styles[i] = styles[i - 1];
}

BracketMatch MatchBracketAt(const char* text, int32_t length, const uint8_t* styles,
                            int32_t caret) {
    BracketMatch found = {-1, -1};
    if (!text || !styles || length <= 0)
        return found;
    if (IsBracketAt(text, length, styles, caret - 1))
        found.at = caret - 1;
    else if (IsBracketAt(text, length, styles, caret))
        found.at = caret;
    else
        return found;
    char bracket = text[found.at];
    char partner = Partner(bracket);
    int step = IsOpening(bracket) ? 1 : -1;
    int depth = 0;
    for (int32_t i = found.at; i >= 0 && i < length; i += step) {
        if (styles[i] != static_cast<uint8_t>(ConsoleStyle::Operator))
            continue;
        if (text[i] == bracket)
            ++depth;
        else if (text[i] == partner && --depth == 0) {
            found.match = i;
            break;
        }
    }
    return found;
}
