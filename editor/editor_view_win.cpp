// The editor's code view over Scintilla's messages. The colours are the console's rule
// (StyleCodePiece) on the control's own styling requests; a file is styled from a token's
// start a little before the first byte not styled, which the rule reads as it would from the
// top of the file, so a keystroke at the end of a long file restyles a few tokens, not the
// file; and a piece at a time, so that a jump to the end of a long file styles what is above
// what it shows while the window goes on answering.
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

// The styling of what comes into view goes this far at most at a time; the rest goes a piece a
// tick of StyleTimer, so that a jump to the end of a long file never holds the window, and the
// view shows the colours as they come.
constexpr int StylePieceBytes = 512 * 1024;
// A piece is read this far past its end, for the token that stops there; a longer one (a
// comment over much of the file) is read to the file's end.
constexpr int TokenReach = 64 * 1024;
// A piece's text starts this far before it at most: only a directive's '#' looks back, to
// the start of its line.
constexpr int LineReach = 4096;
// Where a token ends may depend on this many bytes after it (a character literal such as
// '\u{10FFFF}' against a lone quote).
constexpr int TokenLookahead = 16;
constexpr UINT_PTR StyleTimer = 0x5354;

// Where the last piece styled ended, in which view, until its text changes: styling goes on
// from there as it is, a token's start. One view at a time: another's styling starts over
// from a place found again.
HWND PieceView;
int PieceEnd = -1;

// The start of the run of one style that holds byte `at`: a token starts there, for tokens are
// styled whole and a blank takes the style before it.
int RunStart(HWND view, int at) {
    constexpr int Chunk = 64 * 1024;
    int style = StyleAt(view, at);
    std::string styles;
    while (at > 0) {
        int from = at > Chunk ? at - Chunk : 0;
        ReadStyles(view, from, at, &styles);
        for (size_t i = styles.size(); i > 0; --i)
            if (static_cast<uint8_t>(styles[i - 1]) != style)
                return from + static_cast<int>(i);
        at = from;
    }
    return 0;
}

// Where styling may go on from for bytes up to `endStyled` (those before it are styled as
// they stand): a token's start far enough back that an edit at `endStyled` cannot have
// changed the tokens before it, and the run before too (a '{' or a quote that a later byte
// makes a quoted string or a character).
int StyleRestart(HWND view, int endStyled) {
    if (endStyled <= TokenLookahead + 1)
        return 0;
    int at = RunStart(view, endStyled - 1 - TokenLookahead);
    return at > 0 ? RunStart(view, at - 1) : 0;
}

// Styles the tokens from `from` that start before `stop`, the text read from `textStart` to
// `reach`; returns where the next token starts (`from` when a token runs past `reach`).
int StylePiece(HWND view, int textStart, int from, int stop, int reach) {
    std::string text;
    if (!ReadTextRange(view, textStart, reach, &text))
        return from;
    std::vector<uint8_t> styles(text.size(), 0);
    uint8_t before = from > 0 ? static_cast<uint8_t>(StyleAt(view, from - 1)) : 0;
    int32_t start = from - textStart;
    int32_t end =
        StyleCodePiece(text.data(), static_cast<int32_t>(text.size()), start, stop - textStart,
                       reach >= TextLength(view), before, styles.data());
    SetStyles(view, from, styles.data() + start, end - start);
    return textStart + end;
}

void CALLBACK StyleTick(HWND view, UINT, UINT_PTR id, DWORD);

void StyleUpTo(HWND view, int upTo) {
    int endStyled = static_cast<int>(Call(view, SCI_GETENDSTYLED));
    int from =
        view == PieceView && endStyled == PieceEnd ? endStyled : StyleRestart(view, endStyled);
    int line = LineFromChar(view, upTo);
    int goal = static_cast<int>(Call(view, SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line)));
    int length = TextLength(view);
    // The line break too: a blank takes its style from the byte before it.
    goal = goal + 2 > length ? length : goal + 2;
    if (goal <= from)
        return;
    if (!ColouringOn) {
        SetStyleRun(view, from, goal - from, static_cast<int>(ConsoleStyle::Code));
        return;
    }
    // A piece past what was styled: the place found again may be far before it.
    int stop = goal - endStyled > StylePieceBytes ? endStyled + StylePieceBytes : goal;
    int lineStart = LineStart(view, LineFromChar(view, from));
    int textStart = from - lineStart > LineReach ? from - LineReach : lineStart;
    int reach = length - stop > TokenReach ? stop + TokenReach : length;
    int done = StylePiece(view, textStart, from, stop, reach);
    // Nothing new: a token runs past the reach (a comment over much of the file).
    if (done <= endStyled && reach < length)
        done = StylePiece(view, textStart, from, stop, length);
    PieceView = view;
    PieceEnd = done;
    if (done < goal)
        SetTimer(view, StyleTimer, 0, StyleTick);
}

// The next piece, as far as the view shows.
void CALLBACK StyleTick(HWND view, UINT, UINT_PTR id, DWORD) {
    KillTimer(view, id);
    int shown =
        static_cast<int>(Call(view, SCI_GETFIRSTVISIBLELINE) + Call(view, SCI_LINESONSCREEN));
    int line = static_cast<int>(Call(view, SCI_DOCLINEFROMVISIBLE, static_cast<uptr_t>(shown)));
    int upTo = static_cast<int>(Call(view, SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line)));
    if (Call(view, SCI_GETENDSTYLED) < upTo)
        StyleUpTo(view, upTo);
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
        if ((note->modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) && view == PieceView)
            PieceView = nullptr; // the tokens before the change may have changed with it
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
