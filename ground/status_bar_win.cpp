// The status bar: its handle, its creation, its font and the writes every part uses. The bar
// owns its font, made anew for each DPI the frame is shown at, so that nothing is stretched.
#include "ground/status_bar.h"

#include "ground/dpi.h"
#include "ground/wide_text.h"
#include "res/resource.h"

#include <commctrl.h>

#include <string>

HWND StatusBar;

namespace {

HFONT StatusBarFont; // the bar's; deleted once the bar has the next one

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

void SetStatusText(const char* text, int part, int type) {
    SendMessageW(StatusBar, SB_SETTEXTW, static_cast<WPARAM>((part | type) & 0xFFFF),
                 reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

void SetStatusParts(HWND window, int parts) {
    if (parts < 1 || parts > 2)
        return;
    RECT client;
    GetClientRect(window, &client);
    // Only the last edge is measured; the first of the start-up's two parts ends halfway.
    int edges[2] = {client.right / 2, 0};
    edges[parts - 1] = client.right;
    // A resize must not write over what the bar says ("Restarting...", "Not found").
    std::wstring text(LOWORD(SendMessageW(StatusBar, SB_GETTEXTLENGTHW, 0, 0)) + 1u, L'\0');
    SendMessageW(StatusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(&text[0]));
    SendMessageW(StatusBar, SB_SETPARTS, static_cast<WPARAM>(parts),
                 reinterpret_cast<LPARAM>(edges));
    SendMessageW(StatusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool CreateStatusBar(const char* text, HWND parent, int parts) {
    StatusBar = CreateStatusWindowW(WS_CHILD | WS_VISIBLE | WS_BORDER | SBARS_SIZEGRIP,
                                    Widen(text).c_str(), parent, IDC_STATUSBAR);
    if (!StatusBar)
        return false;
    SetStatusBarDpi(WindowDpi(parent));
    SetStatusParts(parent, parts);
    return true;
}
