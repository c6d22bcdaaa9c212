// The doc-comment reader: a lexer gives code tokens and doc comments with their lines, a walk
// of the tokens finds the items of each signature and their names, and the comments are given
// to the items they touch. Every loop moves forward through the text, so the work is linear in
// its size whatever it holds.
#include "assistant/doc_comments.h"

#include "ground/ocaml_lex.h"

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

namespace {

enum class TokenKind { Word, Symbol, TypeVariable, Literal, Doc };
struct Token {
    TokenKind kind;
    // A word, a symbol's byte, a doc comment's inside: a view of the text read, so that a
    // token of a huge file costs a few bytes.
    std::string_view text;
    int line;    // where it starts
    int endLine; // where it ends
};

// The tokens of text[0..n), by the language's own rules (ground/ocaml_lex.h), with their
// lines.
struct Lexer {
    const std::string& s;
    int32_t n;
    int32_t i = 0;
    int line = 1;
    std::vector<Token> tokens;

    Lexer(const std::string& text, size_t limit) : s(text), n(static_cast<int32_t>(limit)) {}

    std::string_view View(int32_t start, int32_t length) const {
        return std::string_view(s).substr(static_cast<size_t>(start), static_cast<size_t>(length));
    }

    // Moves to `end`, counting the lines passed.
    void MoveTo(int32_t end) {
        for (; i < end; ++i)
            if (s[static_cast<size_t>(i)] == '\n')
                ++line;
    }

    // Whether text[at..end) ends with `close`: the lexical rules run a token that never closes
    // to the text's end.
    bool ClosedWith(int32_t at, int32_t end, const char* close, int32_t closeLength) const {
        return end - at >= closeLength + 1 &&
               s.compare(static_cast<size_t>(end - closeLength), static_cast<size_t>(closeLength),
                         close) == 0;
    }

    void Add(TokenKind kind, std::string_view text, int startLine) {
        tokens.push_back({kind, text, startLine, line});
    }

    // Reads up to the end, or up to text it cannot read.
    void Run() {
        const char* text = s.data();
        while (i < n) {
            char c = text[i];
            int startLine = line;
            int32_t start = i;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
                MoveTo(i + 1);
            } else if (c == '(' && i + 1 < n && text[i + 1] == '*') {
                bool doc =
                    i + 3 < n && text[i + 2] == '*' && text[i + 3] != '*' && text[i + 3] != ')';
                int32_t end = OcamlCommentEnd(text, n, i);
                if (!ClosedWith(start, end, "*)", 2) || (doc && end - start < 5))
                    return;
                MoveTo(end);
                if (doc)
                    Add(TokenKind::Doc, View(start + 3, end - start - 5), startLine);
            } else if (c == '"') {
                int32_t end = OcamlStringEnd(text, n, i);
                if (!ClosedWith(start, end, "\"", 1))
                    return;
                MoveTo(end);
                Add(TokenKind::Literal, "\"", startLine);
            } else if (c == '{' && OcamlQuotedStringEnd(text, n, i) >= 0) {
                int32_t end = OcamlQuotedStringEnd(text, n, i);
                if (!ClosedWith(start, end, "}", 1))
                    return;
                MoveTo(end);
                Add(TokenKind::Literal, "\"", startLine);
            } else if (c == '\'') {
                int32_t end = OcamlCharacterEnd(text, n, i);
                if (end >= 0) {
                    MoveTo(end);
                    Add(TokenKind::Literal, "'", startLine);
                } else {
                    // A type variable, or a lone quote.
                    MoveTo(OcamlNameEnd(text, n, i + 1));
                    Add(TokenKind::TypeVariable, View(start, i - start), startLine);
                }
            } else if (c >= '0' && c <= '9') {
                MoveTo(OcamlNumberEnd(text, n, i));
                Add(TokenKind::Word, View(start, i - start), startLine);
            } else if (IsIdentifierStart(c)) {
                MoveTo(OcamlNameEnd(text, n, i));
                Add(TokenKind::Word, View(start, i - start), startLine);
            } else {
                MoveTo(i + 1);
                Add(TokenKind::Symbol, View(start, 1), startLine);
            }
        }
    }
};

// An item of a signature: where it starts, its last code token, and its name in the index
// (empty for what gets no doc: open, include, class, module types, items of unnamed scopes).
struct Item {
    std::string key;
    size_t first;
    size_t last;
};

// A sig, struct, object or begin being read, and the item at its level.
struct Scope {
    std::string prefix; // "M." for the members of module M's signature
    bool named;         // its members can be named by a path
    long item;          // index in the items, or -1
    int brackets;       // brackets open at this level
};
// Scopes deeper than this are read but their names not indexed.
constexpr size_t ScopeLimit = 64;

bool IsWord(const Token& token, const char* word) {
    return token.kind == TokenKind::Word && token.text == word;
}
bool IsSymbol(const Token& token, char symbol) {
    return token.kind == TokenKind::Symbol && token.text[0] == symbol;
}

struct Walk {
    const std::vector<Token>& t;
    std::vector<Item> items;
    std::vector<Scope> scopes;
    DocIndex* index;
    // Set by `module X :` for the `sig` that would be X's signature at this token.
    size_t signatureAt = SIZE_MAX;
    std::string signatureName;
    // The kind of the item at the top level, for `and`.
    std::string lastKeyword;

    explicit Walk(const std::vector<Token>& tokens, DocIndex* out) : t(tokens), index(out) {
        scopes.push_back({"", true, -1, 0});
    }

    // The next code token from `k` on, or t.size().
    size_t NextCode(size_t k) const {
        while (k < t.size() && t[k].kind == TokenKind::Doc)
            ++k;
        return k;
    }
    // The previous code token before `k`, or SIZE_MAX.
    size_t PreviousCode(size_t k) const {
        while (k > 0) {
            --k;
            if (t[k].kind != TokenKind::Doc)
                return k;
        }
        return SIZE_MAX;
    }

    std::string Prefixed(const std::string& name) const {
        return scopes.back().named ? scopes.back().prefix + name : std::string();
    }

    // The name of a value after `val` or `external` at k: a word, or an operator in brackets.
    std::string ValueName(size_t k) const {
        k = NextCode(k);
        if (k >= t.size())
            return "";
        if (t[k].kind == TokenKind::Word)
            return std::string(t[k].text);
        if (!IsSymbol(t[k], '('))
            return "";
        std::string op;
        for (size_t j = NextCode(k + 1); j < t.size() && j < k + 8; j = NextCode(j + 1)) {
            if (IsSymbol(t[j], ')'))
                return op.empty() ? "" : "( " + op + " )";
            op += t[j].text;
        }
        return "";
    }

    // The name of a type after `type` or `and` at k: past `nonrec`, the parameters and their
    // variances.
    std::string TypeName(size_t k) const {
        k = NextCode(k);
        if (k < t.size() && IsWord(t[k], "nonrec"))
            k = NextCode(k + 1);
        if (k < t.size() && IsSymbol(t[k], '(')) {
            size_t limit = k + 256;
            while (k < t.size() && k < limit && !IsSymbol(t[k], ')'))
                k = NextCode(k + 1);
            k = NextCode(k + 1);
        }
        while (k < t.size() && (t[k].kind == TokenKind::TypeVariable || IsSymbol(t[k], '+') ||
                                IsSymbol(t[k], '-') || IsSymbol(t[k], '!') || IsWord(t[k], "_")))
            k = NextCode(k + 1);
        return k < t.size() && t[k].kind == TokenKind::Word ? std::string(t[k].text) : "";
    }

    // `module X ...` at k: X's key, its alias or the signature that follows.
    std::string ModuleItem(size_t k) {
        k = NextCode(k + 1);
        if (k < t.size() && IsWord(t[k], "rec"))
            k = NextCode(k + 1);
        if (k >= t.size() || t[k].kind != TokenKind::Word)
            return "";
        if (t[k].text == "type")
            return ""; // a module type: its members are no value's
        std::string name(t[k].text);
        size_t next = NextCode(k + 1);
        if (next < t.size() && IsSymbol(t[next], ':')) {
            signatureAt = NextCode(next + 1);
            signatureName = name;
        } else if (next < t.size() && IsSymbol(t[next], '=')) {
            std::string path;
            size_t j = NextCode(next + 1);
            while (j < t.size() && t[j].kind == TokenKind::Word) {
                path += t[j].text;
                size_t dot = NextCode(j + 1);
                if (dot >= t.size() || !IsSymbol(t[dot], '.'))
                    break;
                path += '.';
                j = NextCode(dot + 1);
            }
            std::string key = Prefixed(name);
            if (!key.empty() && !path.empty() && path.back() != '.')
                index->aliases[key] = path;
        }
        return Prefixed(name);
    }

    // Whether the word at k starts an item of the current signature, and which key it has.
    bool StartsItem(size_t k, std::string* key) {
        const Token& word = t[k];
        size_t before = PreviousCode(k);
        bool afterConstraint =
            before != SIZE_MAX && (IsWord(t[before], "with") || IsWord(t[before], "and") ||
                                   IsWord(t[before], "module") || IsSymbol(t[before], '('));
        key->clear();
        if (word.text == "val" || word.text == "external") {
            std::string name = ValueName(k + 1);
            *key = name.empty() ? "" : Prefixed(name);
        } else if (word.text == "type") {
            if (afterConstraint)
                return false;
            std::string name = TypeName(k + 1);
            *key = name.empty() ? "" : Prefixed("type " + name);
        } else if (word.text == "exception") {
            size_t next = NextCode(k + 1);
            if (next < t.size() && t[next].kind == TokenKind::Word)
                *key = Prefixed(std::string(t[next].text));
        } else if (word.text == "module") {
            if (afterConstraint)
                return false;
            *key = ModuleItem(k);
        } else if (word.text == "and") {
            size_t next = NextCode(k + 1);
            if (next < t.size() && (IsWord(t[next], "type") || IsWord(t[next], "module")))
                return false; // `with type t = a and type u = b`
            if (lastKeyword == "type") {
                std::string name = TypeName(k + 1);
                *key = name.empty() ? "" : Prefixed("type " + name);
            } else if (lastKeyword == "module" && next < t.size() &&
                       t[next].kind == TokenKind::Word) {
                *key = Prefixed(std::string(t[next].text));
                size_t colon = NextCode(next + 1);
                if (colon < t.size() && IsSymbol(t[colon], ':')) {
                    signatureAt = NextCode(colon + 1);
                    signatureName = t[next].text;
                }
            }
            return true;
        } else if (word.text != "open" && word.text != "include" && word.text != "class") {
            return false;
        }
        lastKeyword = word.text;
        return true;
    }

    void Touch(size_t k) {
        if (scopes.back().item >= 0)
            items[static_cast<size_t>(scopes.back().item)].last = k;
    }

    void Run() {
        for (size_t k = 0; k < t.size(); ++k) {
            const Token& token = t[k];
            if (token.kind == TokenKind::Doc)
                continue;
            Scope& scope = scopes.back();
            if (token.kind == TokenKind::Symbol) {
                char c = token.text[0];
                if (c == '(' || c == '[' || c == '{')
                    ++scope.brackets;
                else if ((c == ')' || c == ']' || c == '}') && scope.brackets > 0)
                    --scope.brackets;
                Touch(k);
                continue;
            }
            if (token.kind != TokenKind::Word) {
                Touch(k);
                continue;
            }
            if (token.text == "sig" || token.text == "struct" || token.text == "object" ||
                token.text == "begin") {
                Touch(k);
                bool named = token.text == "sig" && k == signatureAt && scope.named &&
                             scopes.size() < ScopeLimit;
                std::string prefix = named ? scope.prefix + signatureName + "." : "";
                scopes.push_back({prefix, named, -1, 0});
                continue;
            }
            if (token.text == "end") {
                // One that closes nothing is not read as part of an item.
                if (scopes.size() > 1) {
                    scopes.pop_back();
                    Touch(k);
                }
                continue;
            }
            std::string key;
            if (scope.brackets == 0 && StartsItem(k, &key)) {
                items.push_back({key, k, k});
                scopes.back().item = static_cast<long>(items.size() - 1);
                continue;
            }
            Touch(k);
        }
    }

    // The doc comment after item k: the first one after its last token, starting on that
    // line or the next. t.size() when none.
    size_t DocAfter(const Item& item) const {
        size_t k = item.last + 1;
        if (k < t.size() && t[k].kind == TokenKind::Doc && t[k].line - t[item.last].endLine <= 1)
            return k;
        return t.size();
    }
    // The doc comment before item k: the last one before its first token, ending on the line
    // before it or on its own. t.size() when none.
    size_t DocBefore(const Item& item) const {
        size_t k = item.first;
        if (k > 0 && t[k - 1].kind == TokenKind::Doc && t[item.first].line - t[k - 1].endLine <= 1)
            return k - 1;
        return t.size();
    }

    std::set<size_t> claimed;

    void Attach() {
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            size_t before = DocBefore(item);
            if (claimed.count(before))
                before = t.size();
            size_t after = DocAfter(item);
            // A comment between two items touching both: the next one's when this one has its
            // own before it (the habit of writing docs first).
            if (after < t.size() && before < t.size() && i + 1 < items.size() &&
                DocBefore(items[i + 1]) == after)
                after = t.size();
            size_t doc = after < t.size() ? after : before;
            if (doc >= t.size())
                continue;
            claimed.insert(doc);
            if (item.key.empty() || t[doc].text == "/*")
                continue;
            index->docs.emplace(item.key, std::string(t[doc].text));
        }
    }
};

} // namespace

DocIndex ReadDocComments(const std::string& text) {
    DocIndex index;
    Lexer lexer(text, text.size() < DocTextLimit ? text.size() : DocTextLimit);
    lexer.Run();
    Walk walk(lexer.tokens, &index);
    walk.Run();
    walk.Attach();
    // The file's first comment, before any item and no item's: the module's own.
    const std::vector<Token>& tokens = lexer.tokens;
    if (!tokens.empty() && tokens[0].kind == TokenKind::Doc && !walk.claimed.count(0))
        index.docs.emplace("", std::string(tokens[0].text));
    return index;
}

const std::string* FindDoc(const DocIndex& index, const std::string& name) {
    auto found = index.docs.find(name);
    if (found != index.docs.end())
        return &found->second;
    size_t dot = name.rfind('.');
    std::string typeKey = dot == std::string::npos
                              ? "type " + name
                              : name.substr(0, dot + 1) + "type " + name.substr(dot + 1);
    found = index.docs.find(typeKey);
    return found != index.docs.end() ? &found->second : nullptr;
}

// ---- The markup as plain text ----

namespace {

// Builds the plain text: blanks and line ends are held back until the next visible byte, so
// that runs collapse and nothing trails.
struct PlainText {
    std::string out;
    int pendingBreaks = 0; // 0: none, 1: a line end, 2: a paragraph's end
    bool pendingBlank = false;

    void Blank() {
        pendingBlank = true;
    }
    void Break(int breaks) {
        if (breaks > pendingBreaks)
            pendingBreaks = breaks;
    }
    void Put(char c) {
        if (!out.empty()) {
            if (pendingBreaks > 0)
                out.append(static_cast<size_t>(pendingBreaks), '\n');
            else if (pendingBlank)
                out += ' ';
        }
        pendingBreaks = 0;
        pendingBlank = false;
        out += c;
    }
    // A line of code as it is, after the breaks held back.
    void PutLine(const std::string& line) {
        if (!out.empty())
            out.append(static_cast<size_t>(pendingBreaks > 0 ? pendingBreaks : 1), '\n');
        pendingBreaks = 0;
        pendingBlank = false;
        out += line;
    }
    void Put(const std::string& text) {
        for (char c : text)
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r')
                Blank();
            else
                Put(c);
    }
};

// Code as written, its lines each on their own, indented; the blank lines around it trimmed.
void PutCodeBlock(PlainText* plain, const std::string& code) {
    size_t begin = 0;
    size_t end = code.size();
    // Leading blank lines go, the first line's indentation stays.
    for (size_t j = 0; j < end && (code[j] == '\n' || code[j] == '\r' || code[j] == ' '); ++j)
        if (code[j] == '\n')
            begin = j + 1;
    while (end > begin && (code[end - 1] == '\n' || code[end - 1] == '\r' || code[end - 1] == ' '))
        --end;
    // The common indentation of the block's lines goes.
    size_t indent = SIZE_MAX;
    for (size_t at = begin; at < end;) {
        size_t lineEnd = code.find('\n', at);
        if (lineEnd == std::string::npos || lineEnd > end)
            lineEnd = end;
        size_t lead = code.find_first_not_of(' ', at);
        if (lead < lineEnd && lead - at < indent)
            indent = lead - at;
        at = lineEnd + 1;
    }
    if (indent == SIZE_MAX)
        indent = 0;
    plain->Break(1);
    size_t lineStart = begin;
    while (lineStart <= end && lineStart < code.size()) {
        size_t lineEnd = code.find('\n', lineStart);
        if (lineEnd == std::string::npos || lineEnd > end)
            lineEnd = end;
        std::string line = code.substr(lineStart, lineEnd - lineStart);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        size_t lead = line.find_first_not_of(' ');
        if (lead != std::string::npos && lead > indent)
            lead = indent;
        plain->Break(1);
        if (lead != std::string::npos)
            plain->PutLine("  " + line.substr(lead));
        lineStart = lineEnd + 1;
    }
    plain->Break(1);
}

// What a reference names: "Module.name" of "val:Module.name" or "!Module.name".
std::string ReferenceName(const std::string& reference) {
    std::string name = reference;
    size_t colon = name.find(':');
    if (colon != std::string::npos && colon < 16)
        name = name.substr(colon + 1);
    size_t first = name.find_first_not_of(' ');
    size_t last = name.find_last_not_of(' ');
    return first == std::string::npos ? "" : name.substr(first, last - first + 1);
}

constexpr int MarkupDepthLimit = 64;

struct Markup {
    const std::string& s;
    size_t i = 0;
    PlainText plain;
    bool lineStart = true; // only blanks since the last line end

    explicit Markup(const std::string& text) : s(text) {}

    // The end of `close` from i, or the text's end.
    size_t Until(const std::string& close) const {
        size_t at = s.find(close, i);
        return at == std::string::npos ? s.size() : at;
    }

    // `[code]`: brackets inside are balanced; escaped ones count as text.
    void InlineCode() {
        int depth = 1;
        ++i;
        std::string code;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '[' || s[i + 1] == ']')) {
                code += s[i + 1];
                i += 2;
                continue;
            }
            if (c == '[')
                ++depth;
            if (c == ']' && --depth == 0) {
                ++i;
                break;
            }
            code += c;
            ++i;
        }
        plain.Put(code);
    }

    // Text up to the `}` that closes what opened at depth `depth`.
    void Body(int depth) {
        while (i < s.size()) {
            char c = s[i];
            if (c == '}' && depth > 0) {
                ++i;
                return;
            }
            if (c == '\n') {
                ++i;
                // A blank line ends a paragraph.
                size_t j = i;
                while (j < s.size() && (s[j] == ' ' || s[j] == '\t' || s[j] == '\r'))
                    ++j;
                if (j < s.size() && s[j] == '\n')
                    plain.Break(2);
                else
                    plain.Blank();
                lineStart = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r') {
                plain.Blank();
                ++i;
                continue;
            }
            if (c == '\\' && i + 1 < s.size() &&
                std::string("{}[]@\\").find(s[i + 1]) != std::string::npos) {
                plain.Put(s[i + 1]);
                i += 2;
                lineStart = false;
                continue;
            }
            if (c == '@' && lineStart && i + 1 < s.size() && s[i + 1] >= 'a' && s[i + 1] <= 'z') {
                plain.Break(1); // a tag on its own line
                plain.Put('@');
                ++i;
                lineStart = false;
                continue;
            }
            lineStart = false;
            if (c == '[') {
                InlineCode();
                continue;
            }
            if (c == '{' && depth < MarkupDepthLimit) {
                Brace(depth);
                continue;
            }
            plain.Put(c);
            ++i;
        }
    }

    // A `{...}` form at i.
    void Brace(int depth) {
        size_t at = i;
        char next = at + 1 < s.size() ? s[at + 1] : '\0';
        if (next == '[') {
            i = at + 2;
            size_t end = Until("]}");
            PutCodeBlock(&plain, s.substr(i, end - i));
            i = end + 2 < s.size() ? end + 2 : s.size();
            return;
        }
        if (next == 'v' && at + 2 < s.size() && (s[at + 2] == ' ' || s[at + 2] == '\n')) {
            i = at + 2;
            size_t end = Until("v}");
            PutCodeBlock(&plain, s.substr(i, end - i));
            i = end + 2 < s.size() ? end + 2 : s.size();
            return;
        }
        if (next == '%') {
            i = at + 2;
            size_t end = Until("%}");
            plain.Put(ReferenceName(s.substr(i, end - i)));
            i = end + 2 < s.size() ? end + 2 : s.size();
            return;
        }
        if (next == '!' || next == ':') {
            // A reference or a link without text: its name or its address.
            i = at + 2;
            size_t end = Until("}");
            std::string target = s.substr(i, end - i);
            plain.Put(next == '!' ? ReferenceName(target) : target);
            i = end + 1 < s.size() ? end + 1 : s.size();
            return;
        }
        if (next == '{') {
            // `{{:url} text}` or `{{!ref} text}`: the text, or the target when it has none.
            i = at + 2;
            size_t end = Until("}");
            std::string target = s.substr(i, end - i);
            i = end + 1 < s.size() ? end + 1 : s.size();
            size_t mark = plain.out.size();
            Body(depth + 1);
            if (plain.out.size() == mark && !target.empty())
                plain.Put(target[0] == '!' || target[0] == ':' ? ReferenceName(target.substr(1))
                                                               : target);
            return;
        }
        // `{b x}`, `{i x}`, `{1 Title}`, `{ul ...}`, `{- item}`, `{li item}`...: the word
        // after the brace names the form, its text follows.
        size_t j = at + 1;
        while (j < s.size() && s[j] != ' ' && s[j] != '\n' && s[j] != '\t' && s[j] != '}' &&
               s[j] != '{' && j < at + 24)
            ++j;
        std::string form = s.substr(at + 1, j - at - 1);
        i = j;
        bool heading = !form.empty() && form[0] >= '0' && form[0] <= '9';
        if (form == "-" || form == "li") {
            plain.Break(1);
            plain.Put('-');
            plain.Blank();
        } else if (form == "ul" || form == "ol" || heading) {
            plain.Break(heading ? 2 : 1);
        }
        Body(depth + 1);
        if (form == "ul" || form == "ol" || heading)
            plain.Break(heading ? 2 : 1);
    }
};

} // namespace

// The comment without the star that starts each of its lines after the first, in the style
// "(** Text\n * more\n *)", when every such line has one.
std::string WithoutLeadingStars(const std::string& markup) {
    std::string out;
    size_t lineStart = markup.find('\n');
    if (lineStart == std::string::npos)
        return markup;
    for (size_t at = lineStart; at < markup.size();) {
        size_t next = markup.find('\n', at + 1);
        size_t lead = markup.find_first_not_of(" \t\r", at + 1);
        bool blank = lead == std::string::npos || lead == next;
        bool starred = !blank && markup[lead] == '*' &&
                       (lead + 1 == markup.size() || markup[lead + 1] == ' ' ||
                        markup[lead + 1] == '\n' || markup[lead + 1] == '\r');
        if (!blank && !starred)
            return markup;
        if (next == std::string::npos)
            break;
        at = next;
    }
    out = markup.substr(0, lineStart);
    for (size_t at = lineStart; at < markup.size();) {
        size_t next = markup.find('\n', at + 1);
        std::string line =
            markup.substr(at, next == std::string::npos ? std::string::npos : next - at);
        size_t lead = line.find_first_not_of(" \t\r", 1);
        if (lead != std::string::npos && line[lead] == '*')
            line = "\n" + line.substr(lead + 1);
        out += line;
        if (next == std::string::npos)
            break;
        at = next;
    }
    return out;
}

std::string DocPlainText(const std::string& comment) {
    std::string markup = WithoutLeadingStars(comment);
    Markup reader(markup);
    // A `}` that closes nothing stays text.
    while (reader.i < markup.size()) {
        reader.Body(0);
    }
    return reader.plain.out;
}

std::string FirstParagraph(const std::string& plain) {
    size_t end = plain.find("\n\n");
    return end == std::string::npos ? plain : plain.substr(0, end);
}

std::string FirstSentence(const std::string& plain) {
    std::string paragraph = FirstParagraph(plain);
    size_t tag = paragraph.find("\n@");
    if (tag != std::string::npos)
        paragraph.resize(tag);
    if (!paragraph.empty() && paragraph[0] == '@')
        return "";
    std::string sentence;
    for (size_t i = 0; i < paragraph.size(); ++i) {
        char c = paragraph[i] == '\n' ? ' ' : paragraph[i];
        if (c == ' ' && !sentence.empty() && sentence.back() == ' ')
            continue;
        sentence += c;
        // An ellipsis ("f a1 (... an)") ends nothing.
        bool ellipsis = c == '.' && i > 0 && paragraph[i - 1] == '.';
        if ((c == '.' || c == '!' || c == '?') && !ellipsis &&
            (i + 1 == paragraph.size() || paragraph[i + 1] == ' ' || paragraph[i + 1] == '\n'))
            break;
    }
    while (!sentence.empty() && sentence.back() == ' ')
        sentence.pop_back();
    return sentence;
}

std::string WrapDocText(const std::string& plain, size_t width) {
    if (width < 8)
        width = 8;
    std::string out;
    size_t lineStart = 0;
    while (lineStart <= plain.size()) {
        size_t lineEnd = plain.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = plain.size();
        std::string line = plain.substr(lineStart, lineEnd - lineStart);
        bool code = line.compare(0, 2, "  ") == 0;
        while (!code && line.size() > width) {
            size_t cut = line.rfind(' ', width);
            if (cut == std::string::npos || cut == 0)
                cut = line.find(' ', width);
            if (cut == std::string::npos)
                break;
            out += line.substr(0, cut);
            out += '\n';
            line = line.substr(cut + 1);
        }
        out += line;
        if (lineEnd == plain.size())
            break;
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}
