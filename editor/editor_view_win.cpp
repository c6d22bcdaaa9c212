// The editor's code view. The colours are the console's rule
// (StyleCode) on the control's own styling requests; a file is styled from the last line
// before the request that starts with a keyword in its first column, which the lexer reads as
// it would from the top of the file, so a keystroke at the end of a long file restyles one
// definition, not the file.
#include "editor/editor_view.h"

#include "appearance/appearance.h"
#include "appearance/style_palette.h"
#include "console/code_style.h"
#include "console/console_style.h"
#include "ground/code_view.h"

#include <string>
#include <vector>

namespace {

// Bracket matching reads this far either side of the caret: a match further away is shown
// as none.
constexpr int BracketReach = 16 * 1024;
constexpr int IndentWidth = 2;

// Where styling up to `end` may start afresh: the start of the last line at or before the
// first unstyled byte whose first byte is a keyword already styled as one, else the top.
int StyleRestart(HWND view, int firstUnstyled) {
    int line = CodeViewLineFromChar(view, firstUnstyled);
    for (; line > 0; --line) {
        int start = CodeViewLineIndex(view, line);
        if (start >= firstUnstyled)
            continue;
        int first = CodeViewCharAt(view, start);
        if (first >= 'a' && first <= 'z' &&
            CodeViewStyleAt(view, start) == static_cast<int>(ConsoleStyle::Keyword))
            return start;
    }
    return 0;
}

void StyleUpTo(HWND view, int upTo) {
    int from = StyleRestart(view, CodeViewStyledEnd(view));
    int line = CodeViewLineFromChar(view, upTo);
    int to = CodeViewLineEnd(view, line);
    int length = CodeViewTextLength(view);
    // The line break too: a blank takes its style from the byte before it.
    to = to + 2 > length ? length : to + 2;
    if (to <= from)
        return;
    if (!ColouringOn) {
        CodeViewSetStyleRun(view, from, to - from, static_cast<int>(ConsoleStyle::Code));
        return;
    }
    std::string text;
    if (!CodeViewText(view, from, to, &text))
        return;
    std::vector<uint8_t> styles(text.size(), 0);
    StyleCode(text.data(), static_cast<int32_t>(text.size()), styles.data());
    CodeViewSetStyles(view, from, styles.data(), static_cast<int>(styles.size()));
}

void ShowBracketsAtCaret(HWND view) {
    int start = 0;
    int end = 0;
    CodeViewSelection(view, &start, &end);
    if (start != end) {
        CodeViewShowBrackets(view, -1, -1);
        return;
    }
    int from = start > BracketReach ? start - BracketReach : 0;
    std::string text;
    std::string styles;
    if (!CodeViewText(view, from, start + BracketReach, &text)) {
        CodeViewShowBrackets(view, -1, -1);
        return;
    }
    CodeViewStyles(view, from, from + static_cast<int>(text.size()), &styles);
    BracketMatch found =
        MatchBracketAt(text.data(), static_cast<int32_t>(text.size()),
                       reinterpret_cast<const uint8_t*>(styles.data()), start - from);
    if (found.at < 0)
        CodeViewShowBrackets(view, -1, -1);
    else
        CodeViewShowBrackets(view, from + found.at, found.match < 0 ? -1 : from + found.match);
}

// Enter: the new line starts where the line before it did.
void IndentNewLine(HWND view) {
    int line = CodeViewLineFromChar(view, -1);
    if (line <= 0)
        return;
    int indent = CodeViewLineIndentation(view, line - 1);
    if (indent <= 0)
        return;
    CodeViewSetLineIndentation(view, line, indent);
    int at = CodeViewIndentEnd(view, line);
    CodeViewSetSelection(view, at, at);
}

// An edit drops the squiggles of the lines it touches: they told of the text as it was.
void DropMarksOfChange(HWND view, int position, int length) {
    int first = CodeViewLineFromChar(view, position);
    int last = CodeViewLineFromChar(view, position + length);
    int from = CodeViewLineIndex(view, first);
    int to = CodeViewLineEnd(view, last);
    for (TextMark mark : {TextMark::Error, TextMark::Warning})
        CodeViewUnmark(view, mark, from, to);
}

void StyleNeeded(HWND view, int upTo) {
    StyleUpTo(view, upTo);
}

void CharacterAdded(HWND view, int character) {
    if (character == '\n' || character == '\r')
        IndentNewLine(view);
}

// Colours as it shows text, brackets at the caret, indentation after Enter, marks dropped from
// text that changes.
const CodeViewListener ViewListener = {StyleNeeded,    ShowBracketsAtCaret, nullptr, nullptr,
                                       CharacterAdded, DropMarksOfChange,   nullptr};

} // namespace

HWND CreateEditorView(HWND parent) {
    RegisterCodeView(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)));
    HWND view = CreateFileCodeView(parent, EditorViewId, IndentWidth);
    if (!view)
        return nullptr;
    ApplyEditorLook(view);
    return view;
}

void ApplyEditorLook(HWND view) {
    ApplyConsoleLook(view);
    // Room for five digits and a blank.
    CodeViewFitLineNumbers(view, "_99999");
    // Every byte is styled again in the new colours as it comes into view.
    CodeViewMarkStyled(view, 0);
}

void BeginEditorLoad(HWND view, LineEnds lineEnds, size_t length) {
    CodeViewSetReadOnly(view, false);
    CodeViewSetLineEnds(view, lineEnds == LineEnds::Lf);
    CodeViewCollectUndo(view, false);
    CodeViewClearAll(view);
    // Room for the whole text at once: grown piece by piece, the buffer would be copied whole
    // again and again, each time longer.
    if (length > 0)
        CodeViewReserve(view, length + 1);
    CodeViewSetReadOnly(view, true);
}

void AppendEditorText(HWND view, const char* bytes, size_t length) {
    // By its length: a file may hold NUL bytes, which would end a text taken as a C string.
    CodeViewSetReadOnly(view, false);
    CodeViewAppend(view, bytes, length);
    CodeViewSetReadOnly(view, true);
}

void EndEditorLoad(HWND view) {
    CodeViewSetReadOnly(view, false);
    CodeViewCollectUndo(view, true);
    CodeViewEmptyUndo(view);
    CodeViewMarkSaved(view);
    CodeViewGoTo(view, 0);
}

void LoadEditorText(HWND view, const std::string& text, LineEnds lineEnds) {
    BeginEditorLoad(view, lineEnds, text.size());
    AppendEditorText(view, text.data(), text.size());
    EndEditorLoad(view);
}

std::string CopyEditorViewText(HWND view) {
    return CodeViewCopyText(view);
}

void OnEditorViewNotify(const NMHDR* header) {
    HearCodeView(header, ViewListener);
}

bool EditorViewChanged(HWND view) {
    return CodeViewChanged(view);
}

void MarkEditorViewSaved(HWND view) {
    CodeViewMarkSaved(view);
}
