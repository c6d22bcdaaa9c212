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
#include "ground/edit_control.h"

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
    int line = LineFromChar(view, firstUnstyled);
    for (; line > 0; --line) {
        int start = LineStart(view, line);
        if (start >= firstUnstyled)
            continue;
        int first = static_cast<int>(Call(view, SCI_GETCHARAT, static_cast<uptr_t>(start)));
        if (first >= 'a' && first <= 'z' &&
            StyleAt(view, start) == static_cast<int>(ConsoleStyle::Keyword))
            return start;
    }
    return 0;
}

void StyleUpTo(HWND view, int upTo) {
    int from = StyleRestart(view, static_cast<int>(Call(view, SCI_GETENDSTYLED)));
    int line = LineFromChar(view, upTo);
    int to = static_cast<int>(Call(view, SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line)));
    int length = TextLength(view);
    // The line break too: a blank takes its style from the byte before it.
    to = to + 2 > length ? length : to + 2;
    if (to <= from)
        return;
    if (!ColouringOn) {
        SetStyleRun(view, from, to - from, static_cast<int>(ConsoleStyle::Code));
        return;
    }
    std::string text;
    if (!ReadTextRange(view, from, to, &text))
        return;
    std::vector<uint8_t> styles(text.size(), 0);
    StyleCode(text.data(), static_cast<int32_t>(text.size()), styles.data());
    SetStyles(view, from, styles.data(), static_cast<int>(styles.size()));
}

void ShowBracketsAtCaret(HWND view) {
    int start = 0;
    int end = 0;
    GetSelection(view, &start, &end);
    if (start != end) {
        ShowBrackets(view, -1, -1);
        return;
    }
    int from = start > BracketReach ? start - BracketReach : 0;
    std::string text;
    std::string styles;
    if (!ReadTextRange(view, from, start + BracketReach, &text)) {
        ShowBrackets(view, -1, -1);
        return;
    }
    ReadStyles(view, from, from + static_cast<int>(text.size()), &styles);
    BracketMatch found =
        MatchBracketAt(text.data(), static_cast<int32_t>(text.size()),
                       reinterpret_cast<const uint8_t*>(styles.data()), start - from);
    if (found.at < 0)
        ShowBrackets(view, -1, -1);
    else
        ShowBrackets(view, from + found.at, found.match < 0 ? -1 : from + found.match);
}

// Enter: the new line starts where the line before it did.
void IndentNewLine(HWND view) {
    int line = LineFromChar(view, -1);
    if (line <= 0)
        return;
    int indent =
        static_cast<int>(Call(view, SCI_GETLINEINDENTATION, static_cast<uptr_t>(line - 1)));
    if (indent <= 0)
        return;
    Call(view, SCI_SETLINEINDENTATION, static_cast<uptr_t>(line), indent);
    int at = static_cast<int>(Call(view, SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line)));
    SetSelection(view, at, at);
}

// An edit drops the squiggles of the lines it touches: they told of the text as it was.
void DropMarksOfChange(HWND view, int position, int length) {
    int first = LineFromChar(view, position);
    int last = LineFromChar(view, position + length);
    int from = LineStart(view, first);
    int to = static_cast<int>(Call(view, SCI_GETLINEENDPOSITION, static_cast<uptr_t>(last)));
    for (int indicator : {ErrorMarkIndicator, WarningMarkIndicator}) {
        Call(view, SCI_SETINDICATORCURRENT, static_cast<uptr_t>(indicator));
        Call(view, SCI_INDICATORCLEARRANGE, static_cast<uptr_t>(from), to - from);
    }
}

} // namespace

HWND CreateEditorView(HWND parent) {
    RegisterConsoleControl(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)));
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

void LoadEditorText(HWND view, const std::string& text, LineEnds lineEnds) {
    Call(view, SCI_SETEOLMODE, lineEnds == LineEnds::Lf ? SC_EOL_LF : SC_EOL_CRLF);
    Call(view, SCI_SETUNDOCOLLECTION, 0);
    // By its length: a file may hold NUL bytes, which would end a text taken as a C string.
    Call(view, SCI_CLEARALL);
    Call(view, SCI_APPENDTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
    Call(view, SCI_SETUNDOCOLLECTION, 1);
    Call(view, SCI_EMPTYUNDOBUFFER);
    Call(view, SCI_SETSAVEPOINT);
    Call(view, SCI_GOTOPOS, 0);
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
