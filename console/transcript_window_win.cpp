// The transcript window and its edit control, the console: the window's class, its creation,
// its procedure and the handle of its edit. What goes into the console and how it is trimmed
// is transcript_win.cpp's.
#include "console/transcript_window.h"

#include "appearance/appearance.h"
#include "console/transcript.h"
#include "ground/app_window.h"
#include "ground/messages.h"
#include "ground/wide_text.h"
#include "interp/interp.h"

#include "res/resource.h"

// Hosts the console's edit control in an MDI child and turns window messages into console work.
// WM_CREATE makes the edit, stores its handle in the window's extra bytes and registers the window
// for output wake-ups; later messages read the handle back from there to size or focus the edit.
// The class must be registered before the window is created, because WM_MDICREATE finds it by
// name.
HWND TranscriptWindow;

namespace {

constexpr const wchar_t* TranscriptClass = L"MdiChildWndClass";
// The handle takes bytes 8 to 11, so cbWndExtra must stay at least 12.
constexpr int TranscriptEditIndex = 8; // window extra bytes holding TranscriptEdit

void CreateTranscriptEdit(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    HWND edit = CreateWindowExW(
        0, L"EDIT", nullptr,
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
            ES_MULTILINE,
        0, 0, client.right - client.left, client.bottom - client.top, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(TranscriptEditId)), AppInstance, nullptr);
    SetWindowLongW(window, TranscriptEditIndex,
                   static_cast<LONG>(reinterpret_cast<LONG_PTR>(edit)));
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(ConsoleFont), 0);
    // A multiline edit starts with a default text limit, which long output would reach; -1 raises
    // it to the largest unsigned value.
    SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
}

// WM_COMMAND carries the control id in the low word and the notification in the high word.
// EN_ERRSPACE means the edit ran out of memory, EN_MAXTEXT that an insertion was cut at the limit.
bool IsTranscriptFull(WPARAM wParam) {
    int code = HIWORD(wParam);
    return LOWORD(wParam) == TranscriptEditId && (code == EN_ERRSPACE || code == EN_MAXTEXT);
}

// The edit draws its text with the colours set on `dc` and fills the rest with the returned brush,
// so BackBrush and BackColour have to match.
LRESULT OnColourEdit(HDC dc) {
    SetTextColor(dc, TextColour);
    SetBkColor(dc, BackColour);
    return reinterpret_cast<LRESULT>(BackBrush);
}

// The transcript is the program's only console: closing it in any way (Ctrl+F4, its close box,
// its system menu) is closing the program, with the same question as Exit.
LRESULT OnTranscriptClose() {
    // Posted, so this handler returns before the frame acts. Returning 0 without DefMDIChildProcW
    // keeps the transcript open if the frame stays.
    PostMessageW(FrameWindow, WM_CLOSE, 0, 0);
    return 0;
}

LRESULT OnEraseBackground(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, BackBrush);
    // Nonzero tells Windows the background is done, so the class brush is not painted over it.
    return 1;
}

} // namespace

bool RegisterTranscriptClass() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = TranscriptWindowProc;
    windowClass.cbWndExtra = 20;
    windowClass.hInstance = AppInstance;
    windowClass.hIcon = LoadIconW(AppInstance, MAKEINTRESOURCEW(IDI_APP));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = TranscriptClass;
    return RegisterClassW(&windowClass) != 0;
}

HWND CreateTranscriptWindow(HWND mdiClient, const char* title, bool show) {
    wchar_t text[150];
    // The count includes the terminator: a title of 200 units keeps its first 149.
    lstrcpynW(text, Widen(title).c_str(), 150);
    MDICREATESTRUCTW create = {};
    create.szClass = TranscriptClass;
    create.szTitle = text;
    create.hOwner = AppInstance;
    create.x = CW_USEDEFAULT;
    create.y = CW_USEDEFAULT;
    create.cx = CW_USEDEFAULT;
    create.cy = CW_USEDEFAULT;
    create.style = 0;
    create.lParam = 0;
    HWND window = reinterpret_cast<HWND>(
        SendMessageW(mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    if (window && show)
        ShowWindow(window, SW_SHOW);
    return window;
}

HWND GetTranscriptEdit() {
    // IsWindow also covers a window already destroyed, since TranscriptWindow is not cleared here.
    if (!TranscriptWindow || !IsWindow(TranscriptWindow))
        return nullptr;
    return reinterpret_cast<HWND>(
        static_cast<LONG_PTR>(GetWindowLongW(TranscriptWindow, TranscriptEditIndex)));
}

// Handlers use `window`, not TranscriptWindow: WM_CREATE and the first WM_SIZE arrive while
// WM_MDICREATE is still running, before the creator has a handle to store. Cases that break go on
// to DefMDIChildProcW, which needs WM_SIZE and WM_SETFOCUS for its own MDI upkeep.
LRESULT CALLBACK TranscriptWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreateTranscriptEdit(window);
        WakeOnOutput(window, MSG_OUTPUT_ARRIVED);
        break;
    case WM_DESTROY:
        // Withdraws the registration made in WM_CREATE while the handle is still valid.
        WakeOnOutput(nullptr, 0);
        break;
    case WM_SIZE:
        MoveWindow(reinterpret_cast<HWND>(
                       static_cast<LONG_PTR>(GetWindowLongW(window, TranscriptEditIndex))),
                   0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        break;
    case WM_SETFOCUS:
        SetFocus(reinterpret_cast<HWND>(
            static_cast<LONG_PTR>(GetWindowLongW(window, TranscriptEditIndex))));
        break;
    case WM_CLOSE:
        return OnTranscriptClose();
    case WM_ERASEBKGND:
        return OnEraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_COMMAND:
        if (IsTranscriptFull(wParam))
            TrimTranscript();
        break;
    case WM_CTLCOLOREDIT:
        return OnColourEdit(reinterpret_cast<HDC>(wParam));
    case MSG_POLL_OUTPUT:
        PumpOutput();
        break;
    case MSG_OUTPUT_ARRIVED:
        OnOutputArrived();
        return 0;
    default:
        break;
    }
    return DefMDIChildProcW(window, message, wParam, lParam);
}
