// The code of a selection: the console marks what it sent, so the spans come from the marks
// and the text between them (prompts, answers, notes) is simply left out.
#include "console/code_copy.h"

std::string CodeOfSelection(const std::string& selected, const std::vector<TextSpan>& code) {
    std::string out;
    int32_t size = static_cast<int32_t>(selected.size());
    int32_t done = 0; // spans never overlap: a later one starts after what was taken
    for (const TextSpan& span : code) {
        int32_t from = span.from < done ? done : span.from;
        int32_t to = span.to > size ? size : span.to;
        if (to <= from)
            continue;
        std::string piece =
            selected.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
        // A span that ends in its own line break (the input's last line) keeps only one.
        while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r'))
            piece.pop_back();
        if (!piece.empty())
            out += piece + "\r\n";
        done = to;
    }
    return out;
}
