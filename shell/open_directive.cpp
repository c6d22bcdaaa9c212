// The directive of the Open command, and the file a given interface or lexer stands for. The
// extension is the text from the last "." of the whole path, so a dot in a folder name never
// makes a file without extension look like a source.
#include "shell/open_directive.h"

#include <cstdio>
#include <cstring>

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(const char* text, const char* lowerCase) {
    for (; *text && *lowerCase; ++text, ++lowerCase) {
        if (LowerAscii(*text) != *lowerCase)
            return false;
    }
    return *text == '\0' && *lowerCase == '\0';
}

} // namespace

void ForwardSlashes(char* path) {
    if (!path)
        return;
    for (; *path; ++path) {
        if (*path == '\\')
            *path = '/';
    }
}

int FormatOpenDirective(const char* path, char* directive, int32_t capacity) {
    if (capacity >= 1)
        directive[0] = '\0';
    if (!path || capacity < 1)
        return 0;
    const char* dot = std::strrchr(path, '.');
    if (!dot)
        return 0;
    const char* format;
    if (EqualsIgnoringCase(dot, ".ml"))
        format = "#use \"%s\";;";
    else if (EqualsIgnoringCase(dot, ".cmo"))
        format = "#load \"%s\";;";
    else
        return 0;
    int written = std::snprintf(directive, static_cast<size_t>(capacity), format, path);
    if (written < 0 || written >= capacity) {
        // A cut directive would name another file; send nothing instead.
        directive[0] = '\0';
        return 0;
    }
    return 1;
}

namespace {

std::string QuotedPathDirective(const char* name, const std::string& path) {
    if (path.empty())
        return "";
    for (char c : path)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "";
    std::string slashed = path;
    ForwardSlashes(&slashed[0]);
    return std::string(name) + " \"" + slashed + "\";;";
}

} // namespace

std::string FolderDirective(const std::string& folder) {
    return QuotedPathDirective("#cd", folder);
}

std::string RunDirective(const std::string& file) {
    return QuotedPathDirective("#use", file);
}

bool LoadSameFile(const std::string& a, const std::string& b) {
    std::string first = a;
    std::string second = b;
    ImplementationBeside(a, &first);
    ImplementationBeside(b, &second);
    if (first.size() != second.size())
        return false;
    for (size_t i = 0; i < first.size(); ++i) {
        char x = first[i] == '\\' ? '/' : LowerAscii(first[i]);
        char y = second[i] == '\\' ? '/' : LowerAscii(second[i]);
        if (x != y)
            return false;
    }
    return true;
}

bool ImplementationBeside(const std::string& path, std::string* implementation) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    const char* extension = path.c_str() + dot;
    if (!EqualsIgnoringCase(extension, ".mli") && !EqualsIgnoringCase(extension, ".mll"))
        return false;
    // Both differ from ".ml" by their last letter alone: the name keeps its own case.
    *implementation = path.substr(0, path.size() - 1);
    return true;
}
