// The input editor, in front of the edit control's own procedure. It keeps Backspace, Delete
// and the arrows out of the prompt and the output above it, and mirrors the typed lines in
// CurrentInput lazily: a line is captured when the caret leaves it (Enter, Up, Down, Left at
// a line start, Right at a line end) and dropped when it is joined to a neighbour.
#include "input/input_editor.h"

#include "console/error_mark.h"
#include "console/transcript.h"
#include "input/input_text.h"
#include "input/phrase.h"
#include "interp/interp.h"
#include "shell/alloc.h"
#include "shell/messages.h"

#include <cstdlib>
#include <cstring>

LineList* CurrentInput;
WNDPROC PreviousEditProc;

namespace {

// Set by Ctrl+Break until the next character, which the key also makes.
bool BreakCharPending;

// Where the caret stands relative to the input area.
struct CaretPlace {
    int anchor;   // A: the prompt's line
    int mirrored; // n: lines in CurrentInput
    int line;     // L: the caret's line
    int lines;    // N: the transcript's line count
    int start;    // S: the selection start
    int prompt;   // P: index of the prompt line's first character
};

int LineFromChar(HWND edit, int index) {
    return static_cast<int>(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(index), 0));
}

int LineIndex(HWND edit, int line) {
    return static_cast<int>(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
}

int LineLength(HWND edit, int index) {
    return static_cast<int>(SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(index), 0));
}

int SelectionStart(HWND edit) {
    DWORD start = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
}

CaretPlace ReadCaretPlace(HWND edit) {
    CaretPlace place;
    place.anchor = InputAnchorLine;
    place.mirrored = CurrentInput ? CurrentInput->count : 0;
    place.line = CaretLine(edit);
    place.lines = LineCount(edit);
    place.start = SelectionStart(edit);
    place.prompt = LineIndex(edit, place.anchor);
    return place;
}

bool AtLineStart(HWND edit, const CaretPlace& place) {
    return LineFromChar(edit, place.start - 1) != place.line;
}

bool AtLineEnd(HWND edit, const CaretPlace& place) {
    return LineFromChar(edit, place.start + 2) != place.line;
}

LRESULT PassOn(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(PreviousEditProc, edit, message, wParam, lParam);
}

// A key pressed and released straight at the control, bypassing this editor.
void Tap(HWND edit, WPARAM key) {
    PassOn(edit, WM_KEYDOWN, key, 1);
    PassOn(edit, WM_KEYUP, key, 1);
}

void PostLineEntered(HWND edit) {
    PostMessageA(GetParent(edit), MSG_LINE_ENTERED, 0, 0);
}

// Capture of the caret's line into its mirror entry, by one of the two list operations.
void StoreCaretLine(HWND edit, const CaretPlace& place, bool mayAppend) {
    char* text = CaptureCaretLine(edit);
    if (mayAppend)
        SetOrAppendLine(CurrentInput, place.line - place.anchor, text);
    else
        ReplaceLine(CurrentInput, place.line - place.anchor, text);
    std::free(text);
}

bool HasSelection(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start != end;
}

bool CtrlHeld() {
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

LRESULT OnChar(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    if (wParam == '\r') {
        CaretPlace place = ReadCaretPlace(edit);
        if (place.line < place.lines - 1) {
            // Enter on an earlier line finishes the input at the end, leaving this line whole.
            StoreCaretLine(edit, place, true);
            MoveCaretToEnd();
            AppendToTranscript("\r\n");
            PostLineEntered(edit);
            return 0;
        }
        // On the last line the new line goes after the text, never inside it.
        Tap(edit, VK_END);
        LRESULT result = PassOn(edit, message, wParam, lParam);
        PostLineEntered(edit);
        return result;
    }
    // The character that Ctrl+Break also makes would copy a selection.
    bool afterBreak = BreakCharPending;
    BreakCharPending = false;
    if (wParam == 3 && afterBreak)
        return 0;
    if (wParam == '\b') {
        CaretPlace place = ReadCaretPlace(edit);
        if (place.start <= place.prompt + 2)
            return 0;
        if (AtLineStart(edit, place))
            RemoveLine(CurrentInput, place.line - place.anchor);
    }
    return PassOn(edit, message, wParam, lParam);
}

LRESULT OnKey(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    bool down = message == WM_KEYDOWN;
    switch (wParam) {
    case VK_F1:
        if (down)
            ShowWordHelp(edit);
        break;
    case VK_UP: {
        CaretPlace place = ReadCaretPlace(edit);
        if (place.line <= place.anchor || place.line > place.anchor + place.mirrored)
            return 0;
        if (down) {
            Tap(edit, VK_END);
            StoreCaretLine(edit, place, true);
        }
        break;
    }
    case VK_LEFT: {
        CaretPlace place = ReadCaretPlace(edit);
        if (place.start <= place.prompt + 2)
            return 0;
        if (down && AtLineStart(edit, place)) {
            Tap(edit, VK_END);
            StoreCaretLine(edit, place, true);
            Tap(edit, VK_HOME);
        }
        break;
    }
    case VK_DOWN: {
        CaretPlace place = ReadCaretPlace(edit);
        if (place.line < place.anchor || place.line >= place.anchor + place.mirrored)
            return 0;
        if (down) {
            Tap(edit, VK_END);
            StoreCaretLine(edit, place, false);
        }
        break;
    }
    case VK_RIGHT: {
        CaretPlace place = ReadCaretPlace(edit);
        if (place.start <= place.prompt + 1)
            return 0;
        if (down && AtLineEnd(edit, place)) {
            Tap(edit, VK_END);
            StoreCaretLine(edit, place, false);
        }
        break;
    }
    case 'P':
        if (down && CtrlHeld()) {
            RecallOlderPhrase();
            return 0;
        }
        break;
    case 'N':
        if (down && CtrlHeld()) {
            RecallNewerPhrase();
            return 0;
        }
        break;
    case VK_CANCEL: // Ctrl+Break
        if (down) {
            BreakCharPending = true;
            InterruptInterpreter();
        }
        return 0;
    case 'C':
        // With a selection Ctrl+C is the control's copy.
        if (CtrlHeld() && !HasSelection(edit)) {
            if (down)
                InterruptInterpreter();
            return 0;
        }
        break;
    case VK_DELETE: {
        CaretPlace place = ReadCaretPlace(edit);
        if (place.start <= place.prompt + 2)
            return 0;
        if (down && AtLineEnd(edit, place))
            RemoveLine(CurrentInput, place.line - place.anchor + 1);
        break;
    }
    default:
        break;
    }
    return PassOn(edit, message, wParam, lParam);
}

// Reads line `line` of `edit` (at most `capacity` characters) into `buffer`, which holds at
// least capacity + 1 bytes; returns the number of characters read.
int ReadLine(HWND edit, int line, char* buffer, int capacity) {
    if (capacity < 1) {
        buffer[0] = '\0';
        return 0;
    }
    // The control finds the capacity in the buffer's first 16-bit word.
    WORD limit = static_cast<WORD>(capacity > 0xFFFF ? 0xFFFF : capacity);
    std::memcpy(buffer, &limit, sizeof limit);
    int copied = static_cast<int>(SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(line),
                                               reinterpret_cast<LPARAM>(buffer)));
    if (copied < 0 || copied > capacity)
        copied = 0;
    buffer[copied] = '\0';
    return copied;
}

} // namespace

void InstallInputEditor(HWND edit) {
    if (!PreviousEditProc)
        PreviousEditProc =
            reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(GetWindowLongA(edit, GWL_WNDPROC)));
    SetWindowLongA(edit, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(InputEditProc)));
}

LRESULT CALLBACK InputEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        return OnChar(edit, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
        return OnKey(edit, message, wParam, lParam);
    case WM_PASTE: {
        LRESULT result = PassOn(edit, message, wParam, lParam);
        ReReadInput();
        return result;
    }
    case MSG_MARK_SYNTAX_ERROR:
    case MSG_MARK_UNBOUND_VALUE:
    case MSG_MARK_ILLEGAL_CHARACTER:
        return SelectErrorSpan(edit, static_cast<int>(wParam), static_cast<int>(lParam));
    default:
        return PassOn(edit, message, wParam, lParam);
    }
}

void TypeChar(int character) {
    SendMessageA(GetTranscriptEdit(), WM_CHAR, static_cast<WPARAM>(character), 1);
}

void SubmitText(const char* text) {
    if (!text || !*text)
        return;
    HWND edit = GetTranscriptEdit();
    MoveCaretToEnd();
    SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(edit, WM_CHAR, '\r', 0);
}

void AppendToTranscript(const char* text) {
    if (!text || !*text)
        return;
    MoveCaretToEnd();
    SendMessageA(GetTranscriptEdit(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
}

void MoveCaretToEnd() {
    HWND edit = GetTranscriptEdit();
    int start = LineIndex(edit, LineCount(edit) - 1);
    int end = start + LineLength(edit, start);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void MoveCaretToInputStart() {
    HWND edit = GetTranscriptEdit();
    int start = LineIndex(edit, InputAnchorLine) + 2;
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(start), start);
}

int CaretLine(HWND edit) {
    return LineFromChar(edit, -1);
}

int LineCount(HWND edit) {
    return static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
}

char* CaptureCaretLine(HWND edit) {
    char* text = static_cast<char*>(CheckedAlloc(CapturedLineBufferSize));
    int length = ReadLine(edit, CaretLine(edit), text, CapturedLineLimit);
    StripPromptMark(text, length);
    return text;
}

int WordAtCaret(HWND edit, char* destination, int capacity) {
    int start = SelectionStart(edit);
    int line = LineFromChar(edit, start);
    int lineStart = LineIndex(edit, line);
    int length = LineLength(edit, lineStart);
    // Room for the control's 16-bit capacity word even on an empty line.
    int size = length + 1 > 2 ? length + 1 : 2;
    char* text = static_cast<char*>(CheckedAlloc(size));
    std::memset(text, 0, static_cast<size_t>(size));
    length = ReadLine(edit, line, text, length);
    WordAtColumn(text, length, start - lineStart, destination, capacity);
    std::free(text);
    return 1;
}

void ShowWordHelp(HWND edit) {
    char word[256];
    WordAtCaret(edit, word, sizeof word);
    MessageBoxA(nullptr, word, "Aide pour:", MB_OK);
}

void ShowCurrentInput() {
    HWND edit = GetTranscriptEdit();
    int lastLine = LineCount(edit) - 1;
    int from = LineIndex(edit, InputAnchorLine) + 2;
    int lastStart = LineIndex(edit, lastLine);
    int to = lastStart + LineLength(edit, lastStart);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(from), to);
    SendMessageA(edit, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(""));
    for (LineNode* node = CurrentInput ? CurrentInput->first : nullptr; node; node = node->next) {
        MoveCaretToEnd();
        AppendToTranscript(node->text);
        if (node->next)
            AppendToTranscript("\r\n");
    }
}

void ReReadInput() {
    HWND edit = GetTranscriptEdit();
    int last = LineCount(edit) - 1;
    char* text = static_cast<char*>(CheckedAlloc(CapturedLineBufferSize));
    FreeLineList(CurrentInput);
    CurrentInput = NewLineList();
    for (int line = InputAnchorLine; line <= last; ++line) {
        int length = ReadLine(edit, line, text, CapturedLineLimit);
        CleanPastedLine(text, length);
        AppendLine(CurrentInput, text);
    }
    std::free(text);
}
