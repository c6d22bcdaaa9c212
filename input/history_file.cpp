// The history file's text; see history_file.h.
#include "input/history_file.h"

#include "ground/utf8.h"

namespace {

// Only a leading backslash counts, because the reader unescapes only lines that start with one:
// a\b is written unchanged, while \x becomes \\\x. An empty line becomes a lone backslash.
bool NeedsEscape(const std::string& line) {
    return line.empty() || line[0] == '\\' || line.find_first_of("\r\n") != std::string::npos;
}

std::string Escape(const std::string& line) {
    std::string out = "\\";
    for (char c : line) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Expects a line that starts with the marker backslash, which is skipped unchecked; a lone marker
// gives an empty line. On false, `out` may hold the part decoded so far.
bool Unescape(const std::string& line, std::string* out) {
    out->clear();
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] != '\\') {
            *out += line[i];
            continue;
        }
        // Steps onto the character after the backslash; a line that ends here has an escape with
        // nothing to name.
        if (++i == line.size())
            return false;
        switch (line[i]) {
        case '\\':
            *out += '\\';
            break;
        case 'r':
            *out += '\r';
            break;
        case 'n':
            *out += '\n';
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

std::string FormatHistoryFile(const HistoryPhrases& phrases) {
    std::string text = HistoryFileHeader;
    text += "\r\n";
    // Compared before subtracting, since the sizes are unsigned and would wrap: 1200 phrases start
    // at 200, 30 start at 0.
    size_t first = phrases.size() > HistoryFileLimit ? phrases.size() - HistoryFileLimit : 0;
    for (size_t p = first; p < phrases.size(); ++p) {
        if (phrases[p].empty())
            continue;
        for (const std::string& line : phrases[p]) {
            text += NeedsEscape(line) ? Escape(line) : line;
            text += "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

bool ParseHistoryFile(const std::string& text, HistoryPhrases* phrases) {
    if (text.find('\0') != std::string::npos)
        return false;
    // Filled apart from `phrases`, so that a failure halfway through changes nothing for the
    // caller.
    HistoryPhrases parsed;
    HistoryPhrase current;
    bool headerSeen = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return false; // the last line lost its end: the file was cut
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // Lines ending in a bare LF are read too. Only one CR is dropped, and a CR of the phrase
        // itself was written as \r.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!headerSeen) {
            if (line != HistoryFileHeader)
                return false;
            headerSeen = true;
            continue;
        }
        if (line.empty()) {
            if (!current.empty())
                parsed.push_back(std::move(current));
            // A moved-from vector has no guaranteed content, so it is emptied before the next
            // phrase.
            current.clear();
            continue;
        }
        if (line[0] == '\\') {
            std::string plain;
            if (!Unescape(line, &plain))
                return false;
            line = plain;
        }
        current.push_back(Utf8FromLegacyText(line));
    }
    // Empty text fails here for want of a header; a header alone succeeds with no phrases.
    if (!headerSeen || !current.empty())
        return false;
    *phrases = std::move(parsed);
    return true;
}

HistoryPhrases MergeHistory(const HistoryPhrases& inFile, const HistoryPhrases& added) {
    HistoryPhrases merged = inFile;
    merged.insert(merged.end(), added.begin(), added.end());
    // The oldest are at the front and go first: 990 in the file and 20 added drop the first 10.
    if (merged.size() > HistoryFileLimit)
        merged.erase(merged.begin(),
                     merged.begin() + static_cast<long>(merged.size() - HistoryFileLimit));
    return merged;
}
