// The code view over Scintilla's messages, sent through its direct function: no message
// queue, no subclass in between; the control's notifications are told to their owner here.
// The control holds UTF-8, so no text is converted here.
#include "ground/code_view.h"

#include "ground/alloc.h"
#include "ground/dpi.h"
#include "ground/wide_text.h"

#include <Scintilla.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The direct function of the control last called, looked up when another is called.
HWND DirectFor;
SciFnDirect DirectFunction;
sptr_t DirectPointer;

constexpr const wchar_t* FontProperty = L"KestruneConsoleFont";
constexpr const wchar_t* LimitProperty = L"KestruneConsoleLimit";
// An edit control's limit when none was set.
constexpr uint32_t NoTextLimit = 0x7FFFFFFE;

// The indicators of the marks; those below INDICATOR_CONTAINER are a lexer's.
constexpr int PhraseIndicator = PhraseMarkIndicator;
constexpr int ErrorIndicator = ErrorMarkIndicator;
constexpr int WarningIndicator = WarningMarkIndicator;
constexpr int RecalledIndicator = RecalledMarkIndicator;
static_assert(PhraseIndicator >= INDICATOR_CONTAINER, "the container's own indicators");

int IndicatorOf(TextMark mark) {
    switch (mark) {
    case TextMark::Error:
        return ErrorIndicator;
    case TextMark::Warning:
        return WarningIndicator;
    case TextMark::Recalled:
        return RecalledIndicator;
    case TextMark::Phrase:
        break;
    }
    return PhraseIndicator;
}

sptr_t Call(HWND edit, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) {
    if (!edit)
        return 0;
    if (edit != DirectFor) {
        // Asked of the class's own procedure: a subclass (the input editor's) may call here
        // for every message it sees, and would find the three half set.
        auto own = reinterpret_cast<WNDPROC>(GetClassLongPtrW(edit, GCLP_WNDPROC));
        auto function = reinterpret_cast<SciFnDirect>(
            own ? CallWindowProcW(own, edit, SCI_GETDIRECTFUNCTION, 0, 0) : 0);
        auto pointer =
            static_cast<sptr_t>(own ? CallWindowProcW(own, edit, SCI_GETDIRECTPOINTER, 0, 0) : 0);
        DirectFunction = function;
        DirectPointer = pointer;
        DirectFor = edit;
    }
    if (!DirectFunction || !DirectPointer)
        return SendMessageW(edit, message, wParam, lParam);
    return DirectFunction(DirectPointer, message, wParam, lParam);
}

int Clamp(HWND edit, int position) {
    int length = CodeViewTextLength(edit);
    if (position < 0)
        return 0;
    return position > length ? length : position;
}

// The keys an edit control gives its user: moving, extending the selection, Delete, the
// clipboard's Shift and Ctrl keys and Alt+Backspace's undo. Every other key comes to the input
// editor as a character (Backspace, Enter, Tab, Ctrl+C...), so that its rules decide every change.
void AssignEditKeys(HWND edit) {
    Call(edit, SCI_CLEARALLCMDKEYS);
    constexpr int Shift = SCMOD_SHIFT << 16;
    constexpr int Ctrl = SCMOD_CTRL << 16;
    const struct {
        int key;
        int command;
    } keys[] = {
        {SCK_DOWN, SCI_LINEDOWN},
        {SCK_DOWN | Shift, SCI_LINEDOWNEXTEND},
        {SCK_DOWN | Ctrl, SCI_LINESCROLLDOWN},
        {SCK_UP, SCI_LINEUP},
        {SCK_UP | Shift, SCI_LINEUPEXTEND},
        {SCK_UP | Ctrl, SCI_LINESCROLLUP},
        {SCK_LEFT, SCI_CHARLEFT},
        {SCK_LEFT | Shift, SCI_CHARLEFTEXTEND},
        {SCK_LEFT | Ctrl, SCI_WORDLEFT},
        {SCK_LEFT | Ctrl | Shift, SCI_WORDLEFTEXTEND},
        {SCK_RIGHT, SCI_CHARRIGHT},
        {SCK_RIGHT | Shift, SCI_CHARRIGHTEXTEND},
        {SCK_RIGHT | Ctrl, SCI_WORDRIGHT},
        {SCK_RIGHT | Ctrl | Shift, SCI_WORDRIGHTEXTEND},
        {SCK_HOME, SCI_HOME},
        {SCK_HOME | Shift, SCI_HOMEEXTEND},
        {SCK_HOME | Ctrl, SCI_DOCUMENTSTART},
        {SCK_HOME | Ctrl | Shift, SCI_DOCUMENTSTARTEXTEND},
        {SCK_END, SCI_LINEEND},
        {SCK_END | Shift, SCI_LINEENDEXTEND},
        {SCK_END | Ctrl, SCI_DOCUMENTEND},
        {SCK_END | Ctrl | Shift, SCI_DOCUMENTENDEXTEND},
        {SCK_PRIOR, SCI_PAGEUP},
        {SCK_PRIOR | Shift, SCI_PAGEUPEXTEND},
        {SCK_NEXT, SCI_PAGEDOWN},
        {SCK_NEXT | Shift, SCI_PAGEDOWNEXTEND},
        {SCK_DELETE, SCI_CLEAR},
        {SCK_DELETE | Shift, SCI_CUT},
        {SCK_INSERT | Ctrl, SCI_COPY},
        {SCK_INSERT | Shift, SCI_PASTE},
        {SCK_BACK | (SCMOD_ALT << 16), SCI_UNDO},
    };
    for (const auto& k : keys)
        Call(edit, SCI_ASSIGNCMDKEY, static_cast<uptr_t>(k.key), k.command);
}

// The UTF-16 units of line `line`, its break not counted.
int UnitsInLine(HWND edit, int line) {
    return static_cast<int>(
        Call(edit, SCI_COUNTCODEUNITS,
             static_cast<uptr_t>(Call(edit, SCI_POSITIONFROMLINE, static_cast<uptr_t>(line))),
             CodeViewLineEnd(edit, line)));
}

// The heights of the font in pixels: of its cell, and of its characters (the cell less the
// internal leading).
void FontHeights(HFONT font, int* cell, int* character) {
    *cell = 0;
    *character = 0;
    if (HDC dc = GetDC(nullptr)) {
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW metrics;
        if (GetTextMetricsW(dc, &metrics)) {
            *cell = metrics.tmHeight;
            *character = metrics.tmHeight - metrics.tmInternalLeading;
        }
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
}

// The control sizes its fonts in hundredths of a point at its own DPI and rounds them its own
// way: the size is set, then mended until its lines stand as far apart as the font's cells.
// Every style takes the default style's look.
void SizeControlFont(HWND edit, HFONT font) {
    int cell = 0;
    int character = 0;
    FontHeights(font, &cell, &character);
    if (character <= 0)
        return;
    int dpi = static_cast<int>(WindowDpi(edit));
    if (dpi <= 0)
        dpi = 96;
    constexpr int PerPixel = 72 * SC_FONT_SIZE_MULTIPLIER;
    int size = MulDiv(character, PerPixel, dpi);
    for (int tries = 0; tries < 4; ++tries) {
        Call(edit, SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, size);
        Call(edit, SCI_STYLECLEARALL);
        int height = static_cast<int>(Call(edit, SCI_TEXTHEIGHT, 0));
        if (height == cell || height <= 0)
            return;
        size += MulDiv(cell - height, PerPixel, dpi);
    }
}

// The UTF-16 unit at which byte position `position` stands, and back.
int UnitOfPosition(HWND edit, int position) {
    int line = CodeViewLineFromChar(edit, position);
    int lineStart = CodeViewLineIndex(edit, line);
    return static_cast<int>(
        Call(edit, SCI_INDEXPOSITIONFROMLINE, static_cast<uptr_t>(line),
             SC_LINECHARACTERINDEX_UTF16) +
        Call(edit, SCI_COUNTCODEUNITS, static_cast<uptr_t>(lineStart), position));
}

int PositionOfUnit(HWND edit, int unit) {
    if (unit <= 0)
        return 0;
    int lines = CodeViewLineCount(edit);
    if (unit >= Call(edit, SCI_INDEXPOSITIONFROMLINE, static_cast<uptr_t>(lines),
                     SC_LINECHARACTERINDEX_UTF16))
        return CodeViewTextLength(edit);
    int line = static_cast<int>(Call(edit, SCI_LINEFROMINDEXPOSITION, static_cast<uptr_t>(unit),
                                     SC_LINECHARACTERINDEX_UTF16));
    int base = static_cast<int>(Call(edit, SCI_INDEXPOSITIONFROMLINE, static_cast<uptr_t>(line),
                                     SC_LINECHARACTERINDEX_UTF16));
    return static_cast<int>(Call(edit, SCI_POSITIONRELATIVECODEUNITS,
                                 static_cast<uptr_t>(CodeViewLineIndex(edit, line)), unit - base));
}

// An edit control's EM_SETSEL: -1 as the start keeps the caret and drops the selection, a
// negative end is the text's end.
void SetUnitSelection(HWND edit, WPARAM wParam, LPARAM lParam) {
    int start = static_cast<int>(wParam);
    int end = static_cast<int>(lParam);
    int caret = 0;
    int anchor = 0;
    CodeViewSelection(edit, &anchor, &caret);
    if (start == -1) {
        caret = static_cast<int>(Call(edit, SCI_GETCURRENTPOS));
        CodeViewSetSelection(edit, caret, caret);
        return;
    }
    int length = CodeViewTextLength(edit);
    int from = start < 0 ? length : PositionOfUnit(edit, start);
    int to = end < 0 ? length : PositionOfUnit(edit, end);
    CodeViewSetSelection(edit, from, to);
}

} // namespace

bool CodeViewAnswerEditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_SETTEXT: {
        const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
        std::string utf8 = text ? Narrow(text, static_cast<int>(wcslen(text))) : std::string();
        Call(edit, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(utf8.c_str()));
        *result = TRUE;
        return true;
    }
    case EM_REPLACESEL: {
        const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
        std::string utf8 = text ? Narrow(text, static_cast<int>(wcslen(text))) : std::string();
        CodeViewReplaceSelection(edit, utf8.c_str(), wParam != 0);
        CodeViewScrollCaretIntoView(edit);
        return true;
    }
    case EM_GETSEL: {
        int start = 0;
        int end = 0;
        CodeViewSelection(edit, &start, &end);
        DWORD from = static_cast<DWORD>(UnitOfPosition(edit, start));
        DWORD to = static_cast<DWORD>(UnitOfPosition(edit, end));
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = from;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = to;
        *result = static_cast<LRESULT>(
            MAKELONG(from > 0xFFFF ? 0xFFFF : from, to > 0xFFFF ? 0xFFFF : to));
        return true;
    }
    case EM_SETSEL:
        SetUnitSelection(edit, wParam, lParam);
        return true;
    case EM_LINEINDEX: {
        int line = static_cast<int>(wParam);
        int start = line < CodeViewLineCount(edit) ? CodeViewLineIndex(edit, line) : -1;
        *result = start < 0 ? -1 : UnitOfPosition(edit, start);
        return true;
    }
    case EM_LINEFROMCHAR: {
        int unit = static_cast<int>(wParam);
        *result = CodeViewLineFromChar(edit, unit < 0 ? -1 : PositionOfUnit(edit, unit));
        return true;
    }
    case EM_LINELENGTH: {
        int unit = static_cast<int>(wParam);
        int line = CodeViewLineFromChar(edit, unit < 0 ? -1 : PositionOfUnit(edit, unit));
        *result = UnitsInLine(edit, line);
        return true;
    }
    case EM_POSFROMCHAR: {
        POINT at = CodeViewPointOfPosition(edit, PositionOfUnit(edit, static_cast<int>(wParam)));
        *result = MAKELONG(static_cast<short>(at.x), static_cast<short>(at.y));
        return true;
    }
    case EM_LIMITTEXT: // EM_SETLIMITTEXT
        SetPropW(edit, LimitProperty,
                 reinterpret_cast<HANDLE>(wParam == 0 ? static_cast<UINT_PTR>(NoTextLimit)
                                                      : static_cast<UINT_PTR>(wParam)));
        return true;
    case EM_UNDO:
        *result = CodeViewCanUndo(edit) ? TRUE : FALSE;
        CodeViewUndo(edit);
        return true;
    case EM_CANUNDO:
        *result = CodeViewCanUndo(edit) ? TRUE : FALSE;
        return true;
    case EM_GETLIMITTEXT:
        *result = static_cast<LRESULT>(CodeViewTextLimit(edit));
        return true;
    default:
        return false;
    }
}

void ForgetCodeView(HWND edit) {
    if (edit == DirectFor) {
        DirectFor = nullptr;
        DirectFunction = nullptr;
        DirectPointer = 0;
    }
}

bool RegisterCodeView(HINSTANCE instance) {
    // Once per process: a second start of the program's windows finds the class there.
    WNDCLASSEXW known = {};
    known.cbSize = sizeof known;
    return GetClassInfoExW(instance, L"Scintilla", &known) ||
           Scintilla_RegisterClasses(instance) != 0;
}

HWND CreateConsoleCodeView(HWND parent, int id, const RECT& area) {
    HWND edit = CreateWindowExW(
        0, L"Scintilla", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, area.left, area.top,
        area.right - area.left, area.bottom - area.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (!edit)
        return nullptr;
    // Dropped text would land in the output, past the input editor: files dropped on the
    // console reach the frame instead.
    RevokeDragDrop(edit);
    Call(edit, SCI_SETCODEPAGE, SC_CP_UTF8);
    Call(edit, SCI_SETEOLMODE, SC_EOL_CRLF);
    Call(edit, SCI_SETWRAPMODE, SC_WRAP_NONE);
    for (int margin = 0; margin < 5; ++margin)
        Call(edit, SCI_SETMARGINWIDTHN, static_cast<uptr_t>(margin), 0);
    Call(edit, SCI_SETMARGINLEFT, 0, 1);
    // Under Wine every update of a window's own scroll bar costs about 10 ms: the parent's bars
    // follow the view at their own pace.
    Call(edit, SCI_SETVSCROLLBAR, 0);
    Call(edit, SCI_SETHSCROLLBAR, 0);
    Call(edit, SCI_SETSCROLLWIDTH, 1);
    Call(edit, SCI_SETSCROLLWIDTHTRACKING, 1);
    Call(edit, SCI_SETENDATLASTLINE, 1);
    // Nothing listens to the changes one by one.
    Call(edit, SCI_SETMODEVENTMASK, 0);
    Call(edit, SCI_USEPOPUP, SC_POPUP_NEVER);
    // A column selection, typed into, would change every line it spans, the output's too.
    Call(edit, SCI_SETRECTANGULARSELECTIONMODIFIER, SCMOD_SUPER);
    Call(edit, SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0);
    Call(edit, SCI_SETMULTIPLESELECTION, 0);
    // A long line in view is laid out once, not at every paint.
    Call(edit, SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    // The edit-control messages count UTF-16 units: an index of them keeps that cheap.
    Call(edit, SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
    AssignEditKeys(edit);
    Call(edit, SCI_INDICSETSTYLE, PhraseIndicator, INDIC_HIDDEN);
    Call(edit, SCI_INDICSETSTYLE, ErrorIndicator, INDIC_SQUIGGLE);
    Call(edit, SCI_INDICSETSTYLE, WarningIndicator, INDIC_SQUIGGLE);
    // A light box of the error's colour behind the text, under the squiggles.
    Call(edit, SCI_INDICSETSTYLE, RecalledIndicator, INDIC_STRAIGHTBOX);
    Call(edit, SCI_INDICSETALPHA, RecalledIndicator, 40);
    Call(edit, SCI_INDICSETOUTLINEALPHA, RecalledIndicator, 0);
    Call(edit, SCI_INDICSETUNDER, RecalledIndicator, 1);
    // The mouse resting over a name for this long asks for its type (SCN_DWELLSTART).
    Call(edit, SCI_SETMOUSEDWELLTIME, 500);
    return edit;
}

int CodeViewLineFromChar(HWND edit, int index) {
    if (index < 0)
        index = static_cast<int>(Call(edit, SCI_GETCURRENTPOS));
    return static_cast<int>(Call(edit, SCI_LINEFROMPOSITION, static_cast<uptr_t>(index)));
}

int CodeViewLineIndex(HWND edit, int line) {
    if (line < 0)
        line = CodeViewLineFromChar(edit, -1);
    return static_cast<int>(Call(edit, SCI_POSITIONFROMLINE, static_cast<uptr_t>(line)));
}

int CodeViewLineLength(HWND edit, int index) {
    int line = CodeViewLineFromChar(edit, index);
    return static_cast<int>(Call(edit, SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line)) -
                            Call(edit, SCI_POSITIONFROMLINE, static_cast<uptr_t>(line)));
}

int CodeViewLineCount(HWND edit) {
    return static_cast<int>(Call(edit, SCI_GETLINECOUNT));
}

int CodeViewTextLength(HWND edit) {
    return static_cast<int>(Call(edit, SCI_GETLENGTH));
}

void CodeViewSelection(HWND edit, int* start, int* end) {
    *start = static_cast<int>(Call(edit, SCI_GETSELECTIONSTART));
    *end = static_cast<int>(Call(edit, SCI_GETSELECTIONEND));
}

void CodeViewSetSelection(HWND edit, int start, int end) {
    // The anchor, then the caret: unlike SCI_SETSEL they leave the view alone, and unlike
    // SCI_SETSELECTION they tell the parent of the move (SCN_UPDATEUI), as the keys do.
    Call(edit, SCI_SETANCHOR, static_cast<uptr_t>(Clamp(edit, start)));
    Call(edit, SCI_SETCURRENTPOS, static_cast<uptr_t>(Clamp(edit, end)));
}

int CodeViewFirstVisibleLine(HWND edit) {
    return static_cast<int>(Call(edit, SCI_GETFIRSTVISIBLELINE));
}

void CodeViewScrollCaretIntoView(HWND edit) {
    Call(edit, SCI_SCROLLCARET);
}

void CodeViewScrollLines(HWND edit, int lines) {
    if (lines != 0)
        Call(edit, SCI_LINESCROLL, 0, lines);
}

int CodeViewLineHeight(HWND edit) {
    return static_cast<int>(Call(edit, SCI_TEXTHEIGHT, 0));
}

int CodeViewLinesInView(HWND edit) {
    return static_cast<int>(Call(edit, SCI_LINESONSCREEN));
}

bool CodeViewCaretInView(HWND edit) {
    int line = static_cast<int>(Call(edit, SCI_VISIBLEFROMDOCLINE, CodeViewLineFromChar(edit, -1)));
    int first = CodeViewFirstVisibleLine(edit);
    return line >= first && line <= first + CodeViewLinesInView(edit);
}

POINT CodeViewPointOfPosition(HWND edit, int position) {
    POINT at = {static_cast<LONG>(Call(edit, SCI_POINTXFROMPOSITION, 0, position)),
                static_cast<LONG>(Call(edit, SCI_POINTYFROMPOSITION, 0, position))};
    return at;
}

void CodeViewShowCaretFromFirstColumn(HWND edit) {
    CodeViewScrollCaretIntoView(edit);
    RECT client;
    GetClientRect(edit, &client);
    int caret = static_cast<int>(Call(edit, SCI_GETCURRENTPOS));
    int x = static_cast<int>(Call(edit, SCI_POINTXFROMPOSITION, 0, caret)) +
            static_cast<int>(Call(edit, SCI_GETXOFFSET));
    // The caret's own width and a little room past it.
    if (x < client.right - client.left - 8)
        Call(edit, SCI_SETXOFFSET, 0);
}

char* CodeViewReadWholeLine(HWND edit, int line, int* length) {
    std::string text;
    int start = static_cast<int>(Call(edit, SCI_POSITIONFROMLINE, static_cast<uptr_t>(line)));
    if (start >= 0 && line < CodeViewLineCount(edit))
        CodeViewText(
            edit, start,
            static_cast<int>(Call(edit, SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line))), &text);
    char* copy = static_cast<char*>(CheckedAlloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *length = static_cast<int>(text.size());
    return copy;
}

namespace {

// [*from, *to) clamped to the text of `length` bytes, `to` < 0 its end; false when nothing is
// left of it.
bool ClampRange(int length, int* from, int* to) {
    if (*to < 0 || *to > length)
        *to = length;
    if (*from < 0)
        *from = 0;
    return *from < *to;
}

} // namespace

bool CodeViewText(HWND edit, int from, int to, std::string* text) {
    text->clear();
    if (!ClampRange(CodeViewTextLength(edit), &from, &to))
        return true;
    // Not through CheckedAlloc: a transcript too large to copy must not end the program.
    char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(to - from) + 1));
    if (!buffer)
        return false;
    Sci_TextRangeFull range = {{from, to}, buffer};
    Call(edit, SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<sptr_t>(&range));
    text->assign(buffer, static_cast<size_t>(to - from));
    std::free(buffer);
    return true;
}

const char* CodeViewTextInPlace(HWND edit, int from, int to) {
    int length = CodeViewTextLength(edit);
    if (!ClampRange(length, &from, &to))
        return nullptr;
    if (to == length)
        return reinterpret_cast<const char*>(Call(edit, SCI_GETCHARACTERPOINTER)) + from;
    return reinterpret_cast<const char*>(
        Call(edit, SCI_GETRANGEPOINTER, static_cast<uptr_t>(from), to - from));
}

void CodeViewSelectAndShow(HWND edit, int from, int to) {
    CodeViewSetSelection(edit, from, to);
    CodeViewScrollCaretIntoView(edit);
}

int CodeViewReplaceSelection(HWND edit, const char* utf8, bool undoable) {
    return CodeViewReplaceSelection(edit, utf8, utf8 ? static_cast<int>(std::strlen(utf8)) : 0,
                                    undoable);
}

int CodeViewReplaceSelection(HWND edit, const char* utf8, int length, bool undoable) {
    if (!undoable)
        Call(edit, SCI_SETUNDOCOLLECTION, 0);
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
    // SCI_REPLACESEL would also scroll the caret into view: the callers place the view.
    Call(edit, SCI_SETTARGETRANGE, static_cast<uptr_t>(start), end);
    Call(edit, SCI_REPLACETARGET, static_cast<uptr_t>(utf8 ? length : 0),
         reinterpret_cast<sptr_t>(utf8 ? utf8 : ""));
    int after = start + (utf8 ? length : 0);
    CodeViewSetSelection(edit, after, after);
    if (!undoable) {
        Call(edit, SCI_SETUNDOCOLLECTION, 1);
        Call(edit, SCI_EMPTYUNDOBUFFER);
    }
    return utf8 ? length : 0;
}

void CodeViewSendCharacter(HWND edit, char32_t character) {
    if (character >= 0x10000) {
        SendMessageW(edit, WM_CHAR, 0xD800 + ((character - 0x10000) >> 10), 1);
        SendMessageW(edit, WM_CHAR, 0xDC00 + ((character - 0x10000) & 0x3FF), 1);
    } else {
        SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(character), 1);
    }
}

void CodeViewDeleteBack(HWND edit) {
    Call(edit, SCI_DELETEBACK);
}

void CodeViewUndo(HWND edit) {
    Call(edit, SCI_UNDO);
}

bool CodeViewCanUndo(HWND edit) {
    return Call(edit, SCI_CANUNDO) != 0;
}

void CodeViewApplyLook(HWND edit, HFONT font, const CodeViewLook& look) {
    if (!edit)
        return;
    LOGFONTW logFont = {};
    bool known = font && GetObjectW(font, sizeof logFont, &logFont);
    int weight = known && logFont.lfWeight ? logFont.lfWeight : FW_NORMAL;
    if (known) {
        SetPropW(edit, FontProperty, font);
        std::string face = Narrow(logFont.lfFaceName, static_cast<int>(wcslen(logFont.lfFaceName)));
        Call(edit, SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<sptr_t>(face.c_str()));
        Call(edit, SCI_STYLESETWEIGHT, STYLE_DEFAULT, weight);
        Call(edit, SCI_STYLESETITALIC, STYLE_DEFAULT, logFont.lfItalic ? 1 : 0);
        Call(edit, SCI_STYLESETUNDERLINE, STYLE_DEFAULT, logFont.lfUnderline ? 1 : 0);
        Call(edit, SCI_STYLESETCHARACTERSET, STYLE_DEFAULT, logFont.lfCharSet);
    }
    Call(edit, SCI_STYLESETFORE, STYLE_DEFAULT, static_cast<sptr_t>(look.text));
    Call(edit, SCI_STYLESETBACK, STYLE_DEFAULT, static_cast<sptr_t>(look.back));
    Call(edit, SCI_STYLECLEARALL);
    if (font)
        SizeControlFont(edit, font);
    // Every style takes the default's font and size (SCI_STYLECLEARALL), then its own colours;
    // bold and italic add to the font's own.
    auto setStyle = [&](int style, const CodeViewStyleLook& own) {
        Call(edit, SCI_STYLESETFORE, static_cast<uptr_t>(style), static_cast<sptr_t>(own.fore));
        Call(edit, SCI_STYLESETBACK, static_cast<uptr_t>(style), static_cast<sptr_t>(own.back));
        Call(edit, SCI_STYLESETWEIGHT, static_cast<uptr_t>(style),
             own.bold && weight < FW_BOLD ? FW_BOLD : weight);
        Call(edit, SCI_STYLESETITALIC, static_cast<uptr_t>(style),
             own.italic || (known && logFont.lfItalic) ? 1 : 0);
    };
    for (int style = 0; style < look.styleCount && style < STYLE_DEFAULT; ++style)
        setStyle(style, look.styles[style]);
    setStyle(STYLE_BRACELIGHT, look.bracketMatched);
    setStyle(STYLE_BRACEBAD, look.bracketUnmatched);
    Call(edit, SCI_CALLTIPSETFORE, static_cast<uptr_t>(look.tip.fore));
    Call(edit, SCI_CALLTIPSETBACK, static_cast<uptr_t>(look.tip.back));
    Call(edit, SCI_INDICSETFORE, ErrorIndicator, static_cast<sptr_t>(look.errorMark));
    Call(edit, SCI_INDICSETFORE, WarningIndicator, static_cast<sptr_t>(look.warningMark));
    Call(edit, SCI_INDICSETFORE, RecalledIndicator, static_cast<sptr_t>(look.errorMark));
    Call(edit, SCI_SETCARETFORE, static_cast<uptr_t>(look.text));
    // The selection in the system's colours, as an edit control shows it; it stays visible
    // in grey when another window has the focus (a dialog's Find Next).
    constexpr sptr_t Opaque = static_cast<sptr_t>(0xFF000000u);
    Call(edit, SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_BACK,
         Opaque | static_cast<sptr_t>(GetSysColor(COLOR_HIGHLIGHT)));
    Call(edit, SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_TEXT,
         Opaque | static_cast<sptr_t>(GetSysColor(COLOR_HIGHLIGHTTEXT)));
    Call(edit, SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_INACTIVE_BACK,
         Opaque | static_cast<sptr_t>(GetSysColor(COLOR_BTNFACE)));
    Call(edit, SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_INACTIVE_TEXT,
         Opaque | static_cast<sptr_t>(GetSysColor(COLOR_BTNTEXT)));
    InvalidateRect(edit, nullptr, TRUE);
}

void CodeViewSetStyles(HWND edit, int at, const uint8_t* styles, int length) {
    int end = Clamp(edit, at + length);
    at = Clamp(edit, at);
    if (end <= at)
        return;
    Call(edit, SCI_STARTSTYLING, static_cast<uptr_t>(at));
    Call(edit, SCI_SETSTYLINGEX, static_cast<uptr_t>(end - at), reinterpret_cast<sptr_t>(styles));
}

void CodeViewSetStyleRun(HWND edit, int at, int length, int style) {
    int end = Clamp(edit, at + length);
    at = Clamp(edit, at);
    if (end <= at)
        return;
    Call(edit, SCI_STARTSTYLING, static_cast<uptr_t>(at));
    Call(edit, SCI_SETSTYLING, static_cast<uptr_t>(end - at), style);
}

int CodeViewStyleAt(HWND edit, int position) {
    return static_cast<int>(Call(edit, SCI_GETSTYLEINDEXAT, static_cast<uptr_t>(position)));
}

void CodeViewStyles(HWND edit, int from, int to, std::string* styles) {
    styles->clear();
    from = Clamp(edit, from);
    to = Clamp(edit, to);
    if (to <= from)
        return;
    // The control gives each byte with its style after it, and two NULs.
    std::string pairs(2 * static_cast<size_t>(to - from) + 2, '\0');
    Sci_TextRangeFull range = {{from, to}, &pairs[0]};
    Call(edit, SCI_GETSTYLEDTEXTFULL, 0, reinterpret_cast<sptr_t>(&range));
    styles->resize(static_cast<size_t>(to - from));
    for (size_t i = 0; i < styles->size(); ++i)
        (*styles)[i] = pairs[2 * i + 1];
}

void CodeViewMarkStyled(HWND edit, int position) {
    // Styling starts there and goes no further: the control then holds all before it styled.
    Call(edit, SCI_STARTSTYLING, static_cast<uptr_t>(Clamp(edit, position)));
}

void CodeViewMark(HWND edit, TextMark mark, int from, int to) {
    from = Clamp(edit, from);
    to = Clamp(edit, to);
    if (to <= from)
        return;
    Call(edit, SCI_SETINDICATORCURRENT, static_cast<uptr_t>(IndicatorOf(mark)));
    Call(edit, SCI_SETINDICATORVALUE, 1);
    Call(edit, SCI_INDICATORFILLRANGE, static_cast<uptr_t>(from), to - from);
}

void CodeViewUnmark(HWND edit, TextMark mark, int from, int to) {
    from = Clamp(edit, from);
    to = Clamp(edit, to);
    if (to <= from)
        return;
    Call(edit, SCI_SETINDICATORCURRENT, static_cast<uptr_t>(IndicatorOf(mark)));
    Call(edit, SCI_INDICATORCLEARRANGE, static_cast<uptr_t>(from), to - from);
}

bool CodeViewIsMarked(HWND edit, TextMark mark, int position) {
    return Call(edit, SCI_INDICATORVALUEAT, static_cast<uptr_t>(IndicatorOf(mark)), position) != 0;
}

std::vector<std::pair<int, int>> CodeViewMarkedRanges(HWND edit, TextMark mark, int from, int to) {
    std::vector<std::pair<int, int>> ranges;
    uptr_t indicator = static_cast<uptr_t>(IndicatorOf(mark));
    from = Clamp(edit, from);
    to = Clamp(edit, to);
    for (int at = from; at < to;) {
        int end = static_cast<int>(Call(edit, SCI_INDICATOREND, indicator, at));
        if (CodeViewIsMarked(edit, mark, at))
            ranges.emplace_back(static_cast<int>(Call(edit, SCI_INDICATORSTART, indicator, at)),
                                end);
        if (end <= at)
            break;
        at = end;
    }
    return ranges;
}

bool CodeViewLastMarkedBefore(HWND edit, TextMark mark, int before, int* from, int* to) {
    int indicator = IndicatorOf(mark);
    int position = Clamp(edit, before) - 1;
    if (position < 0)
        return false;
    if (!CodeViewIsMarked(edit, mark, position)) {
        // The unmarked run before `before`, then the marked one before it.
        position = static_cast<int>(
                       Call(edit, SCI_INDICATORSTART, static_cast<uptr_t>(indicator), position)) -
                   1;
        if (position < 0 || !CodeViewIsMarked(edit, mark, position))
            return false;
    }
    *from =
        static_cast<int>(Call(edit, SCI_INDICATORSTART, static_cast<uptr_t>(indicator), position));
    *to = static_cast<int>(Call(edit, SCI_INDICATOREND, static_cast<uptr_t>(indicator), position));
    return *to > *from;
}

void CodeViewShowBrackets(HWND edit, int at, int match) {
    if (at >= 0 && match < 0)
        Call(edit, SCI_BRACEBADLIGHT, static_cast<uptr_t>(at));
    else
        Call(edit, SCI_BRACEHIGHLIGHT, static_cast<uptr_t>(at), match);
}

void CodeViewShowTip(HWND edit, int position, const char* utf8) {
    Call(edit, SCI_CALLTIPSHOW, static_cast<uptr_t>(Clamp(edit, position)),
         reinterpret_cast<sptr_t>(utf8 ? utf8 : ""));
}

namespace {

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        if (!list.empty())
            list += '\n';
        list += name;
    }
    return list;
}

} // namespace

void CodeViewShowChoices(HWND edit, int entered, const std::vector<std::string>& names) {
    std::string list = JoinedNames(names);
    Call(edit, SCI_AUTOCSETSEPARATOR, '\n');
    // Names never hold this byte: nothing reads as a type number.
    Call(edit, SCI_AUTOCSETTYPESEPARATOR, 0x1E);
    Call(edit, SCI_AUTOCSETORDER, SC_ORDER_CUSTOM); // the caller's ranking, not sorted
    Call(edit, SCI_AUTOCSETIGNORECASE, 0);
    Call(edit, SCI_AUTOCSETAUTOHIDE, 1);
    Call(edit, SCI_AUTOCSETCHOOSESINGLE, 0);
    // Backspace past where the list opened widens it (the caller shows it anew); only going
    // before the part typed closes it.
    Call(edit, SCI_AUTOCSETCANCELATSTART, 0);
    Call(edit, SCI_AUTOCSETDROPRESTOFWORD, 0);
    Call(edit, SCI_AUTOCSETMAXHEIGHT, 8);
    Call(edit, SCI_AUTOCSHOW, static_cast<uptr_t>(entered < 0 ? 0 : entered),
         reinterpret_cast<sptr_t>(list.c_str()));
}

bool CodeViewChoicesShown(HWND edit) {
    return edit && Call(edit, SCI_AUTOCACTIVE) != 0;
}

void CodeViewCancelChoices(HWND edit) {
    if (CodeViewChoicesShown(edit))
        Call(edit, SCI_AUTOCCANCEL);
}

void CodeViewTakeChoice(HWND edit) {
    if (CodeViewChoicesShown(edit))
        Call(edit, SCI_AUTOCCOMPLETE);
}

std::string CodeViewHighlightedChoice(HWND edit) {
    if (!CodeViewChoicesShown(edit))
        return std::string();
    int length = static_cast<int>(Call(edit, SCI_AUTOCGETCURRENTTEXT, 0, 0));
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    Call(edit, SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<sptr_t>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

namespace {

struct PopupSearch {
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK FindVisiblePopup(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<PopupSearch*>(data);
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (IsWindowVisible(window) && lstrcmpW(name, search->className) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The control's visible popup of class `className` (its list, its tip), made on this thread.
HWND VisiblePopup(const wchar_t* className) {
    PopupSearch search = {className, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindVisiblePopup, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

bool CodeViewChoicesPlace(HWND edit, RECT* place) {
    HWND list = VisiblePopup(L"ListBoxX");
    return CodeViewChoicesShown(edit) && list && GetWindowRect(list, place);
}

void CodeViewKeepChoicesInside(HWND edit, const RECT& area) {
    HWND list = VisiblePopup(L"ListBoxX");
    RECT place;
    if (!CodeViewChoicesShown(edit) || !list || !GetWindowRect(list, &place))
        return;
    int width = place.right - place.left;
    int height = place.bottom - place.top;
    int caret = static_cast<int>(Call(edit, SCI_GETCURRENTPOS));
    POINT line = {0, static_cast<LONG>(Call(edit, SCI_POINTYFROMPOSITION, 0, caret))};
    ClientToScreen(edit, &line);
    int x = place.left;
    int y = place.top;
    if (place.bottom > area.bottom && line.y - height >= area.top)
        y = line.y - height;
    if (x + width > area.right)
        x = area.right - width;
    if (x < area.left)
        x = area.left;
    if (x != place.left || y != place.top)
        SetWindowPos(list, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CodeViewHideTip(HWND edit) {
    Call(edit, SCI_CALLTIPCANCEL);
}

bool CodeViewTipShown(HWND edit) {
    return Call(edit, SCI_CALLTIPACTIVE) != 0;
}

uint32_t CodeViewTextLimit(HWND edit) {
    UINT_PTR limit = reinterpret_cast<UINT_PTR>(GetPropW(edit, LimitProperty));
    return limit ? static_cast<uint32_t>(limit) : NoTextLimit;
}

HFONT CodeViewFont(HWND edit) {
    return static_cast<HFONT>(GetPropW(edit, FontProperty));
}

void CodeViewSetLineWrap(HWND edit, bool wrap) {
    Call(edit, SCI_SETWRAPMODE, wrap ? SC_WRAP_WORD : SC_WRAP_NONE);
}

CodeViewScrollState CodeViewScroll(HWND edit) {
    CodeViewScrollState state = {};
    // Lines as shown: a wrapped line takes several.
    state.lines = static_cast<int>(Call(edit, SCI_VISIBLEFROMDOCLINE, CodeViewLineCount(edit)));
    state.linesInView = CodeViewLinesInView(edit);
    state.firstLine = CodeViewFirstVisibleLine(edit);
    RECT client;
    GetClientRect(edit, &client);
    state.width = static_cast<int>(Call(edit, SCI_GETSCROLLWIDTH));
    state.widthInView = client.right - client.left;
    state.xOffset = static_cast<int>(Call(edit, SCI_GETXOFFSET));
    return state;
}

void CodeViewScrollToLine(HWND edit, int line) {
    Call(edit, SCI_SETFIRSTVISIBLELINE, static_cast<uptr_t>(line < 0 ? 0 : line));
}

void CodeViewScrollToColumnPixel(HWND edit, int x) {
    Call(edit, SCI_SETXOFFSET, static_cast<uptr_t>(x < 0 ? 0 : x));
}

HWND CreateFileCodeView(HWND parent, int id, int indentWidth) {
    RECT area;
    GetClientRect(parent, &area);
    HWND view = CreateWindowExW(
        0, L"Scintilla", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, 0,
        0, area.right, area.bottom, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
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
    Call(view, SCI_SETINDENT, static_cast<uptr_t>(indentWidth));
    Call(view, SCI_SETTABINDENTS, 1);
    Call(view, SCI_SETBACKSPACEUNINDENTS, 1);
    Call(view, SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
    Call(view, SCI_USEPOPUP, SC_POPUP_TEXT);
    Call(view, SCI_SETMARGINTYPEN, 0, SC_MARGIN_NUMBER);
    for (int margin = 1; margin < 5; ++margin)
        Call(view, SCI_SETMARGINWIDTHN, static_cast<uptr_t>(margin), 0);
    Call(view, SCI_INDICSETSTYLE, ErrorIndicator, INDIC_SQUIGGLE);
    Call(view, SCI_INDICSETSTYLE, WarningIndicator, INDIC_SQUIGGLE);
    return view;
}

void CodeViewFitLineNumbers(HWND view, const char* sample) {
    int width = static_cast<int>(
        Call(view, SCI_TEXTWIDTH, STYLE_LINENUMBER, reinterpret_cast<sptr_t>(sample)));
    Call(view, SCI_SETMARGINWIDTHN, 0, width);
}

void CodeViewNoteScrolled(HWND edit) {
    SendMessageW(edit, WM_VSCROLL, SB_ENDSCROLL, 0);
}

int CodeViewCharAt(HWND view, int position) {
    return static_cast<int>(Call(view, SCI_GETCHARAT, static_cast<uptr_t>(position)));
}

int CodeViewStyledEnd(HWND view) {
    return static_cast<int>(Call(view, SCI_GETENDSTYLED));
}

int CodeViewLineEnd(HWND view, int line) {
    return static_cast<int>(Call(view, SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line)));
}

int CodeViewCaret(HWND view) {
    return static_cast<int>(Call(view, SCI_GETCURRENTPOS));
}

void CodeViewShowLine(HWND view, int line) {
    Call(view, SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<uptr_t>(line));
}

int CodeViewLineIndentation(HWND view, int line) {
    return static_cast<int>(Call(view, SCI_GETLINEINDENTATION, static_cast<uptr_t>(line)));
}

void CodeViewSetLineIndentation(HWND view, int line, int columns) {
    Call(view, SCI_SETLINEINDENTATION, static_cast<uptr_t>(line), columns);
}

int CodeViewIndentEnd(HWND view, int line) {
    return static_cast<int>(Call(view, SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line)));
}

void CodeViewSetReadOnly(HWND view, bool readOnly) {
    Call(view, SCI_SETREADONLY, readOnly ? 1 : 0);
}

void CodeViewSetLineEnds(HWND view, bool lf) {
    Call(view, SCI_SETEOLMODE, lf ? SC_EOL_LF : SC_EOL_CRLF);
}

void CodeViewCollectUndo(HWND view, bool collect) {
    Call(view, SCI_SETUNDOCOLLECTION, collect ? 1 : 0);
}

void CodeViewClearAll(HWND view) {
    Call(view, SCI_CLEARALL);
}

void CodeViewReserve(HWND view, size_t bytes) {
    Call(view, SCI_ALLOCATE, bytes);
}

void CodeViewAppend(HWND view, const char* bytes, size_t length) {
    Call(view, SCI_APPENDTEXT, length, reinterpret_cast<sptr_t>(bytes));
}

void CodeViewEmptyUndo(HWND view) {
    Call(view, SCI_EMPTYUNDOBUFFER);
}

void CodeViewGoTo(HWND view, int position) {
    Call(view, SCI_GOTOPOS, static_cast<uptr_t>(position));
}

bool CodeViewChanged(HWND view) {
    return Call(view, SCI_GETMODIFY) != 0;
}

void CodeViewMarkSaved(HWND view) {
    Call(view, SCI_SETSAVEPOINT);
}

std::string CodeViewCopyText(HWND view) {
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

void CodeViewShowPlainChoices(HWND view, int entered, const std::vector<std::string>& names) {
    std::string list = JoinedNames(names);
    Call(view, SCI_AUTOCSETSEPARATOR, '\n');
    Call(view, SCI_AUTOCSHOW, static_cast<uptr_t>(entered < 0 ? 0 : entered),
         reinterpret_cast<sptr_t>(list.c_str()));
}

void CodeViewDo(HWND view, CodeViewCommand command) {
    // In the order of CodeViewCommand.
    constexpr unsigned int Messages[] = {SCI_UNDO,  SCI_REDO,  SCI_CUT,      SCI_COPY,
                                         SCI_PASTE, SCI_CLEAR, SCI_SELECTALL};
    static_assert(sizeof Messages / sizeof Messages[0] ==
                      static_cast<size_t>(CodeViewCommand::SelectAll) + 1,
                  "a message for each command");
    Call(view, Messages[static_cast<size_t>(command)]);
}

void HearCodeView(const NMHDR* header, const CodeViewListener& listener) {
    HWND view = static_cast<HWND>(header->hwndFrom);
    const auto* note = reinterpret_cast<const SCNotification*>(header);
    switch (header->code) {
    case SCN_STYLENEEDED:
        if (listener.styleNeeded)
            listener.styleNeeded(view, static_cast<int>(note->position));
        break;
    case SCN_UPDATEUI:
        if (listener.updated)
            listener.updated(view);
        break;
    case SCN_PAINTED:
        if (listener.painted)
            listener.painted(view);
        break;
    case SCN_DWELLSTART:
    case SCN_DWELLEND:
        if (listener.dwell)
            listener.dwell(view, static_cast<int>(note->position), header->code == SCN_DWELLSTART);
        break;
    case SCN_CHARADDED:
        if (listener.characterAdded)
            listener.characterAdded(view, note->ch);
        break;
    case SCN_MODIFIED:
        if (listener.textChanged &&
            (note->modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
            listener.textChanged(
                view, static_cast<int>(note->position),
                note->modificationType & SC_MOD_INSERTTEXT ? static_cast<int>(note->length) : 0);
        break;
    case SCN_SAVEPOINTLEFT:
    case SCN_SAVEPOINTREACHED:
        if (listener.savePointChanged)
            listener.savePointChanged(view);
        break;
    case SCN_AUTOCSELECTIONCHANGE:
        if (listener.listHighlighted)
            listener.listHighlighted(view);
        break;
    case SCN_AUTOCSELECTION:
    case SCN_AUTOCCANCELLED:
        if (listener.listClosing)
            listener.listClosing(view);
        break;
    default:
        break;
    }
}
