// The code view: a Scintilla window in UTF-8, so its positions count bytes, as the program's
// texts and the toplevel's error locations do. The console is one, each file's window has
// one. Every Scintilla message the program sends the control and every notification it hears
// from it go through here, each message one call of the control's direct function. Call them
// on the thread that owns the control (the user-interface thread).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A control about to be destroyed: the direct function kept for it is forgotten, so that a
// later control given the same handle is not called through it.
void ForgetCodeView(HWND edit);

// Registers the control's window class; false when it could not be.
bool RegisterCodeView(HINSTANCE instance);
// A new console view, a child `id` of `parent` filling `area`, set up as the console wants
// it: UTF-8, CR LF line ends, no wrapping, no margins, no scroll bars of its own (the parent
// shows them: CodeViewScrollState), the keys an edit control has, no undo of output. Null when
// the control could not be made.
HWND CreateConsoleCodeView(HWND parent, int id, const RECT& area);

// A new view of a file, a child `id` of `parent` filling its client area, set up for editing:
// UTF-8, no wrapping, its own scroll bars, line numbers in the first margin (sized by
// CodeViewFitLineNumbers), indentation of `indentWidth` spaces, Backspace unindenting, the
// control's own menu on a right click, the squiggles of the marks. Null when it could not be
// made.
HWND CreateFileCodeView(HWND parent, int id, int indentWidth);
// The first margin wide enough for `sample` in the line numbers' style.
void CodeViewFitLineNumbers(HWND view, const char* sample);

// The edit-control messages another program (an accessibility or automation tool, a test)
// sends the console, answered as an edit control answers them, in UTF-16 units like the text
// WM_GETTEXT gives: WM_SETTEXT, EM_REPLACESEL, EM_GETSEL, EM_SETSEL, EM_LINEINDEX,
// EM_LINEFROMCHAR, EM_LINELENGTH, EM_POSFROMCHAR, EM_UNDO, EM_CANUNDO, EM_LIMITTEXT and
// EM_GETLIMITTEXT. False for any other message, which the control answers itself.
bool CodeViewAnswerEditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result);

// The most bytes the console is to hold, as EM_LIMITTEXT last set it (an edit control's
// default when it was not): the console trims before it passes it.
uint32_t CodeViewTextLimit(HWND edit);

// The zero-based line that holds byte `index`; -1 is the caret's line.
int CodeViewLineFromChar(HWND edit, int index);
// The position where line `line` starts; -1 when there is no such line.
int CodeViewLineIndex(HWND edit, int line);
// The length in bytes of the line that holds position `index`, its line break not counted.
int CodeViewLineLength(HWND edit, int index);
// The number of lines; an empty control has one.
int CodeViewLineCount(HWND edit);
// The number of bytes in the control, each CR LF counted as two.
int CodeViewTextLength(HWND edit);
// The selection's bounds, lower first; equal for a bare caret.
void CodeViewSelection(HWND edit, int* start, int* end);
// Selects [start, end) (clamped to the text), the caret at `end`; start == end places the
// caret. The view does not move.
void CodeViewSetSelection(HWND edit, int start, int end);
// The first line in view.
int CodeViewFirstVisibleLine(HWND edit);
// Scrolls the caret into view, or the view by `lines`.
void CodeViewScrollCaretIntoView(HWND edit);
void CodeViewScrollLines(HWND edit, int lines);
// The height of the console's lines in pixels.
int CodeViewLineHeight(HWND edit);
// The lines the view shows whole, and whether the caret's line is among the lines in view.
int CodeViewLinesInView(HWND edit);
bool CodeViewCaretInView(HWND edit);
// Where position `position` is drawn: the top left of its character, in client coordinates.
POINT CodeViewPointOfPosition(HWND edit, int position);
// Scrolls the view back to its first column when the caret's column is within the window's
// width from it: after output, the caret's line shows from its start.
void CodeViewShowCaretFromFirstColumn(HWND edit);

// A new text (free()) of line `line` in UTF-8, its line break not included; its length in
// bytes in *length. An empty text for a line past the last.
char* CodeViewReadWholeLine(HWND edit, int line, int* length);
// The control's bytes [from, to) (clamped to the text) in *text; `to` < 0 reads to the end.
// False, with *text empty, when the copy could not be made (memory).
bool CodeViewText(HWND edit, int from, int to, std::string* text);
// The control's bytes [from, to) (clamped to the text; `to` < 0 is the end) where the control
// holds them, without a copy: read-only, and good only until the text next changes. The
// control keeps its text in two parts around its gap; to the end, the gap goes to the end,
// which moves only what stands after it (the input, after output went in). Null for an empty
// range.
const char* CodeViewTextInPlace(HWND edit, int from, int to);
// Selects bytes [from, to) and scrolls them into view.
void CodeViewSelectAndShow(HWND edit, int from, int to);

// Replaces the selection with `utf8` (null or empty removes it). An undoable change joins the
// control's undo; one that is not (output, the program's own insertions) clears it, as it
// leaves the undo's positions behind. Returns the bytes the text took.
int CodeViewReplaceSelection(HWND edit, const char* utf8, bool undoable);
int CodeViewReplaceSelection(HWND edit, const char* utf8, int length, bool undoable);
// One character typed into the control: its UTF-16 units as WM_CHAR messages (a character
// outside the Basic Multilingual Plane as its two surrogates), through the control's own
// procedure and whatever subclasses it.
void CodeViewSendCharacter(HWND edit, char32_t character);

// What the edit-control messages of the keyboard do in the control itself: the text
// removed before the caret (Backspace), undo, and whether there is something to undo.
void CodeViewDeleteBack(HWND edit);
void CodeViewUndo(HWND edit);
bool CodeViewCanUndo(HWND edit);

// How the control draws: the font, the colours of its default style, and those of styles 0 to
// styleCount - 1 (the numbers a text's bytes carry); the bracket matched at the caret and one
// without a match; the tips; the squiggles under an error's span and a warning's.
struct CodeViewStyleLook {
    COLORREF fore, back;
    bool bold, italic;
};
struct CodeViewLook {
    COLORREF text, back;
    const CodeViewStyleLook* styles;
    int styleCount;
    CodeViewStyleLook bracketMatched, bracketUnmatched, tip;
    COLORREF errorMark, warningMark;
};
// Gives the control its look and repaints it; the font is kept for WM_GETFONT (CodeViewFont), as
// an edit control answers it.
void CodeViewApplyLook(HWND edit, HFONT font, const CodeViewLook& look);
// Long lines wrapped at the control's right edge, between words where it can, or not at all.
void CodeViewSetLineWrap(HWND edit, bool wrap);
HFONT CodeViewFont(HWND edit);

// Styles: every byte carries a style number, 0 when it goes in. Bytes [at, at + length) take
// `styles` (one a byte) or the one `style`, clamped to the text.
void CodeViewSetStyles(HWND edit, int at, const uint8_t* styles, int length);
void CodeViewSetStyleRun(HWND edit, int at, int length, int style);
// The style of the byte at `position`, and those of [from, to) into *styles (clamped).
int CodeViewStyleAt(HWND edit, int position);
void CodeViewStyles(HWND edit, int from, int to, std::string* styles);
// The control asks its parent to style what it is about to show (SCN_STYLENEEDED);
// CodeViewMarkStyled says all before `position` is styled, so that it asks no more.
void CodeViewMarkStyled(HWND edit, int position);

// Marks over ranges of text that move with it and go when it goes: a phrase the console sent
// (not drawn), the squiggles under an error's span and a warning's, and the tint under a
// failed phrase brought back to the input.
enum class TextMark { Phrase, Error, Warning, Recalled };
// The control's indicators of the marks, for a reader in another process (the probe).
constexpr int PhraseMarkIndicator = 8;
constexpr int ErrorMarkIndicator = 9;
constexpr int WarningMarkIndicator = 10;
constexpr int RecalledMarkIndicator = 11;
void CodeViewMark(HWND edit, TextMark mark, int from, int to);
void CodeViewUnmark(HWND edit, TextMark mark, int from, int to);
// Whether byte `position` bears the mark.
bool CodeViewIsMarked(HWND edit, TextMark mark, int position);
// The ranges of marked bytes that meet [from, to), in order, as they stand (not cut to it).
std::vector<std::pair<int, int>> CodeViewMarkedRanges(HWND edit, TextMark mark, int from, int to);
// The last range of marked bytes that ends at or before `before`: false when there is none.
bool CodeViewLastMarkedBefore(HWND edit, TextMark mark, int before, int* from, int* to);

// The control's own completion list under the caret: `names` in their order (none holding a
// line break), the `entered` bytes before the caret being the part typed, which the choice
// replaces; the first name that starts with them highlighted. At most 8 rows show.
void CodeViewShowChoices(HWND edit, int entered, const std::vector<std::string>& names);
bool CodeViewChoicesShown(HWND edit);
void CodeViewCancelChoices(HWND edit);
// The highlighted name replaces the part typed; the list closes.
void CodeViewTakeChoice(HWND edit);
// The highlighted name, "" when no list shows.
std::string CodeViewHighlightedChoice(HWND edit);
// Where the list stands on the screen: false when none shows.
bool CodeViewChoicesPlace(HWND edit, RECT* place);
// The list moves inside `area` (screen coordinates): above the caret's line where it would run
// past the area's bottom, and left where it would run past its right.
void CodeViewKeepChoicesInside(HWND edit, const RECT& area);

// The bracket at `at` and its match at `match` drawn as matched, or, with `match` -1, the one at
// `at` as unmatched; `at` -1 draws none.
void CodeViewShowBrackets(HWND edit, int at, int match);

// A tip under the line of `position`, starting there, in the console's font: one at a time.
void CodeViewShowTip(HWND edit, int position, const char* utf8);
void CodeViewHideTip(HWND edit);
bool CodeViewTipShown(HWND edit);

// The control's view for scroll bars of the parent's: in lines vertically, in pixels
// horizontally.
struct CodeViewScrollState {
    int lines, linesInView, firstLine;
    int width, widthInView, xOffset;
};
CodeViewScrollState CodeViewScroll(HWND edit);
void CodeViewScrollToLine(HWND edit, int line);
void CodeViewScrollToColumnPixel(HWND edit, int x);

// The view hears of a scroll as of one by its own bar, through every procedure it is
// subclassed by (a popup under its text goes).
void CodeViewNoteScrolled(HWND edit);

// The byte at `position` (as the control gives it, a signed char), and where the bytes styled so
// far end.
int CodeViewCharAt(HWND view, int position);
int CodeViewStyledEnd(HWND view);
// Where line `line` ends, before its line break.
int CodeViewLineEnd(HWND view, int line);
// The caret's position.
int CodeViewCaret(HWND view);
// Line `line` shown, its folded parents opened, the view scrolled to it as the control's policy
// says.
void CodeViewShowLine(HWND view, int line);
// The indentation of line `line` in columns, its change, and the position after it.
int CodeViewLineIndentation(HWND view, int line);
void CodeViewSetLineIndentation(HWND view, int line, int columns);
int CodeViewIndentEnd(HWND view, int line);

// Loading a text: the view read-only or editable, the line ends Enter types (LF or CR LF),
// whether edits join the undo, all text removed, room for `bytes` in all, bytes appended (by
// their length: NUL bytes too), the undo emptied, the caret placed at `position`.
void CodeViewSetReadOnly(HWND view, bool readOnly);
void CodeViewSetLineEnds(HWND view, bool lf);
void CodeViewCollectUndo(HWND view, bool collect);
void CodeViewClearAll(HWND view);
void CodeViewReserve(HWND view, size_t bytes);
void CodeViewAppend(HWND view, const char* bytes, size_t length);
void CodeViewEmptyUndo(HWND view);
void CodeViewGoTo(HWND view, int position);
// Whether the text differs from the state last marked saved, and that it is saved now.
bool CodeViewChanged(HWND view);
void CodeViewMarkSaved(HWND view);
// The whole text in one piece, copied from the two sides of the control's gap where they
// stand: the gap is not moved, which for a long text would be one more pass over all of it.
std::string CodeViewCopyText(HWND view);

// The control's completion list with its own settings (sorted names, at most five rows):
// `names` in their order, the `entered` bytes before the caret the part typed.
void CodeViewShowPlainChoices(HWND view, int entered, const std::vector<std::string>& names);

// The Edit menu's commands done by the control itself, each of them undoable.
enum class CodeViewCommand { Undo, Redo, Cut, Copy, Paste, Clear, SelectAll };
void CodeViewDo(HWND view, CodeViewCommand command);

// What a view tells its parent (WM_NOTIFY), each told to the owner's function for it; a null
// one is not told. `styleNeeded`: the view is about to show text not styled before `upTo`.
// `updated`: the caret, the selection, the text or the view changed. `painted`: the view was
// painted. `dwell`: the mouse rests at `position` (`starts`) or moved on. `characterAdded`: a
// character was typed. `textChanged`: text was inserted (`inserted` bytes) or removed at
// `position`, in a view that reports its changes. `savePointChanged`: the text came to differ
// from the state marked saved, or back to it. `listHighlighted`: the completion list
// highlights another name. `listClosing`: the list is about to close (a name taken or the
// list cancelled).
struct CodeViewListener {
    void (*styleNeeded)(HWND view, int upTo);
    void (*updated)(HWND view);
    void (*painted)(HWND view);
    void (*dwell)(HWND view, int position, bool starts);
    void (*characterAdded)(HWND view, int character);
    void (*textChanged)(HWND view, int position, int inserted);
    void (*savePointChanged)(HWND view);
    void (*listHighlighted)(HWND view);
    void (*listClosing)(HWND view);
};
// Tells `listener` of the notification `header` from a view.
void HearCodeView(const NMHDR* header, const CodeViewListener& listener);
