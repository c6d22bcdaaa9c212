// The window's DPI and the system's fonts at a DPI, with the Windows 10 calls found at run
// time so that the program still starts where they are missing.
#include "ground/dpi.h"

namespace {

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using SystemParametersInfoForDpiCall = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

// The function `name` of user32 as a `Call`, or null; looked up once per name by the caller.
// FARPROC stands for any function: the cast goes through void* to say so.
template <typename Call> Call User32Call(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    FARPROC found = user32 ? GetProcAddress(user32, name) : nullptr;
    return reinterpret_cast<Call>(reinterpret_cast<void*>(found));
}

} // namespace

UINT ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : BaseDpi;
}

UINT WindowDpi(HWND window) {
    static auto getDpiForWindow = User32Call<GetDpiForWindowCall>("GetDpiForWindow");
    UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : 0;
    return dpi ? dpi : ScreenDpi();
}

bool StatusFontForDpi(UINT dpi, LOGFONTW* font) {
    static auto forDpi = User32Call<SystemParametersInfoForDpiCall>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        *font = metrics.lfStatusFont;
        return true;
    }
    // Without the call the system's metrics are for the screen's DPI.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return false;
    *font = metrics.lfStatusFont;
    UINT screen = ScreenDpi();
    font->lfHeight = MulDiv(font->lfHeight, static_cast<int>(dpi), static_cast<int>(screen));
    font->lfWidth = MulDiv(font->lfWidth, static_cast<int>(dpi), static_cast<int>(screen));
    return true;
}
