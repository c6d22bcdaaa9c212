// The frame window: menu bar, status bar along the bottom and the MDI client above it, the
// poll timer that drives the output pump (its period set by poll_timing's rule), and the
// creation of the one MDI child.
#include "interp/interp.h"
#include "shell/messages.h"
#include "shell/poll_timing.h"
#include "shell/shell.h"

#include "res/resource.h"

#include <commctrl.h>
#include <shellapi.h>

HWND FrameWindow;
HWND StatusBar;
HWND MdiClient;
HWND TranscriptWindow;
UINT_PTR PollTimer;

namespace {

constexpr const char* FrameClass = "vastiWndClass";

// The rule's state and the period PollTimer runs at; user-interface thread only.
PollTiming PumpTiming = NewPollTiming();
UINT PollTimerPeriod;

void StartPollTimer(UINT period) {
    PollTimer = SetTimer(nullptr, 0, period, PollTimerProc);
    PollTimerPeriod = period;
}

// A thread timer's period cannot be changed in place: it is replaced by a new one.
void ApplyPollPeriod() {
    if (!PollTimer || PumpTiming.period == PollTimerPeriod)
        return;
    KillTimer(nullptr, PollTimer);
    StartPollTimer(PumpTiming.period);
}

// MdiClient fills the client area down to the top of the status bar.
void PlaceMdiClient(HWND frame) {
    RECT client;
    GetClientRect(frame, &client);
    RECT bar;
    GetWindowRect(StatusBar, &bar);
    POINT barTopLeft = {bar.left, bar.top};
    ScreenToClient(frame, &barTopLeft);
    MoveWindow(MdiClient, client.left, client.top, client.right - client.left,
               barTopLeft.y - client.top, TRUE);
}

void LayoutFrame(HWND frame, WPARAM wParam, LPARAM lParam) {
    if (!StatusBar) {
        // The frame's own creation sends WM_SIZE before the status bar exists: the MDI
        // client takes the whole client area until the bar is made.
        RECT client;
        GetClientRect(frame, &client);
        if (wParam != SIZE_MINIMIZED)
            MoveWindow(MdiClient, 0, 0, client.right, client.bottom, TRUE);
        return;
    }
    SendMessageA(StatusBar, WM_SIZE, wParam, lParam);
    SetStatusParts(StatusBar, 1);
    if (wParam == SIZE_MINIMIZED)
        return;
    PlaceMdiClient(frame);
}

LRESULT OnFrameCreate(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    MdiClient = CreateMdiClient(frame);
    // A file dropped anywhere on the window, the console included, is loaded.
    DragAcceptFiles(frame, TRUE);
    StartPollTimer(PumpTiming.period);
    return DefFrameProcA(frame, MdiClient, message, wParam, lParam);
}

LRESULT OnFrameClose(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!AskYesNo("Quit Kestrune?"))
        return 0;
    return DefFrameProcA(frame, MdiClient, message, wParam, lParam);
}

} // namespace

void SetStatusText(const char* text, int part, int type) {
    SendMessageA(StatusBar, SB_SETTEXTA, static_cast<WPARAM>((part | type) & 0xFFFF),
                 reinterpret_cast<LPARAM>(text));
}

void SetStatusParts(HWND window, int parts) {
    if (parts < 1 || parts > 2)
        return;
    RECT client;
    GetClientRect(window, &client);
    // Only the last edge is measured; the first of the start-up's two parts ends halfway.
    int edges[2] = {client.right / 2, 0};
    edges[parts - 1] = client.right;
    SendMessageA(StatusBar, SB_SETPARTS, static_cast<WPARAM>(parts),
                 reinterpret_cast<LPARAM>(edges));
    SetStatusText("Ready", 0, 0);
}

bool CreateStatusBar(const char* text, HWND parent, int parts) {
    StatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | WS_BORDER | SBARS_SIZEGRIP, text,
                                    parent, IDC_STATUSBAR);
    if (!StatusBar)
        return false;
    SetStatusParts(parent, parts);
    // The frame was laid out before the bar existed; place the MDI client above it now.
    if (!IsIconic(parent))
        PlaceMdiClient(parent);
    return true;
}

HWND CreateMdiClient(HWND frame) {
    CLIENTCREATESTRUCT create = {};
    HMENU menu = GetMenu(frame);
    create.hWindowMenu = GetSubMenu(menu, GetMenuItemCount(menu) - 2);
    create.idFirstChild = IDM_FIRSTCHILD;
    HWND client = CreateWindowExA(
        0, "mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
        frame, reinterpret_cast<HMENU>(IDC_MDICLIENT), AppInstance, &create);
    ShowWindow(client, SW_SHOW);
    return client;
}

HWND CreateTranscriptWindow(const char* title, bool show) {
    char text[150];
    lstrcpynA(text, title, sizeof text);
    MDICREATESTRUCTA create = {};
    create.szClass = "MdiChildWndClass";
    create.szTitle = text;
    create.hOwner = AppInstance;
    create.x = CW_USEDEFAULT;
    create.y = CW_USEDEFAULT;
    create.cx = CW_USEDEFAULT;
    create.cy = CW_USEDEFAULT;
    create.style = 0;
    create.lParam = 0;
    HWND window = reinterpret_cast<HWND>(
        SendMessageA(MdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    if (window && show)
        ShowWindow(window, SW_SHOW);
    return window;
}

HWND CreateFrameWindow() {
    return CreateWindowExA(0, FrameClass, "Kestrune 1.8b",
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE,
                           CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr, nullptr, AppInstance,
                           nullptr);
}

void NoteInputSent() {
    NoteSent(&PumpTiming, GetTickCount());
    ApplyPollPeriod();
}

void NotePollResult(int bytes) {
    NotePolled(&PumpTiming, GetTickCount(), bytes);
    ApplyPollPeriod();
}

UINT CurrentPollPeriod() {
    return PollTimerPeriod;
}

void CALLBACK PollTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    if (TranscriptWindow && IsWindow(TranscriptWindow))
        SendMessageA(TranscriptWindow, MSG_POLL_OUTPUT, 0, 0);
    NoteRunProgress();
    LoadGivenFiles();
}

LRESULT CALLBACK FrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnFrameCreate(frame, message, wParam, lParam);
    case WM_DESTROY:
        PostQuitMessage(0);
        return DefFrameProcA(frame, MdiClient, message, wParam, lParam);
    case WM_SIZE:
        LayoutFrame(frame, wParam, lParam);
        return 0;
    case WM_CLOSE:
        return OnFrameClose(frame, message, wParam, lParam);
    case WM_COMMAND:
        DispatchCommand(frame, wParam, lParam);
        return 0;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_TIMER:
        OnRestartTimer(wParam);
        return 0;
    case MSG_INTERPRETER_EXITED:
        OnInterpreterExited(frame);
        return 0;
    default:
        return DefFrameProcA(frame, MdiClient, message, wParam, lParam);
    }
}
