// Completion rules over UTF-8 lines: bytes from 0x80 on count as identifier letters (OCaml 5
// takes them in identifiers), so a site never starts inside a character.
#include "input/completion.h"

#include "ground/ocaml_lex.h"

#include <algorithm>

namespace {

bool Completes(const NameItem& item) {
    if (!IsIdentifier(item.name))
        return false;
    return item.kind == NameKind::Value || item.kind == NameKind::Module ||
           item.kind == NameKind::Exception;
}

} // namespace

CompletionSite FindCompletionSite(const char* line, int32_t length, int32_t column) {
    CompletionSite site = {false, 0, "", ""};
    if (!line || column <= 0 || column > length)
        return site;
    int32_t begin = column;
    while (begin > 0 && (IsIdentifierByte(line[begin - 1]) || line[begin - 1] == '.'))
        --begin;
    std::string run(line + begin, static_cast<size_t>(column - begin));
    size_t dot = run.rfind('.');
    std::string stem = dot == std::string::npos ? run : run.substr(dot + 1);
    std::string path = dot == std::string::npos ? "" : run.substr(0, dot);
    if (dot != std::string::npos && path.empty())
        return site;
    if (!path.empty() && (!IsNamePath(path) || !IsCapitalized(path.substr(path.rfind('.') + 1))))
        return site;
    if (path.empty() && stem.empty())
        return site;
    if (!stem.empty() && !IsIdentifier(stem))
        return site;
    site.found = true;
    site.stemBegin = column - static_cast<int32_t>(stem.size());
    site.path = path;
    site.stem = stem;
    return site;
}

std::string NameAtColumn(const char* line, int32_t length, int32_t column) {
    if (!line || column < 0 || column > length)
        return "";
    int32_t begin = column;
    while (begin > 0 && (IsIdentifierByte(line[begin - 1]) || line[begin - 1] == '.'))
        --begin;
    int32_t end = column;
    while (end < length && IsIdentifierByte(line[end]))
        ++end;
    while (begin < end && line[begin] == '.')
        ++begin;
    std::string name(line + begin, static_cast<size_t>(end - begin));
    return IsNamePath(name) ? name : "";
}

void AddCompletable(const std::vector<NameItem>& items, NameOrigin origin,
                    std::vector<NameCandidate>* candidates) {
    for (const NameItem& item : items)
        if (Completes(item))
            candidates->push_back({item.name, origin});
}

std::vector<std::string> RankCompletions(const std::vector<NameCandidate>& candidates,
                                         const std::string& stem) {
    std::vector<NameCandidate> matching;
    for (const NameCandidate& candidate : candidates)
        if (candidate.name.compare(0, stem.size(), stem) == 0)
            matching.push_back(candidate);
    std::sort(matching.begin(), matching.end(), [](const NameCandidate& a, const NameCandidate& b) {
        if (a.name != b.name)
            return a.name < b.name;
        return a.origin < b.origin;
    });
    matching.erase(std::unique(matching.begin(), matching.end(),
                               [](const NameCandidate& a, const NameCandidate& b) {
                                   return a.name == b.name;
                               }),
                   matching.end());
    std::stable_sort(
        matching.begin(), matching.end(),
        [](const NameCandidate& a, const NameCandidate& b) { return a.origin < b.origin; });
    std::vector<std::string> names;
    for (const NameCandidate& candidate : matching)
        names.push_back(candidate.name);
    return names;
}

std::string SharedPrefix(const std::vector<std::string>& names) {
    if (names.empty())
        return "";
    size_t length = names[0].size();
    for (const std::string& name : names) {
        size_t same = 0;
        while (same < length && same < name.size() && name[same] == names[0][same])
            ++same;
        length = same;
    }
    // Back to a character's first byte: a continuation byte is 10xxxxxx.
    while (length > 0 && length < names[0].size() &&
           (static_cast<unsigned char>(names[0][length]) & 0xC0) == 0x80)
        --length;
    return names[0].substr(0, length);
}

std::vector<const NameItem*> ItemsNamed(const std::vector<NameItem>& items,
                                        const std::string& name) {
    const NameItem* latest[6] = {};
    for (const NameItem& item : items)
        if (item.name == name)
            latest[static_cast<int>(item.kind)] = &item;
    std::vector<const NameItem*> found;
    for (const NameItem* item : latest)
        if (item)
            found.push_back(item);
    return found;
}

const std::vector<NameItem>* ModuleMembers(const std::vector<NameItem>& items,
                                           const std::string& path) {
    const std::vector<NameItem>* level = &items;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? dot : dot - start);
        const NameItem* module = nullptr;
        for (const NameItem& item : *level)
            if (item.kind == NameKind::Module && item.name == part)
                module = &item; // the last: a later definition shadows
        if (!module || !module->hasMembers)
            return nullptr;
        level = &module->members;
        if (dot == std::string::npos)
            return level;
        start = dot + 1;
    }
}

std::string DescribeItem(const NameItem& item) {
    if (item.kind != NameKind::Module || !item.hasMembers)
        return item.text;
    std::string text = "module " + item.name + " : sig";
    size_t shown = 0;
    for (const NameItem& member : item.members) {
        if (shown == MembersDescribed) {
            text += "\n  ...";
            break;
        }
        text += "\n  " + (member.kind == NameKind::Module && member.hasMembers
                              ? "module " + member.name + " : sig ... end"
                              : member.text);
        ++shown;
    }
    return text + "\nend";
}
