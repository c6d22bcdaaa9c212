// What one change of the console's edit control costs under Wine, and what the console can do
// about it without changing the control's styles or its line model: a visible, maximized
// multi-line EDIT in an MDI child, with the focus, takes one-character insertions at its end,
// each timed from the EM_REPLACESEL until the window has painted it (UpdateWindow), beside
// the same with each way around the cost tried. Printed as "| variant | call | to painted |".
#include "bench/clock.h"

#include "appearance/appearance.h"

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

// The windows shared by all the functions below. Frame and Client are made once by MakeWindows;
// Child and Edit are replaced by MakeEdit for each measurement.
HWND Frame;
HWND Client;
HWND Child;
HWND Edit;

// Client is still null for the messages that arrive while the frame itself is being created.
LRESULT CALLBACK FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProcW(frame, Client, message, wParam, lParam);
}

// Keeps the edit filling the child. WM_SIZE still goes on to DefMDIChildProcW, which needs it to
// handle a maximized child.
LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE && Edit)
        MoveWindow(Edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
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
    // Maximized last, when Client is set: DefFrameProcW then resizes the client window to fill the
    // frame, so the size given above doesn't matter.
    ShowWindow(Frame, SW_MAXIMIZE);
}

// A fresh maximized child with an EDIT of `style` holding `text`, focused and painted.
void MakeEdit(DWORD style, const std::wstring& text) {
    // Destroying the old child destroys the edit inside it too.
    if (Child)
        SendMessageW(Client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(Child), 0);
    // Cleared before the new child exists, because its creation and maximizing send WM_SIZE, and
    // ChildProc would otherwise move a window that is gone.
    Edit = nullptr;
    MDICREATESTRUCTW create = {};
    create.szClass = L"CostChild";
    create.szTitle = L"Session transcript";
    create.hOwner = GetModuleHandleW(nullptr);
    create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
    Child = reinterpret_cast<HWND>(
        SendMessageW(Client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    // Maximized before its client area is measured, so that the edit is created at its final size.
    SendMessageW(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(Child), 0);
    RECT client;
    GetClientRect(Child, &client);
    Edit = CreateWindowExW(0, L"EDIT", nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, client.right,
                           client.bottom, Child, reinterpret_cast<HMENU>(15432),
                           GetModuleHandleW(nullptr), nullptr);
    SendMessageW(Edit, WM_SETFONT, reinterpret_cast<WPARAM>(ConsoleFontAt96Dpi()), 0);
    // Lifts the control's default text limit, which the long text of about a million characters
    // far exceeds.
    SendMessageW(Edit, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(Edit, text.c_str());
    SetFocus(Edit);
    int end = GetWindowTextLengthW(Edit);
    // Leaves the caret at the end, where the insertions go. The painting and pumping below finish
    // the set-up work, so that it is not charged to the first change timed.
    SendMessageW(Edit, EM_SETSEL, end, end);
    SendMessageW(Edit, EM_SCROLLCARET, 0, 0);
    UpdateWindow(Frame);
    Pump();
}

// The ways to make one change. SelectSame, SelectOther, ScrollCaret and EmptyInsertion add no
// text: they show what a single kind of message costs by itself.
enum Way {
    Plain,
    RedrawOff,
    CaretHidden,
    NoFocus,
    RedrawOffNoFrame,
    SelectSame,
    SelectOther,
    ScrollCaret,
    SelectInsertSelect,
    Tracked,
    EmptyInsertion
};

const char* WayName(Way way) {
    switch (way) {
    case Plain:
        return "as it is";
    case RedrawOff:
        return "WM_SETREDRAW off around it, then RedrawWindow of all with the frame";
    case RedrawOffNoFrame:
        return "WM_SETREDRAW off around it, then InvalidateRect of the client area";
    case CaretHidden:
        return "HideCaret / ShowCaret around it";
    case NoFocus:
        return "the focus elsewhere (no caret)";
    case SelectSame:
        return "no insertion: EM_SETSEL to where the caret stands";
    case SelectOther:
        return "no insertion: EM_SETSEL to the start and back";
    case ScrollCaret:
        return "no insertion: EM_SCROLLCARET";
    case Tracked:
        return "bars held (thumb tracked at their positions) around it";
    case EmptyInsertion:
        return "no insertion: EM_REPLACESEL of nothing";
    case SelectInsertSelect:
        return "EM_SETSEL, the insertion, EM_SETSEL and EM_SCROLLCARET (the pump's)";
    }
    return "";
}

// Makes one change in three steps: what `way` needs beforehand, the insertion if it has one, then
// the undoing of the first step. Plain sets no selection, because MakeEdit put the caret at the
// end and each insertion leaves it after the new text.
void Change(Way way, const wchar_t* text) {
    if (way == RedrawOff || way == RedrawOffNoFrame)
        SendMessageW(Edit, WM_SETREDRAW, FALSE, 0);
    if (way == CaretHidden)
        HideCaret(Edit);
    // The length, and the first visible line below, are asked for in every way, so their cost is
    // in every row alike.
    int end = GetWindowTextLengthW(Edit);
    if (way == SelectSame || way == SelectInsertSelect) {
        SendMessageW(Edit, EM_SETSEL, end, end);
    } else if (way == SelectOther) {
        SendMessageW(Edit, EM_SETSEL, 0, 0);
        SendMessageW(Edit, EM_SETSEL, end, end);
    } else if (way == ScrollCaret) {
        SendMessageW(Edit, EM_SCROLLCARET, 0, 0);
    }
    int firstLine = static_cast<int>(SendMessageW(Edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (way == Tracked) {
        SendMessageW(Edit, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, firstLine), 0);
        SendMessageW(Edit, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    }
    // The FALSE in both calls keeps the replacement out of the control's undo buffer.
    if (way == EmptyInsertion)
        SendMessageW(Edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    else if (way != SelectSame && way != SelectOther && way != ScrollCaret)
        SendMessageW(Edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    if (way == Tracked) {
        // The insertion may have scrolled the text, so the line is read again; the old number
        // could scroll the view back.
        firstLine = static_cast<int>(SendMessageW(Edit, EM_GETFIRSTVISIBLELINE, 0, 0));
        SendMessageW(Edit, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, firstLine), 0);
        SendMessageW(Edit, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    }
    if (way == SelectInsertSelect) {
        // The text has grown, so the earlier `end` now lies before the insertion.
        end = GetWindowTextLengthW(Edit);
        SendMessageW(Edit, EM_SETSEL, end, end);
        SendMessageW(Edit, EM_SCROLLCARET, 0, 0);
    }
    // HideCaret calls add up, so each needs its own ShowCaret.
    if (way == CaretHidden)
        ShowCaret(Edit);
    // Turning redraw on again doesn't show what changed meanwhile, so the window must be marked
    // for painting. RDW_FRAME adds the scroll bars and border, which the InvalidateRect variant
    // leaves out. Both only mark it: the painting falls in the second span that Measure times.
    if (way == RedrawOff) {
        SendMessageW(Edit, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(Edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    } else if (way == RedrawOffNoFrame) {
        SendMessageW(Edit, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Edit, nullptr, TRUE);
    }
}

// Times `Changes` changes on a fresh edit and prints one table row. The edit is not reset between
// changes, so the text grows by one `insertion` each time, at most.
void Measure(const char* styles, DWORD style, Way way, const std::wstring& text,
             const wchar_t* insertion) {
    MakeEdit(style, text);
    // MakeEdit has just given the edit the focus, so it is taken away only afterwards.
    if (way == NoFocus)
        SetFocus(Child);
    std::vector<double> call, painted;
    for (int i = 0; i < Changes; ++i) {
        double start = Seconds();
        Change(way, insertion);
        double called = Seconds();
        UpdateWindow(Frame);
        double done = Seconds();
        // Pumped after both times are taken, so queued messages are neither counted in this change
        // nor left over for the next.
        Pump();
        call.push_back(1000 * (called - start));
        // Counted from the same start, so this figure includes the call: 2 ms and 5 ms would mean
        // about 3 ms of painting.
        painted.push_back(1000 * (done - start));
    }
    // The size is that of the starting text, in units of 1024 characters rounded down: the small
    // text shows as 0 and the big one as 976.
    std::printf("| %s, %s, %u KB held | %.2f ms | %.2f ms |\n", styles, WayName(way),
                static_cast<unsigned>(text.size() / 1024), Median(call), Median(painted));
    // Shows each row as soon as it is done, even when the output is a file or a pipe.
    std::fflush(stdout);
}

} // namespace

int main() {
    MakeWindows();
    const DWORD console = WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
    // Without ES_AUTOHSCROLL a multi-line edit wraps its lines at the window's width.
    const DWORD wrapping = WS_VSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
    const DWORD noBar = WS_VSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
    std::wstring small = L"        OCaml version 4.13.1\r\n\r\n# ";
    std::wstring big;
    // Each line has 36 characters, so the loop stops after 27778 of them, at 1000008.
    for (int i = 0; big.size() < 1000000; ++i)
        big += L"0012345 abcdefghijklmnopqrstuvwxyz\r\n";
    big += L"# ";
    std::printf("| variant | EM_REPLACESEL call (median) | to painted (median) |\n");
    std::printf("| --- | --- | --- |\n");
    // This loop and the next run all the ways with the same styles, text and insertion, so those
    // rows differ only in the way.
    for (Way way : {Plain, RedrawOff, RedrawOffNoFrame, CaretHidden, NoFocus})
        Measure("console's styles", console, way, small, L"x");
    for (Way way :
         {SelectSame, SelectOther, ScrollCaret, SelectInsertSelect, Tracked, EmptyInsertion})
        Measure("console's styles", console, way, small, L"x");
    // These rows keep to Plain and the small text and vary the styles, to be read against the
    // first row.
    Measure("wrapping", wrapping, Plain, small, L"x");
    Measure("no scroll bars, ES_AUTOHSCROLL", ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE, Plain,
            small, L"x");
    Measure("horizontal bar only", WS_HSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE,
            Plain, small, L"x");
    Measure("no horizontal bar, ES_AUTOHSCROLL", noBar, Plain, small, L"x");
    Measure("console's styles", console, Plain, big, L"x");
    Measure("console's styles", console, RedrawOff, big, L"x");
    // An insertion with a line break in it, so each change also adds a line to the text.
    Measure("console's styles, an answer", console, Plain, small, L"- : int = 3\r\n# ");
    Measure("console's styles, an answer", console, RedrawOff, small, L"- : int = 3\r\n# ");
    return 0;
}
