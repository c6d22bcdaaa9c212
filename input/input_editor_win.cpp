// The input editor, in front of the edit control's own procedure. Every key, character and
// edit message is measured (where the selection stands against the input start), decided by
// the portable DecideEdit and applied here; so the prompt and the output are read-only on
// every path. The phrase is read from the control whole when Enter is pressed and after a
// paste, never kept in step key by key, so whatever moved the caret, what is sent is what the
// input area shows.
#include "input/input_editor.h"

#include "console/transcript.h"
#include "ground/alloc.h"
#include "ground/code_view.h"
#include "ground/errors.h"
#include "ground/utf8.h"
#include "ground/messages.h"
#include "input/completion_ui.h"
#include "input/edit_decision.h"
#include "input/error_mark.h"
#include "input/input_text.h"
#include "input/paste.h"
#include "input/phrase.h"
#include "input/recall.h"
#include "input/type_tip.h"
#include "interp/interp.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

LineList* CurrentInput;
WNDPROC PreviousEditProc;

namespace {

// Set by Ctrl+Break until the next character, which the key also makes.
bool BreakCharPending;

// OutputEnd, kept inside the text whatever happened to the text since it was set.
int InputStart(HWND edit) {
    int length = CodeViewTextLength(edit);
    if (OutputEnd < 0)
        return 0;
    return OutputEnd > length ? length : OutputEnd;
}

// InputStart, cheaply for a selection that starts at or after OutputEnd, which proves OutputEnd
// inside the text: only the other case pays for the text's length, which the control counts
// character by character.
int InputStartFor(HWND edit, int selectionStart) {
    if (OutputEnd >= 0 && selectionStart >= OutputEnd)
        return OutputEnd;
    return InputStart(edit);
}

bool KeyHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

EditFacts MeasureFacts(HWND edit, EditMessage message, int32_t code) {
    EditFacts facts = {};
    facts.promptShown = PromptShown;
    facts.historySearch = HistorySearchRunning();
    int needed = FactsNeeded(message, code);
    // Under Wine each key state is a round trip to the server: asked for only when it counts.
    if (needed & NeedModifiers) {
        facts.ctrl = KeyHeld(VK_CONTROL);
        facts.shift = KeyHeld(VK_SHIFT);
    }
    if (!(needed & NeedCaret))
        return facts;
    CodeViewSelection(edit, &facts.selectionStart, &facts.selectionEnd);
    facts.inputStart = InputStartFor(edit, facts.selectionStart);
    if (needed & NeedCaretLine) {
        facts.lineStart = CodeViewLineIndex(edit, CodeViewLineFromChar(edit, facts.selectionStart));
        facts.lineEnd = facts.lineStart + CodeViewLineLength(edit, facts.lineStart);
        facts.onLastLine =
            CodeViewLineFromChar(edit, facts.selectionStart) >= CodeViewLineCount(edit) - 1;
    }
    return facts;
}

LRESULT PassOn(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(PreviousEditProc, edit, message, wParam, lParam);
}

// A character let through, as an edit control takes it: the control's own keys give it the
// clipboard's and undo's control characters (Ctrl+C, Ctrl+X, Ctrl+Z), Backspace, and Ctrl+A,
// which selects everything; any other control character types nothing, where the control
// would show it as a symbol.
LRESULT PassOnChar(HWND edit, WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case 1: // Ctrl+A
        CodeViewSetSelection(edit, 0, CodeViewTextLength(edit));
        return 0;
    case 3: // Ctrl+C
        return PassOn(edit, WM_COPY, 0, 0);
    case 8:
        CodeViewDeleteBack(edit);
        return 0;
    case '\t':
        return PassOn(edit, WM_CHAR, wParam, lParam);
    case 24: // Ctrl+X
        return PassOn(edit, WM_CUT, 0, 0);
    case 26: // Ctrl+Z
        CodeViewUndo(edit);
        return 0;
    default:
        if (wParam < 32 || wParam == 127)
            return 0;
        return PassOn(edit, WM_CHAR, wParam, lParam);
    }
}

void CollapseSelection(HWND edit) {
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
    if (start != end)
        CodeViewSetSelection(edit, end, end);
}

// The menu an edit control shows on a right click, its commands sent to the console as the
// Edit menu sends them, so that the input editor rules on each.
void ShowEditMenu(HWND edit, LPARAM where) {
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
    bool selected = start != end;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, CodeViewCanUndo(edit) ? MF_STRING : MF_GRAYED, WM_UNDO, L"&Undo");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, selected ? MF_STRING : MF_GRAYED, WM_CUT, L"Cu&t");
    AppendMenuW(menu, selected ? MF_STRING : MF_GRAYED, WM_COPY, L"&Copy");
    AppendMenuW(menu, IsClipboardFormatAvailable(CF_UNICODETEXT) ? MF_STRING : MF_GRAYED, WM_PASTE,
                L"&Paste");
    AppendMenuW(menu, selected ? MF_STRING : MF_GRAYED, WM_CLEAR, L"&Delete");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, EM_SETSEL, L"Select &All");
    POINT at = {static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == static_cast<LPARAM>(-1)) { // from the keyboard: at the caret
        at = CodeViewPointOfPosition(edit, end);
        ClientToScreen(edit, &at);
    }
    UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, edit, nullptr));
    DestroyMenu(menu);
    if (chosen == EM_SETSEL)
        CodeViewSetSelection(edit, 0, CodeViewTextLength(edit));
    else if (chosen == WM_UNDO)
        CodeViewUndo(edit);
    else if (chosen != 0) {
        SendMessageW(edit, chosen, 0, 0);
        if (chosen != WM_COPY)
            ReReadInput();
    }
}

// A new text (free()) of the console from `from` to its end.
char* ReadTextFrom(HWND edit, int from) {
    std::string tail;
    CodeViewText(edit, from, -1, &tail);
    char* text = static_cast<char*>(CheckedAlloc(tail.size() + 1));
    std::memcpy(text, tail.c_str(), tail.size() + 1);
    return text;
}

void NotifyLineEntered(HWND edit) {
    // Sent, not posted: the line is finished before any key typed after the Enter.
    SendMessageW(edit, MSG_LINE_ENTERED, 0, 0);
}

// Enter at a prompt: wherever the caret stood, the line break goes at the end of the input,
// and the input as it stands becomes CurrentInput for the handler to send or to continue.
void EnterPhraseLine(HWND edit) {
    MoveCaretToEnd();
    ReReadInput();
    AppendToTranscript("\r\n");
    NotifyLineEntered(edit);
}

// Enter while no prompt is shown: the toplevel computes or the program reads standard input,
// so the input goes at once, as typed, and is neither a phrase nor kept in the History.
void EnterProgramLine(HWND edit) {
    MoveCaretToEnd();
    char* text = ReadTextFrom(edit, InputStart(edit));
    char* wire = ProgramInputWireText(text);
    AppendToTranscript("\r\n");
    NoteTextSent();
    FreeLineList(CurrentInput);
    CurrentInput = NewLineList();
    SendToInterpreter(wire);
    std::free(wire);
    std::free(text);
}

// Esc: the input area empties in one change that Undo gives back, and the view shows the
// prompt from the first column again, whatever a long input had scrolled it to.
void ClearInputArea(HWND edit) {
    ForgetRecall();
    CodeViewSetSelection(edit, InputStart(edit), CodeViewTextLength(edit));
    CodeViewReplaceSelection(edit, "", true);
    CodeViewScrollCaretIntoView(edit);
    CodeViewScrollToColumnPixel(edit, 0);
    ReReadInput();
}

// Whether `message` may change the input: a recalled phrase's tint goes at its first edit.
bool MayEdit(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_CHAR:
        return wParam != 3; // Ctrl+C copies
    case WM_KEYDOWN:
        return wParam == VK_DELETE;
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
        return true;
    default:
        return false;
    }
}

// A text put in the input area at the caret, or at the end of the input when the selection
// starts in the prompt or the output.
void InsertAtCaret(HWND edit, const char* text) {
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
    if (start < InputStartFor(edit, start))
        MoveCaretToEnd();
    CodeViewReplaceSelection(edit, text, true);
    CodeViewScrollCaretIntoView(edit);
}

EditMessage EditMessageOf(UINT message) {
    switch (message) {
    case WM_CHAR:
        return EditMessage::Char;
    case WM_KEYDOWN:
        return EditMessage::KeyDown;
    case WM_KEYUP:
        return EditMessage::KeyUp;
    case WM_PASTE:
        return EditMessage::Paste;
    case WM_CUT:
        return EditMessage::Cut;
    default:
        return EditMessage::Clear;
    }
}

LRESULT OnEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT ApplyEdit(EditAction action, HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (action) {
    case EditAction::PassOn:
        if (message == WM_CHAR)
            return PassOnChar(edit, wParam, lParam);
        return PassOn(edit, message, wParam, lParam);
    case EditAction::Consume:
        return 0;
    case EditAction::TypeAtEnd:
        MoveCaretToEnd();
        return PassOnChar(edit, wParam, lParam);
    case EditAction::NewInputLine:
        InsertAtCaret(edit, "\r\n");
        return 0;
    case EditAction::EnterPhraseLine:
        EnterPhraseLine(edit);
        return 0;
    case EditAction::EnterProgramLine:
        EnterProgramLine(edit);
        return 0;
    case EditAction::HomeToInputStart:
        MoveCaretToInputStart();
        return 0;
    case EditAction::SelectToInputStart: {
        int start = 0;
        int end = 0;
        CodeViewSelection(edit, &start, &end);
        // The caret goes to the second bound: the input start.
        CodeViewSetSelection(edit, end, InputStart(edit));
        return 0;
    }
    case EditAction::Paste:
        PasteClipboard();
        return 0;
    case EditAction::RecallOlder:
        RecallOlderPhrase();
        return 0;
    case EditAction::RecallNewer:
        RecallNewerPhrase();
        return 0;
    case EditAction::WordHelp:
        ShowNameHelp(edit);
        return PassOn(edit, message, wParam, lParam);
    case EditAction::Interrupt:
        InterruptInterpreter();
        return 0;
    case EditAction::Complete:
        CompleteAtCaret(edit);
        return 0;
    case EditAction::SearchOlder:
        SearchHistoryOlder();
        return 0;
    case EditAction::SearchType:
        TypeIntoHistorySearch(static_cast<wchar_t>(wParam));
        return 0;
    case EditAction::SearchErase:
        EraseFromHistorySearch();
        return 0;
    case EditAction::SearchKeep:
        KeepHistorySearch();
        return 0;
    case EditAction::SearchRestore:
        RestoreHistorySearch();
        return 0;
    case EditAction::ClearInput:
        ClearInputArea(edit);
        return 0;
    case EditAction::ClipToInput: {
        int start = 0;
        int end = 0;
        CodeViewSelection(edit, &start, &end);
        CodeViewSetSelection(edit, InputStart(edit), end);
        if (message == WM_CHAR)
            return PassOnChar(edit, wParam, lParam);
        return PassOn(edit, message, wParam, lParam);
    }
    case EditAction::SearchEnd:
        // The key then does what it does without a search: decided again, with fresh facts.
        KeepHistorySearch();
        return OnEdit(edit, message, wParam, lParam);
    }
    return PassOn(edit, message, wParam, lParam);
}

LRESULT OnEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    EditMessage kind = EditMessageOf(message);
    int32_t code = static_cast<int32_t>(wParam);
    EditFacts facts = MeasureFacts(edit, kind, code);
    // Known from the order of messages: under Wine the key state of VK_CANCEL is not reliable.
    facts.breakCharPending = BreakCharPending;
    if (kind == EditMessage::Char)
        BreakCharPending = false;
    else if (kind == EditMessage::KeyDown && code == KeyCancel)
        BreakCharPending = true;
    EditAction action = DecideEdit(kind, code, facts);
    return ApplyEdit(action, edit, message, wParam, lParam);
}

} // namespace

void InstallInputEditor(HWND edit) {
    if (!PreviousEditProc)
        PreviousEditProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_WNDPROC));
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InputEditProc));
}

LRESULT CALLBACK InputEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT listResult = 0;
    if (CompletionListTakesMessage(edit, message, wParam, &listResult))
        return listResult;
    if (TypeTipTakesMessage(edit, message, wParam))
        return 0;
    if (MayEdit(message, wParam))
        EndRecallTint();
    switch (message) {
    case WM_CHAR: {
        MakeRoomFor(2); // a line break takes two characters
        LRESULT result = OnEdit(edit, message, wParam, lParam);
        FollowCompletionList(edit);
        return result;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
        return OnEdit(edit, message, wParam, lParam);
    case MSG_LINE_ENTERED:
        OnLineEntered();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(CodeViewFont(edit));
    case WM_LBUTTONDOWN:
        // A press inside the selection places the caret, as in an edit control, instead of
        // dragging the text: a drag would move it past the input editor.
        if (!(wParam & MK_SHIFT))
            CollapseSelection(edit);
        return PassOn(edit, message, wParam, lParam);
    case WM_CONTEXTMENU:
        ShowEditMenu(edit, lParam);
        return 0;
    case WM_LBUTTONDBLCLK: {
        // The click before put the caret on the line clicked; the control's word selection
        // may reach into the line above, so the line is taken first.
        int start = 0;
        int end = 0;
        CodeViewSelection(edit, &start, &end);
        int line = CodeViewLineFromChar(edit, end);
        LRESULT result = PassOn(edit, message, wParam, lParam);
        GoToReportPlace(edit, line);
        return result;
    }
    default: {
        LRESULT answer = 0;
        if (CodeViewAnswerEditMessage(edit, message, wParam, lParam, &answer))
            return answer;
        return PassOn(edit, message, wParam, lParam);
    }
    }
}

void SubmitText(const char* text) {
    if (!text || !*text)
        return;
    HWND edit = GetTranscriptEdit();
    MoveCaretToEnd();
    CodeViewReplaceSelection(edit, text, false);
    SendMessageW(edit, WM_CHAR, '\r', 0);
}

void AppendToTranscript(const char* text) {
    if (!text || !*text)
        return;
    MoveCaretToEnd();
    HWND edit = GetTranscriptEdit();
    CodeViewReplaceSelection(edit, text, false);
    // What the user typed or entered stays in sight, as in an edit control.
    CodeViewScrollCaretIntoView(edit);
}

void MoveCaretToEnd() {
    // The control puts bounds past the text at its end, without counting the text.
    CodeViewSetSelection(GetTranscriptEdit(), INT_MAX, INT_MAX);
}

void MoveCaretToInputStart() {
    HWND edit = GetTranscriptEdit();
    int start = InputStart(edit);
    CodeViewSetSelection(edit, start, start);
}

void InsertInputText(const char* text) {
    HWND edit = GetTranscriptEdit();
    if (edit && text)
        InsertAtCaret(edit, text);
}

void ShowCurrentInput() {
    HWND edit = GetTranscriptEdit();
    char* text = JoinLinesWithCrLf(CurrentInput);
    CodeViewSetSelection(edit, InputStart(edit), CodeViewTextLength(edit));
    // One replacement: a recalled entry of any length shows in one step.
    CodeViewReplaceSelection(edit, text ? text : "", true);
    CodeViewScrollCaretIntoView(edit);
    std::free(text);
}

void ReReadInput() {
    HWND edit = GetTranscriptEdit();
    char* text = ReadTextFrom(edit, InputStart(edit));
    FreeLineList(CurrentInput);
    CurrentInput = SplitInputLines(text);
    std::free(text);
}
