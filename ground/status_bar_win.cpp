// The status bar: its handle, its creation, its font, and the owner of what it says. The bar
// owns its font, made anew for each DPI the frame is shown at, so that nothing is stretched.
// What it says is decided by the core's rule from the states and the message held here; the
// text is written only when it changes, and a thread timer (dispatched by every message loop of
// the thread, dialogs' included) wakes the bar when the rule says the text will change by itself.
#include "ground/status_bar.h"

#include "ground/dpi.h"
#include "ground/wide_text.h"
#include "res/resource.h"

#include <commctrl.h>

#include <string>

HWND StatusBar;

namespace {

HFONT StatusBarFont; // the bar's; deleted once the bar has the next one

StatusLine Status = NewStatusLine();
// The time part's width at 96 DPI.
constexpr int TimePartWidth = 120;

// What the bar was last given (its text and its time part's), and the timer that refreshes it (0
// when none runs) with the tick it is due at.
std::string Written;
std::string WrittenTime;
UINT_PTR StatusTimer;
DWORD StatusTimerDue;

void CALLBACK StatusTimerProc(HWND, UINT, UINT_PTR, DWORD);

void WriteBar(int part, const std::string& text) {
    if (StatusBar)
        SendMessageW(StatusBar, SB_SETTEXTW, static_cast<WPARAM>(part),
                     reinterpret_cast<LPARAM>(Widen(text.c_str()).c_str()));
}

// Writes the rule's text when it changed, and sets the timer for its next change by itself.
void Refresh() {
    DWORD now = GetTickCount();
    std::string text = StatusTextAt(Status, now);
    if (text != Written) {
        Written = text;
        WriteBar(0, text);
        // Painted now: a flood of output keeps posted messages coming, and a paint waits for
        // none to be left.
        if (StatusBar)
            UpdateWindow(StatusBar);
    }
    if (StatusTimeText(Status) != WrittenTime) {
        WrittenTime = StatusTimeText(Status);
        WriteBar(1, WrittenTime);
    }
    uint32_t in = StatusChangesIn(Status, now);
    if (in == 0) {
        if (StatusTimer)
            KillTimer(nullptr, StatusTimer);
        StatusTimer = 0;
        return;
    }
    // One due sooner stays: its tick refreshes, and sets the timer anew.
    if (StatusTimer && static_cast<int32_t>(StatusTimerDue - (now + in)) <= 0)
        return;
    // A thread timer given its own id again takes the new period.
    StatusTimer = SetTimer(nullptr, StatusTimer, in, StatusTimerProc);
    StatusTimerDue = now + in;
}

void CALLBACK StatusTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    KillTimer(nullptr, StatusTimer);
    StatusTimer = 0;
    Refresh();
}

} // namespace

void SetStatusBarDpi(UINT dpi) {
    LOGFONTW font;
    if (!StatusBar || !StatusFontForDpi(dpi, &font))
        return;
    HFONT made = CreateFontIndirectW(&font);
    if (!made)
        return;
    SendMessageW(StatusBar, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    if (StatusBarFont)
        DeleteObject(StatusBarFont);
    StatusBarFont = made;
}

void SetStatusParts(HWND window, int parts) {
    if (parts < 1 || parts > 2)
        return;
    RECT client;
    GetClientRect(window, &client);
    // The time part on the right, as wide as its text at the window's DPI.
    int time = ScaleToDpi(TimePartWidth, WindowDpi(window));
    int edges[2] = {client.right > time ? client.right - time : 0, client.right};
    if (parts == 1)
        edges[0] = client.right;
    SendMessageW(StatusBar, SB_SETPARTS, static_cast<WPARAM>(parts),
                 reinterpret_cast<LPARAM>(edges));
    WriteBar(0, Written);
    if (parts == 2)
        WriteBar(1, WrittenTime);
}

bool CreateStatusBar(HWND parent, int parts) {
    Written = StatusTextAt(Status, GetTickCount());
    StatusBar = CreateStatusWindowW(WS_CHILD | WS_VISIBLE | WS_BORDER | SBARS_SIZEGRIP,
                                    Widen(Written.c_str()).c_str(), parent, IDC_STATUSBAR);
    if (!StatusBar)
        return false;
    SetStatusBarDpi(WindowDpi(parent));
    SetStatusParts(parent, parts);
    return true;
}

void HoldStatus(StatusState state, const char* text, DWORD delayMilliseconds) {
    ::HoldStatus(&Status, state, text ? text : "", GetTickCount(), delayMilliseconds);
    Refresh();
}

void ReleaseStatus(StatusState state) {
    ::ReleaseStatus(&Status, state);
    Refresh();
}

void NotePhraseRunning() {
    BeginRunning(&Status, GetTickCount());
    Refresh();
}

void NotePhraseDone(bool quietly) {
    EndRunning(&Status, GetTickCount(), quietly);
    Refresh();
}

void PassStatusMessage(const char* text) {
    ::PassStatusMessage(&Status, text ? text : "", GetTickCount());
    Refresh();
}

void ClearStatusMessage() {
    ::ClearStatusMessage(&Status);
    Refresh();
}

void RefreshStatusBar() {
    Refresh();
}
