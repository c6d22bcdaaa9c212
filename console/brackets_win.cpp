// The bracket at the caret and its match, shown while the caret stands in the input area at a
// prompt. Which bracket matches is the core's rule (MatchBracketAt), over the input's styles
// as OCaml, so that brackets in strings and comments count for nothing.
#include "console/console_style.h"

#include "console/code_style.h"
#include "console/transcript.h"
#include "ground/code_view.h"

namespace {

// What is shown, so that a caret move that changes nothing asks nothing of the control.
int ShownAt = -1;
int ShownMatch = -1;

void Show(HWND edit, int at, int match) {
    if (at == ShownAt && match == ShownMatch)
        return;
    ShownAt = at;
    ShownMatch = match;
    CodeViewShowBrackets(edit, at, match);
}

} // namespace

void ShowMatchingBrackets(HWND edit) {
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
    int length = CodeViewTextLength(edit);
    int from = OutputEnd < 0 ? 0 : (OutputEnd > length ? length : OutputEnd);
    std::string text;
    if (start != end || !PromptShown || start < from || !CodeViewText(edit, from, -1, &text)) {
        Show(edit, -1, -1);
        return;
    }
    std::vector<uint8_t> own;
    const std::vector<uint8_t>* styles = InputStylesFor(text, from);
    if (!styles) {
        own.assign(text.size(), 0);
        StyleCode(text.data(), static_cast<int32_t>(text.size()), own.data());
        styles = &own;
    }
    BracketMatch found = MatchBracketAt(text.data(), static_cast<int32_t>(text.size()),
                                        styles->data(), start - from);
    if (found.at < 0)
        Show(edit, -1, -1);
    else
        Show(edit, from + found.at, found.match < 0 ? -1 : from + found.match);
}

void BracketsShown(int* at, int* match) {
    *at = ShownAt;
    *match = ShownMatch;
}
