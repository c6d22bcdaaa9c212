// The recent files' list, as plain strings: the registry and the menu are the Win32 layer's.
#include "editor/recent_files.h"

#include <algorithm>

namespace {

char Folded(char c) {
    if (c == '/')
        return '\\';
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool SamePath(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Folded(a[i]) != Folded(b[i]))
            return false;
    return true;
}

void AddRecentFile(std::vector<std::string>* list, const std::string& path) {
    if (path.empty())
        return;
    list->erase(std::remove_if(list->begin(), list->end(),
                               [&](const std::string& old) { return SamePath(old, path); }),
                list->end());
    list->insert(list->begin(), path);
    if (list->size() > static_cast<size_t>(RecentFileCount))
        list->resize(RecentFileCount);
}

std::string RecentFileLabel(int index, const std::string& path) {
    std::string label = "&" + std::to_string(index + 1) + " ";
    for (char c : path) {
        if (c == '&')
            label += '&';
        label += c;
    }
    return label;
}
