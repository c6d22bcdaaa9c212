// The colouring of OCaml code: one pass over the bytes, each token (by the lexical rules of
// ocaml_lex) styled as a whole. Where OCaml's own lexer would stop with an error (an
// unterminated comment or string, a stray byte) the token runs to the end or the byte is plain
// code.
#include "console/code_style.h"

#include "ground/ocaml_lex.h"

#include <cstring>

namespace {

bool IsLower(unsigned char c) {
    return (c >= 'a' && c <= 'z') || c == '_';
}
bool IsUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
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

// The style of the token at `i`, and where the next one starts.
int32_t TokenAt(const Lexer* lex, int32_t i, ConsoleStyle* styled) {
    unsigned char c = lex->At(i);
    unsigned char next = lex->At(i + 1);
    int32_t end = i + 1;
    ConsoleStyle style = ConsoleStyle::Code;
    if (c == '(' && next == '*') {
        end = OcamlCommentEnd(lex->text, lex->length, i);
        style = ConsoleStyle::Comment;
    } else if (c == '"') {
        end = OcamlStringEnd(lex->text, lex->length, i);
        style = ConsoleStyle::String;
    } else if (c == '{' && OcamlQuotedStringEnd(lex->text, lex->length, i) > 0) {
        end = OcamlQuotedStringEnd(lex->text, lex->length, i);
        style = ConsoleStyle::String;
    } else if (c == '\'') {
        int32_t character = OcamlCharacterEnd(lex->text, lex->length, i);
        if (character > 0) {
            end = character;
            style = ConsoleStyle::String;
        } else if (IsLower(next) || IsUpper(next)) {
            end = OcamlNameEnd(lex->text, lex->length, i + 1);
            style = ConsoleStyle::TypeVariable;
        } else {
            style = ConsoleStyle::Operator;
        }
    } else if (c == '`' && (IsLower(next) || IsUpper(next))) {
        end = OcamlNameEnd(lex->text, lex->length, i + 1);
        style = ConsoleStyle::PolyVariant;
    } else if (IsDigit(c)) {
        end = OcamlNumberEnd(lex->text, lex->length, i);
        style = ConsoleStyle::Number;
    } else if (IsUpper(c)) {
        end = OcamlNameEnd(lex->text, lex->length, i);
        style = ConsoleStyle::Capitalised;
    } else if (IsLower(c) || c >= 0x80) {
        end = OcamlNameEnd(lex->text, lex->length, i);
        style = IsOcamlKeyword(lex->text + i, end - i) ? ConsoleStyle::Keyword : ConsoleStyle::Code;
    } else if (c == '#' && IsLower(next) && AtLineStart(*lex, i)) {
        end = OcamlNameEnd(lex->text, lex->length, i + 1);
        style = ConsoleStyle::Keyword; // a directive
    } else if (IsOperatorByte(static_cast<char>(c))) {
        while (end < lex->length && IsOperatorByte(static_cast<char>(lex->At(end))))
            ++end;
        style = ConsoleStyle::Operator;
    } else if (std::strchr("()[]{};,", c) && c != '\0') {
        style = ConsoleStyle::Operator;
    }
    *styled = style;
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

// Where a token ends may depend on this many bytes after it (a character literal such as
// '\u{10FFFF}' against a lone quote), and on any number for a '{' before the name of a quoted
// string.
constexpr int32_t TokenLookahead = 16;

// Whether the token text[i..end) might be another, or longer, were the text to go on.
bool MayGoOn(const Lexer& lex, int32_t i, int32_t end) {
    if (end + TokenLookahead > lex.length)
        return true;
    if (lex.text[i] != '{')
        return false;
    for (int32_t at = i + 1; at < lex.length; ++at)
        if (!((lex.text[at] >= 'a' && lex.text[at] <= 'z') || lex.text[at] == '_'))
            return false;
    return true;
}

} // namespace

void StyleCode(const char* text, int32_t length, uint8_t* styles) {
    if (text && styles && length > 0)
        StyleCodePiece(text, length, 0, length, true, styles[0], styles);
}

int32_t StyleCodePiece(const char* text, int32_t length, int32_t from, int32_t stop, bool atEnd,
                       uint8_t before, uint8_t* styles) {
    if (!text || !styles || from < 0 || from >= length)
        return from < 0 ? 0 : from;
    Lexer lex = {text, length, styles};
    int32_t i = from;
    while (i < length && i < stop) {
        ConsoleStyle style = ConsoleStyle::Code;
        int32_t end = TokenAt(&lex, i, &style);
        if (!atEnd && MayGoOn(lex, i, end))
            break; // the text after it decides
        lex.Paint(i, end, style);
        i = end;
    }
    // A blank shows no colour: it goes with the token before it, so that the control draws
    // fewer pieces. The first byte of the whole text keeps its own.
    for (int32_t at = from; at < i; ++at) {
        if ((text[at] != ' ' && text[at] != '\t') ||
            styles[at] != static_cast<uint8_t>(ConsoleStyle::Code))
            continue;
        if (at > from)
            styles[at] = styles[at - 1];
        else if (from > 0)
            styles[at] = before;
    }
    return i;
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
