// TranscriptWindow and its edit control, the console. Output from the interpreter lands at
// the caret, one chunk per poll with a single EM_REPLACESEL; the text rules (leading blanks,
// the prompt test, where a trim keeps text) live in output_scan.
#include "console/transcript.h"

#include "appearance/appearance.h"
#include "console/error_mark.h"
#include "console/output_scan.h"
#include "input/input_editor.h"
#include "input/phrase.h"
#include "interp/interp.h"
#include "shell/alloc.h"
#include "shell/messages.h"
#include "shell/shell.h"

#include <cstdlib>
#include <cstring>

int InputAnchorLine;
int OutputEnd;
bool PromptShown;
int NextTranscriptEditId = FirstTranscriptEditId;

namespace {

constexpr int TranscriptEditIndex = 8; // window extra bytes holding TranscriptEdit

void CreateTranscriptEdit(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    int id = NextTranscriptEditId++;
    HWND edit =
        CreateWindowExA(0, "EDIT", nullptr,
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL |
                            ES_AUTOVSCROLL | ES_MULTILINE,
                        0, 0, client.right - client.left, client.bottom - client.top, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), AppInstance, nullptr);
    SetWindowLongA(window, TranscriptEditIndex,
                   static_cast<LONG>(reinterpret_cast<LONG_PTR>(edit)));
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(ConsoleFont), 0);
    SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
    InstallInputEditor(edit);
}

bool IsTranscriptFull(WPARAM wParam) {
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    return id >= FirstTranscriptEditId && id <= LastTranscriptEditId &&
           (code == EN_ERRSPACE || code == EN_MAXTEXT);
}

LRESULT OnColourEdit(HDC dc) {
    SetTextColor(dc, TextColour);
    SetBkColor(dc, BackColour);
    return reinterpret_cast<LRESULT>(BackBrush);
}

LRESULT OnEraseBackground(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, BackBrush);
    return 1;
}

} // namespace

HWND GetTranscriptEdit() {
    if (!TranscriptWindow || !IsWindow(TranscriptWindow))
        return nullptr;
    return reinterpret_cast<HWND>(
        static_cast<LONG_PTR>(GetWindowLongA(TranscriptWindow, TranscriptEditIndex)));
}

void UpdateInputAnchor(HWND edit) {
    InputAnchorLine =
        static_cast<int>(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
}

void PumpOutput() {
    HWND edit = GetTranscriptEdit();
    if (ReadInterpreterOutput() == 0)
        return;
    const char* text = SkipLeadingWhiteSpace(ReadBuffer);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    NoteOutputInserted(edit);
    if (EndsWithPrompt(text)) {
        UpdateInputAnchor(edit);
        PromptShown = true;
    }
    MarkErrorLocation(edit);
}

int TrimTranscript() {
    HWND edit = GetTranscriptEdit();
    int length = static_cast<int>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
    // Not through CheckedAlloc: a transcript too large to copy is left as it is rather than
    // ending the program.
    size_t size = static_cast<size_t>(length) + 10;
    char* text = static_cast<char*>(std::calloc(size, 1));
    if (!text)
        return 0;
    SendMessageA(edit, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text));
    int32_t kept = TrimKeepPosition(text, static_cast<int32_t>(std::strlen(text)));
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text + kept));
    InvalidateRect(edit, nullptr, TRUE);
    std::free(text);
    return 0;
}

void RedrawTranscript() {
    InvalidateRect(GetTranscriptEdit(), nullptr, TRUE);
}

LRESULT CALLBACK TranscriptWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreateTranscriptEdit(window);
        break;
    case WM_SIZE:
        MoveWindow(reinterpret_cast<HWND>(
                       static_cast<LONG_PTR>(GetWindowLongA(window, TranscriptEditIndex))),
                   0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        break;
    case WM_SETFOCUS:
        SetFocus(reinterpret_cast<HWND>(
            static_cast<LONG_PTR>(GetWindowLongA(window, TranscriptEditIndex))));
        break;
    case WM_ERASEBKGND:
        return OnEraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_COMMAND:
        if (IsTranscriptFull(wParam))
            TrimTranscript();
        break;
    case WM_CTLCOLOREDIT:
        return OnColourEdit(reinterpret_cast<HDC>(wParam));
    case MSG_LINE_ENTERED:
        return OnLineEntered(window, message, wParam, lParam);
    case MSG_POLL_OUTPUT:
        PumpOutput();
        break;
    default:
        break;
    }
    return DefMDIChildProcA(window, message, wParam, lParam);
}
