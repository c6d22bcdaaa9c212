// The toplevel's answers read as items: lines are grouped into blocks (a line that starts with
// a blank or a closing bracket continues the block above), a block that opens with an item
// keyword is cut into tokens, and the tokens are read level by level, so that a module's
// signature gives its members and a value's printed value is cut off.
#include "assistant/toplevel_answer.h"

#include <cstddef>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The lexical rules count in int32_t: an answer is far smaller.
int32_t Size(const std::string& text) {
    return static_cast<int32_t>(text.size());
}
int32_t Index(size_t at) {
    return static_cast<int32_t>(at);
}

enum class TokenKind { Word, Symbol, Literal };

struct Token {
    TokenKind kind;
    size_t begin;
    size_t end;
    std::string text;
};

std::vector<Token> Tokenize(const std::string& text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        size_t begin = i;
        TokenKind kind = TokenKind::Symbol;
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        if (c == '"') {
            // The toplevel prints a literal on one line, its line breaks escaped: one that
            // runs past a line's end is cut there (program output, or a damaged answer), so
            // that an item stays one line.
            size_t lineEnd = text.find('\n', i);
            i = static_cast<size_t>(OcamlStringEnd(text.data(), Size(text), Index(i)));
            if (lineEnd != std::string::npos && lineEnd < i)
                i = lineEnd;
            kind = TokenKind::Literal;
        } else if (c == '\'' && OcamlCharacterEnd(text.data(), Size(text), Index(i)) > 0) {
            i = static_cast<size_t>(OcamlCharacterEnd(text.data(), Size(text), Index(i)));
            kind = TokenKind::Literal;
        } else if (IsIdentifierByte(c)) {
            while (i < text.size() && IsIdentifierByte(text[i]))
                ++i;
            kind = TokenKind::Word;
        } else if (IsOperatorByte(c)) {
            while (i < text.size() && IsOperatorByte(text[i]))
                ++i;
        } else {
            ++i; // brackets, ',' and ';' stand alone
        }
        tokens.push_back({kind, begin, i, text.substr(begin, i - begin)});
    }
    return tokens;
}

bool IsWord(const Token& token, const char* word) {
    return token.kind == TokenKind::Word && token.text == word;
}

bool IsSymbol(const Token& token, const char* symbol) {
    return token.kind == TokenKind::Symbol && token.text == symbol;
}

int DepthChange(const Token& token) {
    if (token.kind == TokenKind::Symbol) {
        if (token.text == "(" || token.text == "[" || token.text == "{")
            return 1;
        if (token.text == ")" || token.text == "]" || token.text == "}")
            return -1;
        return 0;
    }
    if (token.kind != TokenKind::Word)
        return 0;
    if (token.text == "sig" || token.text == "struct" || token.text == "object" ||
        token.text == "begin")
        return 1;
    return token.text == "end" ? -1 : 0;
}

// The words that open an item: at a line's start they open a block of the answer, inside one a
// new item; `and` opens one only after another.
bool IsItemWord(const std::string& word, bool andToo) {
    static const char* const keywords[] = {"val",    "external", "type",
                                           "module", "class",    "exception"};
    for (const char* keyword : keywords)
        if (word == keyword)
            return true;
    return andToo && word == "and";
}

bool IsItemKeyword(const Token& token) {
    return token.kind == TokenKind::Word && IsItemWord(token.text, true);
}

// Token `i` opens an item: an item keyword that is not the `type` of `module type` or
// `class type`.
bool OpensItem(const std::vector<Token>& tokens, size_t i) {
    if (!IsItemKeyword(tokens[i]))
        return false;
    if (IsWord(tokens[i], "type") && i > 0 &&
        (IsWord(tokens[i - 1], "module") || IsWord(tokens[i - 1], "class")))
        return false;
    return true;
}

// Tokens [from, to) as one line: one blank wherever the text had white space.
std::string JoinTokens(const std::vector<Token>& tokens, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        if (i > from && tokens[i].begin > tokens[i - 1].end)
            out += ' ';
        out += tokens[i].text;
    }
    return out;
}

// The index of the `end` (or closing bracket) that closes the level opened at `open`.
size_t ClosingIndex(const std::vector<Token>& tokens, size_t open, size_t to) {
    int depth = 0;
    for (size_t i = open; i < to; ++i) {
        depth += DepthChange(tokens[i]);
        if (depth == 0)
            return i;
    }
    return to;
}

std::vector<NameItem> ReadLevel(const std::vector<Token>& tokens, size_t from, size_t to);

// The item of tokens [from, to), which opens with an item keyword.
NameItem ReadItem(const std::vector<Token>& tokens, size_t from, size_t to, NameKind previous) {
    NameItem item = {NameKind::Value, "", "", false, {}};
    const Token& keyword = tokens[from];
    size_t i = from + 1;
    if (IsWord(keyword, "val") || IsWord(keyword, "external"))
        item.kind = NameKind::Value;
    else if (IsWord(keyword, "type"))
        item.kind = NameKind::Type;
    else if (IsWord(keyword, "exception"))
        item.kind = NameKind::Exception;
    else if (IsWord(keyword, "class"))
        item.kind = NameKind::Class;
    else if (IsWord(keyword, "module"))
        item.kind = NameKind::Module;
    else
        item.kind = previous; // `and`
    while (i < to && (IsWord(tokens[i], "rec") || IsWord(tokens[i], "nonrec") ||
                      IsWord(tokens[i], "mutable") || IsWord(tokens[i], "virtual") ||
                      IsWord(tokens[i], "type"))) {
        if (IsWord(tokens[i], "type") && item.kind == NameKind::Module)
            item.kind = NameKind::ModuleType;
        ++i;
    }
    bool parameters = item.kind == NameKind::Type || item.kind == NameKind::Class;
    if (parameters) {
        // Type parameters: 'a, +'a, -'a, or a bracketed group (('a, 'b), [ 'a ]).
        while (i < to) {
            if (IsSymbol(tokens[i], "(") || IsSymbol(tokens[i], "["))
                i = ClosingIndex(tokens, i, to) + 1;
            else if (tokens[i].kind == TokenKind::Word && tokens[i].text[0] == '\'')
                ++i;
            else if ((IsSymbol(tokens[i], "+") || IsSymbol(tokens[i], "-")) && i + 1 < to &&
                     tokens[i + 1].text[0] == '\'')
                i += 2;
            else
                break;
        }
    }
    size_t afterName = i;
    if (i < to && IsSymbol(tokens[i], "(") && item.kind == NameKind::Value) {
        size_t close = ClosingIndex(tokens, i, to);
        item.name = "( " + JoinTokens(tokens, i + 1, close) + " )";
        afterName = close + 1;
    } else if (i < to && tokens[i].kind == TokenKind::Word) {
        item.name = tokens[i].text;
        afterName = i + 1;
    }
    size_t textEnd = to;
    int depth = 0;
    for (size_t k = afterName; k < to; ++k) {
        if (depth == 0 && item.kind == NameKind::Value && IsSymbol(tokens[k], "=")) {
            textEnd = k; // the printed value, or an external's primitive
            break;
        }
        // A module's signature, or a module type's (which sealed modules then take).
        bool opensSignature = (item.kind == NameKind::Module && IsSymbol(tokens[k], ":")) ||
                              (item.kind == NameKind::ModuleType && IsSymbol(tokens[k], "="));
        if (depth == 0 && opensSignature && k + 1 < to && IsWord(tokens[k + 1], "sig")) {
            size_t close = ClosingIndex(tokens, k + 1, to);
            bool elided = close == k + 3 && IsSymbol(tokens[k + 2], "...");
            if (!elided) {
                item.hasMembers = true;
                item.members = ReadLevel(tokens, k + 2, close);
            }
        }
        depth += DepthChange(tokens[k]);
    }
    item.text = JoinTokens(tokens, from, textEnd);
    if (IsWord(keyword, "and")) {
        static const char* const kinds[] = {"val",         "type",      "module",
                                            "module type", "exception", "class"};
        item.text = std::string(kinds[static_cast<int>(item.kind)]) + item.text.substr(3);
    }
    return item;
}

std::vector<NameItem> ReadLevel(const std::vector<Token>& tokens, size_t from, size_t to) {
    std::vector<NameItem> items;
    size_t i = from;
    NameKind previous = NameKind::Type;
    while (i < to) {
        if (!OpensItem(tokens, i)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        int depth = 0;
        while (end < to && !(depth == 0 && OpensItem(tokens, end))) {
            depth += DepthChange(tokens[end]);
            if (depth < 0)
                break;
            ++end;
        }
        NameItem item = ReadItem(tokens, i, end, previous);
        previous = item.kind;
        if (!item.name.empty())
            items.push_back(item);
        i = end;
    }
    return items;
}

bool ContinuesBlock(const std::string& line) {
    if (line.empty())
        return false;
    char c = line[0];
    return c == ' ' || c == '\t' || c == '}' || c == ']' || c == ')' ||
           line.compare(0, 3, "end") == 0 || line.compare(0, 4, "and ") == 0;
}

bool OpensBlock(const std::string& line) {
    int32_t end = OcamlNameEnd(line.data(), Size(line), 0);
    return end < Size(line) && line[static_cast<size_t>(end)] == ' ' &&
           IsItemWord(line.substr(0, static_cast<size_t>(end)), false);
}

void ReadBlock(const std::string& block, std::vector<NameItem>* items) {
    std::vector<Token> tokens = Tokenize(block);
    std::vector<NameItem> read = ReadLevel(tokens, 0, tokens.size());
    items->insert(items->end(), read.begin(), read.end());
}

} // namespace

std::vector<NameItem> ReadAnswerItems(const std::string& output) {
    std::vector<NameItem> items;
    std::string block;
    bool inItem = false;
    size_t start = 0;
    while (start <= output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bool prompted = false;
        while (line.compare(0, 2, "# ") == 0 || line == "#") {
            line.erase(0, line.size() < 2 ? 1 : 2);
            prompted = true;
        }
        if (!prompted && inItem && ContinuesBlock(line)) {
            block += '\n';
            block += line;
        } else {
            if (inItem)
                ReadBlock(block, &items);
            inItem = OpensBlock(line);
            block = inItem ? line : std::string();
        }
        start = end + 1;
    }
    if (inItem)
        ReadBlock(block, &items);
    return items;
}

namespace {

// The module type at `path` ("STACK", "Shapes.SHAPE") among `items` (the last of a name, as a
// later definition shadows), when its signature was printed; else null.
const NameItem* ModuleTypeAt(const std::vector<NameItem>& items, size_t before,
                             const std::string& path) {
    size_t dot = path.find('.');
    std::string part = path.substr(0, dot);
    const NameItem* found = nullptr;
    NameKind kind = dot == std::string::npos ? NameKind::ModuleType : NameKind::Module;
    for (size_t i = 0; i < before && i < items.size(); ++i)
        if (items[i].kind == kind && items[i].name == part)
            found = &items[i];
    if (!found || !found->hasMembers)
        return nullptr;
    if (dot == std::string::npos)
        return found;
    return ModuleTypeAt(found->members, found->members.size(), path.substr(dot + 1));
}

} // namespace

void SealModules(std::vector<NameItem>* items, size_t from) {
    for (size_t i = from; i < items->size(); ++i) {
        NameItem& item = (*items)[i];
        if (item.kind != NameKind::Module || item.hasMembers)
            continue;
        // "module ListStack : STACK", perhaps "with type t = int" after it.
        std::string head = "module " + item.name + " : ";
        if (item.text.compare(0, head.size(), head) != 0)
            continue;
        std::string path = item.text.substr(head.size());
        path = path.substr(0, path.find(' '));
        if (!IsNamePath(path))
            continue;
        if (const NameItem* type = ModuleTypeAt(*items, i, path)) {
            item.hasMembers = true;
            item.members = type->members;
        }
    }
}

bool IsNamePath(const std::string& path) {
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? dot : dot - start);
        if (dot == std::string::npos)
            return IsIdentifier(part);
        if (!IsCapitalized(part))
            return false;
        start = dot + 1;
    }
}
