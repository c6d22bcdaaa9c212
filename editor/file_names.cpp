// A file's top-level names, read over the console's OCaml styles so that a line of a comment
// or a string that starts with `let` defines nothing.
#include "editor/file_names.h"

#include "appearance/style_palette.h"
#include "console/code_style.h"
#include "assistant/toplevel_answer.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The word at `at` (an identifier), and where it ends.
std::string WordAt(const std::string& text, size_t at, size_t* end) {
    size_t i = at;
    while (i < text.size() && IsIdentifierByte(text[i]))
        ++i;
    *end = i;
    return text.substr(at, i - at);
}

size_t SkipBlanks(const std::string& text, size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

// Type parameters before a type's name: 'a, or ('a, 'b).
size_t SkipTypeParameters(const std::string& text, size_t at) {
    if (at < text.size() && text[at] == '\'') {
        size_t end = at + 1;
        WordAt(text, end, &end);
        return SkipBlanks(text, end);
    }
    if (at < text.size() && text[at] == '(') {
        size_t close = text.find(')', at);
        return close == std::string::npos ? at : SkipBlanks(text, close + 1);
    }
    return at;
}

// The name a definition starting at `at` (a keyword in the first column) gives, or "".
std::string DefinedAt(const std::string& text, size_t at) {
    size_t end = at;
    std::string keyword = WordAt(text, at, &end);
    static const char* const Openers[] = {"let",       "and",      "type", "module",
                                          "exception", "external", "class"};
    if (std::find(std::begin(Openers), std::end(Openers), keyword) == std::end(Openers))
        return "";
    size_t next = SkipBlanks(text, end);
    for (;;) {
        size_t after = next;
        std::string word = WordAt(text, next, &after);
        // Words that may come between the keyword and the name.
        if (word == "rec" || word == "nonrec" || (keyword == "module" && word == "type") ||
            (keyword == "class" && word == "virtual")) {
            next = SkipBlanks(text, after);
            continue;
        }
        break;
    }
    if (keyword == "type" || keyword == "class")
        next = SkipTypeParameters(text, next);
    if (next >= text.size() || !IsIdentifierStart(text[next]))
        return "";
    std::string name = WordAt(text, next, &end);
    return name == "open" ? "" : name;
}

} // namespace

std::vector<std::string> TopLevelNames(const std::string& text) {
    std::vector<uint8_t> styles(text.size(), 0);
    StyleCode(text.data(), static_cast<int32_t>(text.size()), styles.data());
    std::vector<std::string> names;
    for (size_t line = 0; line < text.size();) {
        if (styles[line] == static_cast<uint8_t>(ConsoleStyle::Keyword)) {
            std::string name = DefinedAt(text, line);
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
        size_t end = text.find('\n', line);
        if (end == std::string::npos)
            break;
        line = end + 1;
    }
    return names;
}
