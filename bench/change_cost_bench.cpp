// What one change of the console's control costs under Wine: a visible, maximized Scintilla
// set up as the console is (CreateConsoleCodeView) in an MDI child, with the focus, takes
// one-character insertions at its end, each timed from the insertion until the window has
// painted it (UpdateWindow), beside the same with the parent's two SCROLLBAR children updated
// after it (what the console's window does at most every 40 ms), with Scintilla's own scroll
// bars (which the console leaves off), and the EDIT of the console's old styles. Printed as
// "| variant | call | to painted |".
#include "bench/clock.h"

#include "appearance/appearance.h"
#include "ground/code_view.h"

#include <Scintilla.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The console's default font as the console makes it on a 96 DPI screen (the benches' screen).
HFONT ConsoleFontAt96Dpi() {
    // The height needs no scaling here, since the default font is already given for 96 DPI.
    LOGFONTW font = DefaultConsoleLogFont();
    return CreateFontIndirectW(&font);
}

// An odd number, so the median is a time really measured: the thirteenth of the sorted 25.
constexpr int Changes = 25;

// Sorts its own copy, so the caller's times keep their order. For an even count it takes the upper
// of the two middle values.
double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

HWND Frame;
HWND Client;
HWND Child;
HWND Edit;
HWND Bars[2];

// Client is still null for the messages that arrive while the frame itself is being created.
LRESULT CALLBACK FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProcW(frame, Client, message, wParam, lParam);
}

// The control fills the child but for the bars' room along its right and bottom edges.
void LayOut(int width, int height) {
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    if (!Bars[0])
        bar = 0;
    MoveWindow(Edit, 0, 0, width - bar, height - bar, TRUE);
    if (Bars[0]) {
        MoveWindow(Bars[0], width - bar, 0, bar, height - bar, TRUE);
        MoveWindow(Bars[1], 0, height - bar, width - bar, bar, TRUE);
    }
}

LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE && Edit)
        LayOut(LOWORD(lParam), HIWORD(lParam));
    return DefMDIChildProcW(window, message, wParam, lParam);
}

// Handles what is queued and returns as soon as the queue is empty, without waiting for more.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void MakeWindows() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterCodeView(instance);
    WNDCLASSW frameClass = {};
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = instance;
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frameClass.lpszClassName = L"CostFrame";
    RegisterClassW(&frameClass);
    WNDCLASSW childClass = frameClass;
    childClass.lpfnWndProc = ChildProc;
    childClass.lpszClassName = L"CostChild";
    RegisterClassW(&childClass);
    Frame = CreateWindowExW(0, L"CostFrame", L"Change cost",
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 1000, 800,
                            nullptr, nullptr, instance, nullptr);
    CLIENTCREATESTRUCT create = {};
    create.idFirstChild = 3010;
    Client = CreateWindowExW(0, L"mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0,
                             0, 980, 740, Frame, nullptr, instance, &create);
    ShowWindow(Frame, SW_MAXIMIZE);
}

enum class Control { Console, ConsoleWithBars, ConsoleOwnBars, Edit };

const char* ControlName(Control control) {
    switch (control) {
    case Control::Console:
        return "console's Scintilla";
    case Control::ConsoleWithBars:
        return "console's Scintilla, the parent's SCROLLBARs updated after each change";
    case Control::ConsoleOwnBars:
        return "console's Scintilla with its own scroll bars";
    case Control::Edit:
        return "EDIT, the console's old styles";
    }
    return "";
}

// A fresh maximized child holding `control` with `text`, focused, the caret at the end,
// painted.
void MakeControl(Control control, const std::string& text) {
    if (Child)
        SendMessageW(Client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(Child), 0);
    Edit = Bars[0] = Bars[1] = nullptr;
    MDICREATESTRUCTW create = {};
    create.szClass = L"CostChild";
    create.szTitle = L"Session transcript";
    create.hOwner = GetModuleHandleW(nullptr);
    create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
    Child = reinterpret_cast<HWND>(
        SendMessageW(Client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    SendMessageW(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(Child), 0);
    RECT client;
    GetClientRect(Child, &client);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (control == Control::Edit) {
        Edit = CreateWindowExW(0, L"EDIT", nullptr,
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL |
                                   ES_AUTOVSCROLL | ES_MULTILINE,
                               0, 0, client.right, client.bottom, Child,
                               reinterpret_cast<HMENU>(15432), instance, nullptr);
        SendMessageW(Edit, WM_SETFONT, reinterpret_cast<WPARAM>(ConsoleFontAt96Dpi()), 0);
        SendMessageW(Edit, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
        SetWindowTextA(Edit, text.c_str());
        int end = GetWindowTextLengthW(Edit);
        SendMessageW(Edit, EM_SETSEL, end, end);
        SendMessageW(Edit, EM_SCROLLCARET, 0, 0);
    } else {
        Edit = CreateConsoleCodeView(Child, 15432, client);
        CodeViewApplyLook(Edit, ConsoleFontAt96Dpi(),
                          CodeViewLook{TextColour, BackColour, nullptr, 0, {}, {}, {}, 0, 0});
        if (control == Control::ConsoleOwnBars) {
            SendMessageW(Edit, SCI_SETVSCROLLBAR, 1, 0);
            SendMessageW(Edit, SCI_SETHSCROLLBAR, 1, 0);
        }
        if (control == Control::ConsoleWithBars) {
            for (int i = 0; i < 2; ++i)
                Bars[i] = CreateWindowExW(0, L"SCROLLBAR", nullptr,
                                          WS_CHILD | WS_VISIBLE | (i == 0 ? SBS_VERT : SBS_HORZ), 0,
                                          0, 0, 0, Child, nullptr, instance, nullptr);
            LayOut(client.right, client.bottom);
        }
        SendMessageW(Edit, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(Edit, SCI_DOCUMENTEND, 0, 0);
    }
    SetFocus(Edit);
    UpdateWindow(Frame);
    Pump();
}

// The bars follow the view as the console's window makes them: lines vertically, pixels
// horizontally.
void UpdateBars() {
    CodeViewScrollState state = CodeViewScroll(Edit);
    SCROLLINFO vertical = {sizeof vertical,
                           SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                           0,
                           state.lines - 1,
                           static_cast<UINT>(state.linesInView),
                           state.firstLine,
                           0};
    SetScrollInfo(Bars[0], SB_CTL, &vertical, TRUE);
    SCROLLINFO horizontal = {sizeof horizontal,
                             SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                             0,
                             state.width - 1,
                             static_cast<UINT>(state.widthInView),
                             state.xOffset,
                             0};
    SetScrollInfo(Bars[1], SB_CTL, &horizontal, TRUE);
}

void Change(Control control, const char* text) {
    if (control == Control::Edit) {
        std::wstring wide(text, text + std::strlen(text));
        int end = GetWindowTextLengthW(Edit);
        SendMessageW(Edit, EM_SETSEL, end, end);
        SendMessageW(Edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
        return;
    }
    // As the console's output goes in: at the end, the caret after it, the view following.
    int end = CodeViewTextLength(Edit);
    CodeViewSetSelection(Edit, end, end);
    CodeViewReplaceSelection(Edit, text, false);
    CodeViewShowCaretFromFirstColumn(Edit);
    if (control == Control::ConsoleWithBars)
        UpdateBars();
}

void Measure(Control control, const std::string& text, const char* insertion, const char* what) {
    MakeControl(control, text);
    std::vector<double> call, painted;
    for (int i = 0; i < Changes; ++i) {
        double start = Seconds();
        Change(control, insertion);
        double called = Seconds();
        UpdateWindow(Frame);
        double done = Seconds();
        Pump();
        call.push_back(1000 * (called - start));
        painted.push_back(1000 * (done - start));
    }
    std::printf("| %s, %s, %u KB held | %.2f ms | %.2f ms |\n", ControlName(control), what,
                static_cast<unsigned>(text.size() / 1024), Median(call), Median(painted));
    std::fflush(stdout);
}

} // namespace

int main() {
    MakeWindows();
    std::string small = "        OCaml version 4.13.1\r\n\r\n# ";
    std::string big;
    for (int i = 0; big.size() < 1000000; ++i)
        big += "0012345 abcdefghijklmnopqrstuvwxyz\r\n";
    big += "# ";
    std::printf("| variant | insertion call (median) | to painted (median) |\n");
    std::printf("| --- | --- | --- |\n");
    for (Control control :
         {Control::Console, Control::ConsoleWithBars, Control::ConsoleOwnBars, Control::Edit}) {
        Measure(control, small, "x", "one character");
        Measure(control, big, "x", "one character");
        Measure(control, small, "- : int = 3\r\n# ", "an answer");
    }
    return 0;
}
