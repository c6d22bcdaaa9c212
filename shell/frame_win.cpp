// The frame window: its class, its creation and its procedure; the menu bar, the status bar
// along the bottom and the MDI client above it; and the poll timer's procedure, which runs the
// output pump and the shell's steps after each poll.
#include "shell/frame.h"

#include "appearance/appearance.h"
#include "console/console_look.h"
#include "console/poll.h"
#include "console/transcript_window.h"
#include "editor/editor.h"
#include "ground/app_window.h"
#include "ground/dpi.h"
#include "ground/errors.h"
#include "ground/messages.h"
#include "ground/registry.h"
#include "ground/status_bar.h"
#include "assistant/assistant.h"
#include "assistant/doc_index.h"
#include "interp/interp.h"
#include "shell/commands.h"
#include "shell/find.h"
#include "shell/frame_place.h"
#include "shell/given_files.h"
#include "shell/restart.h"
#include "shell/run_file.h"

#include "res/resource.h"
#include "res/version.h"

#include <shellapi.h>

HWND MdiClient;
bool FrameKeepsPlace;

namespace {

constexpr const wchar_t* FrameClass = L"vastiWndClass";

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
    SendMessageW(StatusBar, WM_SIZE, wParam, lParam);
    SetStatusParts(StatusBar, 2); // the text, and the time the last phrase took
    if (wParam == SIZE_MINIMIZED)
        return;
    PlaceMdiClient(frame);
}

LRESULT OnFrameCreate(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    // The console's font was made for the screen before the frame knew its monitor.
    SetConsoleDpi(WindowDpi(frame));
    MdiClient = CreateMdiClient(frame);
    // A file dropped anywhere on the window, the console included, is loaded.
    DragAcceptFiles(frame, TRUE);
    StartPollTimer(PollTimerProc);
    return DefFrameProcW(frame, MdiClient, message, wParam, lParam);
}

// Moved to a monitor of another DPI (or the DPI changed): fonts made for the new one, then the
// rectangle Windows suggests, which keeps the frame the same size to the eye; the layout
// follows the status bar's new height even when the rectangle is the one the frame has.
LRESULT OnDpiChanged(HWND frame, WPARAM wParam, LPARAM lParam) {
    UINT dpi = HIWORD(wParam);
    ScaleConsoleTo(dpi);
    RestyleEditorWindows();
    SetStatusBarDpi(dpi);
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(frame, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(frame, &client);
    LayoutFrame(frame, IsIconic(frame) ? SIZE_MINIMIZED : SIZE_RESTORED,
                MAKELPARAM(client.right, client.bottom));
    return 0;
}

// What GetWindowPlacement and SetWindowPlacement count from: the main screen's work area.
POINT WorkspaceOrigin() {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return {info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
}

// The kept place, inside the work area of the screen nearest to it; false when none is kept.
bool KeptFramePlace(FramePlace* place) {
    char text[RegistryBufferSize];
    if (!ReadRegistryString(HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey, FramePlaceSetting,
                            text) ||
        !ParseFramePlaceSetting(text, place))
        return false;
    RECT kept = {place->normal.left, place->normal.top, place->normal.right, place->normal.bottom};
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromRect(&kept, MONITOR_DEFAULTTONEAREST), &info))
        return false;
    place->normal = FitInside(
        place->normal, {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom});
    return true;
}

// The frame's restored place and whether it is maximized, for the next run. Called as it is
// destroyed, when it is hidden already: its state is read from its styles.
void KeepFramePlace(HWND frame) {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!FrameKeepsPlace || !GetWindowPlacement(frame, &placement))
        return;
    POINT origin = WorkspaceOrigin();
    const RECT& normal = placement.rcNormalPosition;
    bool maximized =
        IsZoomed(frame) || (IsIconic(frame) && (placement.flags & WPF_RESTORETOMAXIMIZED));
    FramePlace place = {{normal.left + origin.x, normal.top + origin.y, normal.right + origin.x,
                         normal.bottom + origin.y},
                        maximized};
    char text[64];
    FormatFramePlaceSetting(place, text, sizeof text);
    WriteRegistryString(text, HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey, FramePlaceSetting);
}

// Each file with unsaved changes is asked about first; Cancel there keeps everything open.
LRESULT OnFrameClose(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!AskToSaveEditors())
        return 0;
    if (!AskYesNo("Quit Kestrune?"))
        return 0;
    return DefFrameProcW(frame, MdiClient, message, wParam, lParam);
}

} // namespace

bool RegisterFrameClass() {
    WNDCLASSW frameClass = {};
    frameClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    frameClass.lpfnWndProc = FrameWndProc;
    frameClass.hInstance = AppInstance;
    frameClass.hIcon = LoadIconW(AppInstance, MAKEINTRESOURCEW(IDI_APP));
    frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frameClass.lpszMenuName = MAKEINTRESOURCEW(IDR_MAINMENU);
    frameClass.lpszClassName = FrameClass;
    return RegisterClassW(&frameClass) != 0;
}

bool CreateFrameStatusBar(HWND frame) {
    if (!CreateStatusBar(frame, 2))
        return false;
    // The frame was laid out before the bar existed; place the MDI client above it now.
    if (!IsIconic(frame))
        PlaceMdiClient(frame);
    return true;
}

HWND CreateMdiClient(HWND frame) {
    CLIENTCREATESTRUCT create = {};
    HMENU menu = GetMenu(frame);
    create.hWindowMenu = GetSubMenu(menu, GetMenuItemCount(menu) - 2);
    create.idFirstChild = IDM_FIRSTCHILD;
    HWND client = CreateWindowExW(
        0, L"mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
        frame, reinterpret_cast<HMENU>(IDC_MDICLIENT), AppInstance, &create);
    ShowWindow(client, SW_SHOW);
    return client;
}

HWND CreateFrameWindow(bool* maximized) {
    FramePlace place = {};
    bool kept = KeptFramePlace(&place);
    *maximized = kept && place.maximized;
    const PlaceRect& r = place.normal;
    return CreateWindowExW(0, FrameClass, KESTRUNE_TITLE_W,
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE,
                           kept ? r.left : CW_USEDEFAULT, kept ? r.top : 0,
                           kept ? r.right - r.left : CW_USEDEFAULT, kept ? r.bottom - r.top : 0,
                           nullptr, nullptr, AppInstance, nullptr);
}

void CALLBACK PollTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    if (TranscriptWindow && IsWindow(TranscriptWindow))
        SendMessageW(TranscriptWindow, MSG_POLL_OUTPUT, 0, 0);
    NoteRunProgress();
    ShowToplevelVersion(FrameWindow);
    LoadGivenFiles();
    SubmitRunSteps();
}

LRESULT CALLBACK FrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnFrameCreate(frame, message, wParam, lParam);
    case WM_DESTROY:
        KeepFramePlace(frame);
        PostQuitMessage(0);
        return DefFrameProcW(frame, MdiClient, message, wParam, lParam);
    case WM_SIZE:
        LayoutFrame(frame, wParam, lParam);
        return 0;
    case WM_CLOSE:
        return OnFrameClose(frame, message, wParam, lParam);
    case WM_COMMAND:
        DispatchCommand(frame, wParam, lParam);
        return 0;
    case WM_INITMENUPOPUP:
        CheckWrapLinesItem(reinterpret_cast<HMENU>(wParam));
        return DefFrameProcW(frame, MdiClient, message, wParam, lParam);
    case WM_DPICHANGED:
        return OnDpiChanged(frame, wParam, lParam);
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_TIMER:
        OnRestartTimer(wParam);
        return 0;
    case MSG_INTERPRETER_EXITED:
        OnInterpreterExited(frame);
        return 0;
    case MSG_OUTPUT_CLOSED:
        OnOutputClosed(wParam);
        return 0;
    case MSG_RUN_STEP_READY:
        SubmitRunSteps();
        return 0;
    case MSG_ASSISTANT_ANSWERED:
        TakeAssistantAnswers();
        return 0;
    case MSG_DOCS_READ:
        TakeDocsRead();
        return 0;
    default:
        // The Find dialog's requests come as a registered message, not a fixed number.
        if (message == FindMessage()) {
            OnFindMessage(lParam);
            return 0;
        }
        if (ShowStartFailure(message, lParam))
            return 0;
        return DefFrameProcW(frame, MdiClient, message, wParam, lParam);
    }
}
