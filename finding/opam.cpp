// opam's rules for finding a switch and starting its toplevel; see opam.h.
#include "finding/opam.h"

#include <cstring>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// One token of opam's file format: a string (unescaped), or a word or a single sign.
struct Token {
    enum Kind { End, String, Word, Sign } kind;
    std::string text;
};

// Reads the token at `*at`, skipping blanks and comments ("#" to the line's end, "(* *)"
// nested as in OCaml).
Token NextToken(const std::string& text, size_t* at) {
    size_t i = *at;
    for (;;) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i < text.size() && text[i] == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        if (text.compare(i, 2, "(*") == 0) {
            int depth = 0;
            while (i < text.size()) {
                if (text.compare(i, 2, "(*") == 0) {
                    ++depth;
                    i += 2;
                } else if (text.compare(i, 2, "*)") == 0) {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
            continue;
        }
        break;
    }
    Token token = {Token::End, ""};
    if (i >= text.size()) {
        *at = i;
        return token;
    }
    if (text[i] == '"') {
        bool triple = text.compare(i, 3, "\"\"\"") == 0;
        i += triple ? 3 : 1;
        token.kind = Token::String;
        while (i < text.size()) {
            if (triple ? text.compare(i, 3, "\"\"\"") == 0 : text[i] == '"') {
                i += triple ? 3 : 1;
                break;
            }
            char c = text[i++];
            if (c != '\\' || i >= text.size()) {
                token.text += c;
                continue;
            }
            char e = text[i++];
            switch (e) {
            case 'n':
                token.text += '\n';
                break;
            case 't':
                token.text += '\t';
                break;
            case 'r':
                token.text += '\r';
                break;
            case 'b':
                token.text += '\b';
                break;
            case '\n': // a line continued: the next line's leading blanks go too
                while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                    ++i;
                break;
            default:
                token.text += e; // \\ and \" and anything else stand for themselves
                break;
            }
        }
    } else if (std::strchr(":[]{}()", text[i])) {
        token.kind = Token::Sign;
        token.text = text.substr(i++, 1);
    } else {
        token.kind = Token::Word;
        size_t start = i;
        while (i < text.size() && !IsBlank(text[i]) && !std::strchr(":[]{}()\"#", text[i]))
            ++i;
        token.text = text.substr(start, i - start);
    }
    *at = i;
    return token;
}

bool IsDriveAbsolute(const std::string& path) {
    return path.size() >= 3 &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
           path[1] == ':' && path[2] == '\\';
}

// Characters Windows refuses in a file name, and the separators.
bool IsNameCharacter(char c) {
    return static_cast<unsigned char>(c) >= 0x20 && !std::strchr("<>:\"/\\|?*", c);
}

// Whether `part` is one folder's name: not "." or "..", no refused character, and no
// trailing dot or blank (which Windows drops, so that "..." names the folder above).
bool IsFolderName(const std::string& part) {
    if (part.empty() || part.back() == '.' || part.back() == ' ')
        return false;
    for (char c : part)
        if (!IsNameCharacter(c))
            return false;
    return true;
}

bool Exists(FileExistsFn exists, const std::string& path) {
    return exists(path.c_str());
}

// Sets (or adds) NAME=value in `entries`.
void SetVariable(std::vector<std::string>* entries, const std::string& name,
                 const std::string& value) {
    for (std::string& entry : *entries) {
        size_t equals = entry.find('=', 1); // "=C:=C:\..." entries begin with '='
        if (equals != std::string::npos && SameName(entry.substr(0, equals), name)) {
            entry = entry.substr(0, equals) + "=" + value;
            return;
        }
    }
    entries->push_back(name + "=" + value);
}

const std::string* FindVariable(const std::vector<std::string>& entries, const std::string& name,
                                size_t* valueAt) {
    for (const std::string& entry : entries) {
        size_t equals = entry.find('=', 1);
        if (equals != std::string::npos && SameName(entry.substr(0, equals), name)) {
            *valueAt = equals + 1;
            return &entry;
        }
    }
    return nullptr;
}

bool IsVersionCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '+' || c == '~' || c == '-' || c == '_';
}

// The version that starts at `at` in `text`: a digit, then version characters.
bool VersionAt(const std::string& text, size_t at, std::string* version) {
    if (at >= text.size() || text[at] < '0' || text[at] > '9')
        return false;
    size_t end = at;
    while (end < text.size() && IsVersionCharacter(text[end]))
        ++end;
    *version = text.substr(at, end - at);
    return true;
}

} // namespace

std::string OpamRootFolder(const std::string& opamRoot, const std::string& localAppData) {
    if (!opamRoot.empty())
        return opamRoot;
    if (localAppData.empty())
        return "";
    std::string root = localAppData;
    if (root.back() != '\\')
        root += '\\';
    return root + "opam";
}

bool ReadConfigSwitch(const std::string& text, std::string* name) {
    size_t at = 0;
    int depth = 0;
    Token previous = {Token::End, ""};
    for (;;) {
        Token token = NextToken(text, &at);
        if (token.kind == Token::End)
            return false;
        if (token.kind == Token::Sign &&
            (token.text == "[" || token.text == "{" || token.text == "("))
            ++depth;
        else if (token.kind == Token::Sign && depth > 0 &&
                 (token.text == "]" || token.text == "}" || token.text == ")"))
            --depth;
        else if (depth == 0 && token.kind == Token::Sign && token.text == ":" &&
                 previous.kind == Token::Word && previous.text == "switch") {
            size_t valueAt = at;
            Token value = NextToken(text, &valueAt);
            if (value.kind == Token::String) {
                *name = value.text;
                return true;
            }
        }
        previous = token;
    }
}

SwitchNameKind ClassifySwitchName(const std::string& name) {
    if (IsFolderName(name))
        return SwitchNameKind::Named;
    if (!IsDriveAbsolute(name))
        return SwitchNameKind::Unsafe;
    // C:\Users\me\project: each part after the drive must be a folder's name.
    size_t start = 3;
    while (start < name.size()) {
        size_t end = name.find('\\', start);
        if (end == std::string::npos)
            end = name.size();
        if (!IsFolderName(name.substr(start, end - start)))
            return SwitchNameKind::Unsafe;
        start = end + 1;
    }
    return SwitchNameKind::Local;
}

std::string SwitchPrefix(const std::string& root, const std::string& name) {
    switch (ClassifySwitchName(name)) {
    case SwitchNameKind::Named:
        if (root.empty())
            return "";
        return root + (root.back() == '\\' ? "" : "\\") + name;
    case SwitchNameKind::Local:
        return name + (name.back() == '\\' ? "" : "\\") + "_opam";
    case SwitchNameKind::Unsafe:
        break;
    }
    return "";
}

SwitchLayout ReadSwitchLayout(const std::string& prefix, FileExistsFn exists) {
    SwitchLayout layout;
    layout.prefix = prefix;
    layout.stublibs = Exists(exists, prefix + "\\lib\\stublibs");
    layout.ocamlStublibs = Exists(exists, prefix + "\\lib\\ocaml\\stublibs");
    layout.toplevelFolder = Exists(exists, prefix + "\\lib\\toplevel");
    layout.topfind = Exists(exists, prefix + "\\lib\\toplevel\\topfind");
    return layout;
}

std::string SwitchPrefixOfExe(const std::string& exe, FileExistsFn exists) {
    const std::string tail = "\\bin\\ocaml.exe";
    if (exe.size() <= tail.size() || !SameName(exe.substr(exe.size() - tail.size()), tail))
        return "";
    std::string prefix = exe.substr(0, exe.size() - tail.size());
    return Exists(exists, prefix + "\\.opam-switch") ? prefix : "";
}

std::string SwitchProblem(const std::string& prefix, FileExistsFn exists) {
    if (!Exists(exists, prefix))
        return "is not there";
    if (!Exists(exists, prefix + "\\bin\\ocaml.exe"))
        return "has no bin\\ocaml.exe";
    if (!Exists(exists, prefix + "\\lib\\ocaml\\stdlib.cma") &&
        !Exists(exists, prefix + "\\lib\\stdlib.cma"))
        return "has no standard library (lib\\ocaml\\stdlib.cma)";
    return "";
}

int ChooseCandidate(const std::vector<Candidate>& candidates) {
    int chosen = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& candidate = candidates[i];
        if (candidate.exe.empty() || !candidate.skip.empty())
            continue;
        if (chosen < 0 || candidate.source < candidates[static_cast<size_t>(chosen)].source)
            chosen = static_cast<int>(i);
    }
    return chosen;
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& parent,
                                          const char* libraryDir, const SwitchLayout* layout) {
    std::vector<std::string> entries = parent;
    if (libraryDir)
        SetVariable(&entries, "OCAMLLIB", libraryDir);
    // Windows gives a process started under a debugger its debug heap otherwise.
    SetVariable(&entries, "_NO_DEBUG_HEAP", "1");
    if (!layout)
        return entries;
    const std::string& prefix = layout->prefix;
    SetVariable(&entries, "OPAM_SWITCH_PREFIX", prefix);
    std::string stubs;
    if (layout->stublibs)
        stubs = prefix + "\\lib\\stublibs";
    if (layout->ocamlStublibs)
        stubs += (stubs.empty() ? "" : ";") + prefix + "\\lib\\ocaml\\stublibs";
    if (!stubs.empty())
        SetVariable(&entries, "CAML_LD_LIBRARY_PATH", stubs);
    if (layout->toplevelFolder)
        SetVariable(&entries, "OCAML_TOPLEVEL_PATH", prefix + "\\lib\\toplevel");
    size_t valueAt = 0;
    const std::string* path = FindVariable(entries, "PATH", &valueAt);
    std::string bin = prefix + "\\bin";
    if (!path || valueAt >= path->size())
        SetVariable(&entries, "PATH", bin);
    else
        SetVariable(&entries, "PATH", bin + ";" + path->substr(valueAt));
    return entries;
}

std::string QuoteArgument(const std::string& argument) {
    // The runtime's rule: backslashes are literal unless a quote follows them; before a quote
    // (the closing one included) they are doubled, and the quote itself escaped.
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

std::string ToplevelCommandLine(const std::string& exe, const SwitchLayout* layout) {
    std::string line = QuoteArgument(exe);
    if (layout && layout->topfind)
        line += " -I " + QuoteArgument(layout->prefix + "\\lib\\toplevel");
    return line;
}

bool ParseVersionAnswer(const std::string& answer, std::string* version) {
    size_t at = answer.find("version ");
    if (at != std::string::npos && VersionAt(answer, at + 8, version))
        return true;
    // ocaml -vnum answers the number alone.
    size_t start = 0;
    while (start < answer.size() && IsBlank(answer[start]))
        ++start;
    return VersionAt(answer, start, version);
}

bool VersionFromSwitchState(const std::string& text, std::string* version) {
    static const char* const packages[] = {"ocaml.", "ocaml-base-compiler.", "ocaml-variants."};
    for (const char* package : packages) {
        size_t at = 0;
        for (;;) {
            Token token = NextToken(text, &at);
            if (token.kind == Token::End)
                break;
            size_t length = std::strlen(package);
            if (token.kind == Token::String && token.text.compare(0, length, package) == 0 &&
                VersionAt(token.text, length, version) &&
                version->size() == token.text.size() - length)
                return true;
        }
    }
    return false;
}

bool VersionFromBanner(const std::string& text, std::string* version) {
    size_t at = text.find("OCaml version ");
    return at != std::string::npos && VersionAt(text, at + 14, version);
}
