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

// Styles the token at `i` and returns where the next one starts.
int32_t StyleToken(Lexer* lex, int32_t i) {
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
