// The directives the assistant repeats, rebuilt from the user's phrases: each phrase is
// trimmed and read as `open` of a module path or as a directive with one string argument, whose
// string is decoded and quoted again, so nothing of the user's text reaches the assistant as
// it was typed.
#include "assistant/repeated_directives.h"
#include "assistant/toplevel_answer.h"

#include "ground/ocaml_lex.h"

#include <cstdint>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Decodes the OCaml string literal at `text[*at]` (a quote); false on anything but the
// escapes the language has.
bool DecodeStringLiteral(const std::string& text, size_t* at, std::string* value) {
    size_t i = *at;
    if (i >= text.size() || text[i] != '"')
        return false;
    ++i;
    value->clear();
    while (i < text.size() && text[i] != '"') {
        char c = text[i];
        if (c != '\\') {
            *value += c;
            ++i;
            continue;
        }
        if (i + 1 >= text.size())
            return false;
        char e = text[i + 1];
        i += 2;
        switch (e) {
        case '\\':
        case '"':
        case '\'':
        case ' ':
            *value += e;
            break;
        case 'n':
            *value += '\n';
            break;
        case 't':
            *value += '\t';
            break;
        case 'r':
            *value += '\r';
            break;
        case 'b':
            *value += '\b';
            break;
        case '\n':
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            break;
        default: {
            if (e >= '0' && e <= '9' && i + 1 < text.size() && text[i] >= '0' && text[i] <= '9' &&
                text[i + 1] >= '0' && text[i + 1] <= '9') {
                int code = (e - '0') * 100 + (text[i] - '0') * 10 + (text[i + 1] - '0');
                if (code > 255)
                    return false;
                *value += static_cast<char>(code);
                i += 2;
                break;
            }
            return false;
        }
        }
    }
    if (i >= text.size())
        return false;
    *at = i + 1;
    return true;
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// The phrases of `text`, cut at each ";;" of code.
std::vector<std::string> SplitPhrases(const std::string& text) {
    std::vector<std::string> phrases;
    size_t start = 0;
    // A ";;" of code ends every token, so the rest is read from there as a text of its own:
    // each byte is read once, however many phrases the text holds.
    for (;;) {
        // The lexical rules count in int32_t: a phrase is far smaller.
        int32_t end =
            OcamlPhraseEnd(text.data() + start, static_cast<int32_t>(text.size() - start), 0);
        if (end < 0)
            break;
        phrases.push_back(text.substr(start, static_cast<size_t>(end)));
        start += static_cast<size_t>(end) + 2;
    }
    phrases.push_back(text.substr(start));
    return phrases;
}

bool IsPackageList(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '.' || c == '-' || c == '+' || c == ',' || c == ' ';
        if (!ok)
            return false;
    }
    return true;
}

std::vector<std::string> SplitPackages(const std::string& list) {
    std::vector<std::string> packages;
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && (list[i] == ',' || list[i] == ' '))
            ++i;
        size_t begin = i;
        while (i < list.size() && list[i] != ',' && list[i] != ' ')
            ++i;
        if (i > begin)
            packages.push_back(list.substr(begin, i - begin));
    }
    return packages;
}

constexpr const char* FolderMark = "kestrune-folder: ";

// The directive of one phrase to give the assistant; an empty text for none.
AssistantDirective RepeatedDirective(const std::string& phrase) {
    const AssistantDirective none = {DirectiveKind::Plain, ""};
    std::string text = Trimmed(phrase);
    if (text.compare(0, 4, "open") == 0 && text.size() > 4 &&
        (IsBlank(text[4]) || text[4] == '!')) {
        size_t i = 4;
        if (text[i] == '!')
            ++i;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        size_t begin = i;
        while (i < text.size() && (IsIdentifierByte(text[i]) || text[i] == '.'))
            ++i;
        std::string path = text.substr(begin, i - begin);
        if (!IsNamePath(path) || !IsCapitalized(path.substr(path.rfind('.') + 1)))
            return none;
        return {DirectiveKind::Plain, "open " + path + ";;\n"};
    }
    if (text.empty() || text[0] != '#')
        return none;
    size_t i = 1;
    while (i < text.size() && IsIdentifierByte(text[i]))
        ++i;
    std::string name = text.substr(1, i - 1);
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    std::string argument;
    if (!DecodeStringLiteral(text, &i, &argument) || !Trimmed(text.substr(i)).empty())
        return none;
    if (name == "directory" || name == "cd")
        return {DirectiveKind::Plain, "#" + name + " " + QuoteOcamlString(argument) + ";;\n"};
    if (name == "require" && IsPackageList(argument) && !SplitPackages(argument).empty())
        return {DirectiveKind::PackageFolders, argument};
    if (name == "use" && argument == "topfind")
        return {DirectiveKind::Plain, "#use \"topfind\";;\n"};
    return none;
}

} // namespace

std::vector<AssistantDirective> RepeatedDirectives(const std::string& phrase) {
    std::vector<AssistantDirective> directives;
    for (const std::string& part : SplitPhrases(phrase)) {
        AssistantDirective directive = RepeatedDirective(part);
        if (!directive.text.empty())
            directives.push_back(directive);
    }
    return directives;
}

std::string PackageFoldersQuestion(const std::string& packages) {
    std::string list;
    for (const std::string& package : SplitPackages(packages))
        list += (list.empty() ? "" : "; ") + QuoteOcamlString(package);
    return std::string("List.iter (Printf.printf \"\\n") + FolderMark +
           "%S\") (List.map Findlib.package_directory (Findlib.package_deep_ancestors "
           "!Topfind.predicates [" +
           list + "])); print_newline ();;\n";
}

std::vector<std::string> ReadPackageFolders(const std::string& answer) {
    std::vector<std::string> folders;
    const std::string mark = FolderMark;
    size_t at = 0;
    while ((at = answer.find(mark, at)) != std::string::npos) {
        bool lineStart = at == 0 || answer[at - 1] == '\n';
        at += mark.size();
        std::string folder;
        size_t end = at;
        if (!lineStart || !DecodeStringLiteral(answer, &end, &folder) || folder.empty())
            continue;
        at = end;
        bool known = false;
        for (const std::string& seen : folders)
            known = known || seen == folder;
        if (!known)
            folders.push_back(folder);
    }
    return folders;
}

std::string DirectoryDirective(const std::string& folder) {
    return "#directory " + QuoteOcamlString(folder) + ";;\n";
}

std::string QuoteOcamlString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[5] = {'\\', static_cast<char>('0' + byte / 100),
                              static_cast<char>('0' + byte / 10 % 10),
                              static_cast<char>('0' + byte % 10), 0};
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}
