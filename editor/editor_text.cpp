// The editor windows' titles and the Go to line number.
#include "editor/editor_text.h"

std::string FileNameOf(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string EditorTitle(const std::string& path, int untitledNumber, bool changed) {
    std::string title =
        path.empty() ? "Untitled " + std::to_string(untitledNumber) : FileNameOf(path);
    return changed ? title + " *" : title;
}

bool ParseLineNumber(const std::string& text, int lines, int* line) {
    size_t from = text.find_first_not_of(" \t");
    if (from == std::string::npos)
        return false;
    size_t to = text.find_last_not_of(" \t") + 1;
    long long number = 0;
    for (size_t i = from; i < to; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        // Past the end is the last line: a long number need not be read whole.
        if (number <= lines)
            number = number * 10 + (text[i] - '0');
    }
    if (number == 0)
        return false;
    *line = number > lines ? (lines > 0 ? lines : 1) : static_cast<int>(number);
    return true;
}
