// The transcript window and its edit control, the console: the window's class, its creation,
// its procedure and the handle of its edit. What goes into the console and how it is trimmed
// is transcript_win.cpp's.
#include "console/transcript_window.h"

#include "appearance/appearance.h"
#include "console/console_style.h"
#include "console/transcript.h"
#include "ground/app_window.h"
#include "ground/dpi.h"
#include "ground/code_view.h"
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
constexpr int TranscriptEditIndex = 8; // window extra bytes holding TranscriptEdit
constexpr int VerticalBarId = TranscriptEditId + 1;
constexpr int HorizontalBarId = TranscriptEditId + 2;
constexpr UINT_PTR ScrollBarTimer = 1;
// Under Wine a scroll bar's update costs a few milliseconds: the bars follow the view at most
// this often, so a flood's insertions do not pay for them.
constexpr DWORD ScrollBarMilliseconds = 40;

HWND VerticalBar;
HWND HorizontalBar;
// Set once at start-up.
DwellListener DwellHeard;
UpdateListener UpdateHeard;
DWORD ScrollBarsSetAt;
bool ScrollBarTimerSet;
CodeViewScrollState ShownScroll;

HWND EditOf(HWND window) {
    return reinterpret_cast<HWND>(GetWindowLongPtrW(window, TranscriptEditIndex));
}

HWND CreateBar(HWND window, DWORD style, int id) {
    return CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), AppInstance,
                           nullptr);
}

bool CreateTranscriptEdit(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    HWND edit = CreateConsoleCodeView(window, TranscriptEditId, client);
    if (!edit)
        return false;
    SetWindowLongPtrW(window, TranscriptEditIndex, reinterpret_cast<LONG_PTR>(edit));
    VerticalBar = CreateBar(window, SBS_VERT, VerticalBarId);
    HorizontalBar = CreateBar(window, SBS_HORZ, HorizontalBarId);
    ShownScroll = {};
    ApplyConsoleLook(edit);
    return true;
}

// The console fills the window but for the two bars along its right and bottom edges.
void LayOut(HWND window, int width, int height) {
    UINT dpi = WindowDpi(window);
    int barWidth =
        GetSystemMetrics(SM_CXVSCROLL) * static_cast<int>(dpi) / static_cast<int>(ScreenDpi());
    int barHeight =
        GetSystemMetrics(SM_CYHSCROLL) * static_cast<int>(dpi) / static_cast<int>(ScreenDpi());
    int editWidth = width > barWidth ? width - barWidth : 0;
    int editHeight = height > barHeight ? height - barHeight : 0;
    HWND edit = EditOf(window);
    bool caretShown = CodeViewCaretInView(edit);
    MoveWindow(edit, 0, 0, editWidth, editHeight, TRUE);
    // A smaller window shows fewer lines: the caret the user saw stays in view.
    if (caretShown)
        CodeViewShowCaretFromFirstColumn(edit);
    MoveWindow(VerticalBar, editWidth, 0, width - editWidth, editHeight, TRUE);
    MoveWindow(HorizontalBar, 0, editHeight, editWidth, height - editHeight, TRUE);
    ShownScroll = {};
    UpdateScrollBars(window);
}

void SetBar(HWND bar, int max, int page, int position) {
    SCROLLINFO info = {sizeof info,
                       SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                       0,
                       max,
                       static_cast<UINT>(page < 0 ? 0 : page),
                       position,
                       0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
}

// The bar's new position for a scroll request `code` in *position (below 0 or past the end
// for a step beyond either); false for a request that moves nothing.
bool BarTarget(HWND bar, int code, int line, int page, int* position) {
    SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &info);
    switch (code) {
    case SB_LINEUP:
        *position = info.nPos - line;
        return true;
    case SB_LINEDOWN:
        *position = info.nPos + line;
        return true;
    case SB_PAGEUP:
        *position = info.nPos - page;
        return true;
    case SB_PAGEDOWN:
        *position = info.nPos + page;
        return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        *position = info.nTrackPos;
        return true;
    case SB_TOP:
        *position = 0;
        return true;
    case SB_BOTTOM:
        *position = info.nMax;
        return true;
    default:
        return false;
    }
}

void OnVerticalBar(HWND window, int code) {
    HWND edit = EditOf(window);
    CodeViewScrollState state = CodeViewScroll(edit);
    int line = 0;
    if (BarTarget(VerticalBar, code, 1, state.linesInView > 1 ? state.linesInView - 1 : 1, &line))
        CodeViewScrollToLine(edit, line);
    // The console hears of the scroll, as of one by its own bar (a popup under its text goes).
    CodeViewNoteScrolled(edit);
    UpdateScrollBars(window);
}

void OnHorizontalBar(HWND window, int code) {
    HWND edit = EditOf(window);
    CodeViewScrollState state = CodeViewScroll(edit);
    int step = 8 * static_cast<int>(WindowDpi(window)) / 96;
    int x = 0;
    if (BarTarget(HorizontalBar, code, step, state.widthInView, &x)) {
        int most = state.width - state.widthInView;
        CodeViewScrollToColumnPixel(edit, x > most ? (most > 0 ? most : 0) : x);
    }
    UpdateScrollBars(window);
}

void OnScrollBarTimer(HWND window) {
    KillTimer(window, ScrollBarTimer);
    ScrollBarTimerSet = false;
    UpdateScrollBars(window);
}

// The view changed: the bars follow now, or once their pause is over.
void ScrollBarsFollow(HWND window) {
    DWORD since = GetTickCount() - ScrollBarsSetAt;
    if (since >= ScrollBarMilliseconds) {
        UpdateScrollBars(window);
    } else if (!ScrollBarTimerSet) {
        ScrollBarTimerSet = true;
        SetTimer(window, ScrollBarTimer, ScrollBarMilliseconds - since, nullptr);
    }
}

void ConsoleStyleNeeded(HWND edit, int) {
    StyleConsoleInput(edit);
}

void ConsoleUpdated(HWND edit) {
    ShowMatchingBrackets(edit);
    if (UpdateHeard)
        UpdateHeard(edit);
    ScrollBarsFollow(GetParent(edit));
}

void ConsolePainted(HWND edit) {
    ScrollBarsFollow(GetParent(edit));
}

void ConsoleDwell(HWND edit, int position, bool starts) {
    if (DwellHeard)
        DwellHeard(edit, position, starts);
}

const CodeViewListener ConsoleListener = {ConsoleStyleNeeded,
                                          ConsoleUpdated,
                                          ConsolePainted,
                                          ConsoleDwell,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr};

LRESULT OnNotify(const NMHDR* header) {
    if (header->idFrom == static_cast<UINT_PTR>(TranscriptEditId))
        HearCodeView(header, ConsoleListener);
    return 0;
}

// The transcript is the program's only console: closing it in any way (Ctrl+F4, its close box,
// its system menu) is closing the program, with the same question as Exit.
LRESULT OnTranscriptClose() {
    // Posted, so this handler returns before the frame acts. Returning 0 without DefMDIChildProcW
    // keeps the transcript open if the frame stays.
    PostMessageW(FrameWindow, WM_CLOSE, 0, 0);
    return 0;
}

// Only the corner between the two bars shows the window itself.
LRESULT OnEraseBackground(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    RECT bar;
    if (VerticalBar && GetWindowRect(VerticalBar, &bar)) {
        POINT corner = {bar.left, bar.bottom};
        ScreenToClient(window, &corner);
        RECT rest = {corner.x, corner.y, client.right, client.bottom};
        FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
    }
    return 1;
}

} // namespace

void UpdateScrollBars(HWND window) {
    HWND edit = EditOf(window);
    if (!edit || !VerticalBar)
        return;
    ScrollBarsSetAt = GetTickCount();
    CodeViewScrollState now = CodeViewScroll(edit);
    if (now.lines != ShownScroll.lines || now.linesInView != ShownScroll.linesInView ||
        now.firstLine != ShownScroll.firstLine)
        SetBar(VerticalBar, now.lines - 1, now.linesInView, now.firstLine);
    if (now.width != ShownScroll.width || now.widthInView != ShownScroll.widthInView ||
        now.xOffset != ShownScroll.xOffset)
        SetBar(HorizontalBar, now.width - 1, now.widthInView, now.xOffset);
    ShownScroll = now;
}

bool RegisterTranscriptClass() {
    if (!RegisterCodeView(AppInstance))
        return false;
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

void ListenToPointer(DwellListener onDwell, UpdateListener onUpdate) {
    DwellHeard = onDwell;
    UpdateHeard = onUpdate;
}

HWND GetTranscriptEdit() {
    if (!TranscriptWindow || !IsWindow(TranscriptWindow))
        return nullptr;
    return reinterpret_cast<HWND>(GetWindowLongPtrW(TranscriptWindow, TranscriptEditIndex));
}

LRESULT CALLBACK TranscriptWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (!CreateTranscriptEdit(window))
            return -1;
        WakeOnOutput(window, MSG_OUTPUT_ARRIVED);
        break;
    case WM_DESTROY:
        WakeOnOutput(nullptr, 0);
        VerticalBar = nullptr;
        HorizontalBar = nullptr;
        break;
    case WM_SIZE:
        LayOut(window, LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_SETFOCUS:
        SetFocus(EditOf(window));
        break;
    case WM_VSCROLL:
        if (reinterpret_cast<HWND>(lParam) == VerticalBar)
            OnVerticalBar(window, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == HorizontalBar)
            OnHorizontalBar(window, LOWORD(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == ScrollBarTimer)
            OnScrollBarTimer(window);
        else if (wParam == PaintHoldTimer)
            ReleaseHeldPaint();
        return 0;
    case WM_NOTIFY:
        return OnNotify(reinterpret_cast<const NMHDR*>(lParam));
    case WM_CLOSE:
        return OnTranscriptClose();
    case WM_ERASEBKGND:
        return OnEraseBackground(window, reinterpret_cast<HDC>(wParam));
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
