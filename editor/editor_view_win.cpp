// The editor's code view. The colours are the console's rule (StyleCodePiece) on the
// control's own styling requests; a file is styled from a token's start a little before the
// first byte not styled, which the rule reads as it would from the top of the file, so a
// keystroke at the end of a long file restyles a few tokens, not the file; and a piece at a
// time, so that a jump to the end of a long file styles what is above what it shows while the
// window goes on answering.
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
    int style = CodeViewStyleAt(view, at);
    std::string styles;
    while (at > 0) {
        int from = at > Chunk ? at - Chunk : 0;
        CodeViewStyles(view, from, at, &styles);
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
    if (!CodeViewText(view, textStart, reach, &text))
        return from;
    std::vector<uint8_t> styles(text.size(), 0);
    uint8_t before = from > 0 ? static_cast<uint8_t>(CodeViewStyleAt(view, from - 1)) : 0;
    int32_t start = from - textStart;
    int32_t end =
        StyleCodePiece(text.data(), static_cast<int32_t>(text.size()), start, stop - textStart,
                       reach >= CodeViewTextLength(view), before, styles.data());
    CodeViewSetStyles(view, from, styles.data() + start, end - start);
    return textStart + end;
}

void CALLBACK StyleTick(HWND view, UINT, UINT_PTR id, DWORD);

void StyleUpTo(HWND view, int upTo) {
    int endStyled = CodeViewStyledEnd(view);
    int from =
        view == PieceView && endStyled == PieceEnd ? endStyled : StyleRestart(view, endStyled);
    int goal = CodeViewLineEnd(view, CodeViewLineFromChar(view, upTo));
    int length = CodeViewTextLength(view);
    // The line break too: a blank takes its style from the byte before it.
    goal = goal + 2 > length ? length : goal + 2;
    if (goal <= from)
        return;
    if (!ColouringOn) {
        CodeViewSetStyleRun(view, from, goal - from, static_cast<int>(ConsoleStyle::Code));
        return;
    }
    // A piece past what was styled: the place found again may be far before it.
    int stop = goal - endStyled > StylePieceBytes ? endStyled + StylePieceBytes : goal;
    int lineStart = CodeViewLineIndex(view, CodeViewLineFromChar(view, from));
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
    int last = CodeViewFirstVisibleLine(view) + CodeViewLinesInView(view);
    int lines = CodeViewLineCount(view);
    int upTo = CodeViewLineEnd(view, last < lines ? last : lines - 1);
    if (CodeViewStyledEnd(view) < upTo)
        StyleUpTo(view, upTo);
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

void TextChanged(HWND view, int position, int inserted) {
    if (view == PieceView)
        PieceView = nullptr; // the tokens before the change may have changed with it
    DropMarksOfChange(view, position, inserted);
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
                                       CharacterAdded, TextChanged,         nullptr, nullptr,
                                       nullptr};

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
