// The editor's code view over Scintilla's messages. The colours are the console's rule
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

#include <Scintilla.h>

#include <string>
#include <vector>

namespace {

// Bracket matching reads this far either side of the caret: a match further away is shown
// as none.
constexpr int BracketReach = 16 * 1024;
constexpr int IndentWidth = 2;

sptr_t Call(HWND view, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) {
    return SendMessageW(view, message, wParam, lParam);
}

int LineStart(HWND view, int line) {
    return static_cast<int>(Call(view, SCI_POSITIONFROMLINE, static_cast<uptr_t>(line)));
}

// Where styling up to `end` may start afresh: the start of the last line at or before the
// first unstyled byte whose first byte is a keyword already styled as one, else the top.
int StyleRestart(HWND view, int firstUnstyled) {
    int line = CodeViewLineFromChar(view, firstUnstyled);
    for (; line > 0; --line) {
        int start = LineStart(view, line);
        if (start >= firstUnstyled)
            continue;
        int first = static_cast<int>(Call(view, SCI_GETCHARAT, static_cast<uptr_t>(start)));
        if (first >= 'a' && first <= 'z' &&
            CodeViewStyleAt(view, start) == static_cast<int>(ConsoleStyle::Keyword))
            return start;
    }
    return 0;
}

void StyleUpTo(HWND view, int upTo) {
    int from = StyleRestart(view, static_cast<int>(Call(view, SCI_GETENDSTYLED)));
    int line = CodeViewLineFromChar(view, upTo);
    int to = static_cast<int>(Call(view, SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line)));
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
    int indent =
        static_cast<int>(Call(view, SCI_GETLINEINDENTATION, static_cast<uptr_t>(line - 1)));
    if (indent <= 0)
        return;
    Call(view, SCI_SETLINEINDENTATION, static_cast<uptr_t>(line), indent);
    int at = static_cast<int>(Call(view, SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line)));
    CodeViewSetSelection(view, at, at);
}

// An edit drops the squiggles of the lines it touches: they told of the text as it was.
void DropMarksOfChange(HWND view, int position, int length) {
    int first = CodeViewLineFromChar(view, position);
    int last = CodeViewLineFromChar(view, position + length);
    int from = LineStart(view, first);
    int to = static_cast<int>(Call(view, SCI_GETLINEENDPOSITION, static_cast<uptr_t>(last)));
    for (int indicator : {ErrorMarkIndicator, WarningMarkIndicator}) {
        Call(view, SCI_SETINDICATORCURRENT, static_cast<uptr_t>(indicator));
        Call(view, SCI_INDICATORCLEARRANGE, static_cast<uptr_t>(from), to - from);
    }
}

} // namespace

HWND CreateEditorView(HWND parent) {
    RegisterCodeView(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)));
    RECT area;
    GetClientRect(parent, &area);
    HWND view = CreateWindowExW(
        0, L"Scintilla", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, 0,
        0, area.right, area.bottom, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(EditorViewId)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (!view)
        return nullptr;
    // Files dropped on a file's text reach the frame, which loads them as everywhere else.
    RevokeDragDrop(view);
    Call(view, SCI_SETCODEPAGE, SC_CP_UTF8);
    Call(view, SCI_SETWRAPMODE, SC_WRAP_NONE);
    Call(view, SCI_SETSCROLLWIDTH, 1);
    Call(view, SCI_SETSCROLLWIDTHTRACKING, 1);
    Call(view, SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    Call(view, SCI_SETUSETABS, 0);
    Call(view, SCI_SETINDENT, IndentWidth);
    Call(view, SCI_SETTABINDENTS, 1);
    Call(view, SCI_SETBACKSPACEUNINDENTS, 1);
    Call(view, SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
    Call(view, SCI_USEPOPUP, SC_POPUP_TEXT);
    Call(view, SCI_SETMARGINTYPEN, 0, SC_MARGIN_NUMBER);
    for (int margin = 1; margin < 5; ++margin)
        Call(view, SCI_SETMARGINWIDTHN, static_cast<uptr_t>(margin), 0);
    Call(view, SCI_INDICSETSTYLE, ErrorMarkIndicator, INDIC_SQUIGGLE);
    Call(view, SCI_INDICSETSTYLE, WarningMarkIndicator, INDIC_SQUIGGLE);
    ApplyEditorLook(view);
    return view;
}

void ApplyEditorLook(HWND view) {
    ApplyConsoleLook(view);
    // Room for five digits and a blank.
    int width = static_cast<int>(
        Call(view, SCI_TEXTWIDTH, STYLE_LINENUMBER, reinterpret_cast<sptr_t>("_99999")));
    Call(view, SCI_SETMARGINWIDTHN, 0, width);
    // Every byte is styled again in the new colours as it comes into view.
    Call(view, SCI_STARTSTYLING, 0);
}

void BeginEditorLoad(HWND view, LineEnds lineEnds, size_t length) {
    Call(view, SCI_SETREADONLY, 0);
    Call(view, SCI_SETEOLMODE, lineEnds == LineEnds::Lf ? SC_EOL_LF : SC_EOL_CRLF);
    Call(view, SCI_SETUNDOCOLLECTION, 0);
    Call(view, SCI_CLEARALL);
    // Room for the whole text at once: grown piece by piece, the buffer would be copied whole
    // again and again, each time longer.
    if (length > 0)
        Call(view, SCI_ALLOCATE, length + 1);
    Call(view, SCI_SETREADONLY, 1);
}

void AppendEditorText(HWND view, const char* bytes, size_t length) {
    // By its length: a file may hold NUL bytes, which would end a text taken as a C string.
    Call(view, SCI_SETREADONLY, 0);
    Call(view, SCI_APPENDTEXT, length, reinterpret_cast<sptr_t>(bytes));
    Call(view, SCI_SETREADONLY, 1);
}

void EndEditorLoad(HWND view) {
    Call(view, SCI_SETREADONLY, 0);
    Call(view, SCI_SETUNDOCOLLECTION, 1);
    Call(view, SCI_EMPTYUNDOBUFFER);
    Call(view, SCI_SETSAVEPOINT);
    Call(view, SCI_GOTOPOS, 0);
}

void LoadEditorText(HWND view, const std::string& text, LineEnds lineEnds) {
    BeginEditorLoad(view, lineEnds, text.size());
    AppendEditorText(view, text.data(), text.size());
    EndEditorLoad(view);
}

std::string CopyEditorViewText(HWND view) {
    // The two sides of the gap Scintilla keeps in its buffer, each in place: the gap is not
    // moved, which for a long file would be one more pass over all of it.
    size_t length = static_cast<size_t>(Call(view, SCI_GETLENGTH));
    size_t gap = static_cast<size_t>(Call(view, SCI_GETGAPPOSITION));
    if (gap > length)
        gap = length;
    std::string text;
    text.reserve(length);
    if (gap > 0)
        text.append(reinterpret_cast<const char*>(Call(view, SCI_GETRANGEPOINTER, 0, gap)), gap);
    if (length > gap)
        text.append(reinterpret_cast<const char*>(
                        Call(view, SCI_GETRANGEPOINTER, gap, static_cast<sptr_t>(length - gap))),
                    length - gap);
    return text;
}

void OnEditorViewNotify(HWND view, const NMHDR* header) {
    const auto* note = reinterpret_cast<const SCNotification*>(header);
    switch (header->code) {
    case SCN_STYLENEEDED:
        StyleUpTo(view, static_cast<int>(note->position));
        break;
    case SCN_UPDATEUI:
        ShowBracketsAtCaret(view);
        break;
    case SCN_CHARADDED:
        if (note->ch == '\n' || note->ch == '\r')
            IndentNewLine(view);
        break;
    case SCN_MODIFIED:
        if (note->modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
            DropMarksOfChange(
                view, static_cast<int>(note->position),
                note->modificationType & SC_MOD_INSERTTEXT ? static_cast<int>(note->length) : 0);
        break;
    default:
        break;
    }
}

bool EditorViewChanged(HWND view) {
    return Call(view, SCI_GETMODIFY) != 0;
}

void MarkEditorViewSaved(HWND view) {
    Call(view, SCI_SETSAVEPOINT);
}
