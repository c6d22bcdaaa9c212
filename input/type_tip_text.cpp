// The type tip's pages: the doc's plain text wrapped to the tip's width and cut into pages.
#include "input/type_tip_text.h"

#include "assistant/doc_comments.h"

#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

std::string TypeTipPage(const std::string& type, const std::string& markup, size_t page,
                        size_t* pages) {
    *pages = 0;
    std::string plain = DocPlainText(markup);
    if (plain.empty())
        return type;
    std::string first = FirstParagraph(plain);
    std::vector<std::string> whole = Lines(WrapDocText(plain, TipDocWidth));
    if (first.size() < plain.size())
        *pages = (whole.size() + TipPageLines - 1) / TipPageLines;
    std::string shown;
    if (page == 0 || page > *pages) {
        shown = WrapDocText(first, TipDocWidth);
        if (*pages > 0)
            shown += std::string("\n") + TipMoreLine;
    } else {
        size_t from = (page - 1) * TipPageLines;
        for (size_t i = from; i < whole.size() && i < from + TipPageLines; ++i)
            shown += (i > from ? "\n" : "") + whole[i];
        if (page < *pages)
            shown += std::string("\n") + TipMoreLine;
    }
    return type + "\n" + shown;
}
