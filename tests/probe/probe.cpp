// Reads Kestrune's console from another process, as a user's eyes would: for scripts that
// drive kestrune.exe from outside (the run command's screenshot, the keyboard tests).
// Text goes both ways as UTF-8: the console's text and the clipboard's are printed as UTF-8,
// and the arguments are read from the wide command line, whatever Wine's code page.
//   probe text                 print the console's text
//   probe wait TEXT [MS]       wait until the console holds TEXT; print the text
//   probe wait-prompt [MS]     wait until the console ends with the prompt "# "
//   probe running NAME...      print the processes running one of the files NAME
//   probe clip TEXT            put TEXT on the clipboard (CF_UNICODETEXT), as another
//                              program's copy would
//   probe where TEXT           print the screen point "X Y" inside the first character of
//                              TEXT's first occurrence in the console (for a mouse to click)
//   probe clipboard            print the clipboard's text (CF_UNICODETEXT)
//   probe editor NAME          print the editor window whose title holds NAME: "active 1" when
//                              it is the active window (else 0), "caret LINE COLUMN" (line from
//                              1, byte column), and a line "error LINE FROM-TO" (or "warning")
//                              for each run of a squiggle; "tip HEIGHT" (pixels) while
//                              its view shows a tip
//   probe window               print the title of the frame's active child window
//   probe selection            print the console's selected text
//   probe shown CLASS [MS]     wait until a window of class CLASS is shown (a popup such as
//                              the completion list)
//   probe view                 print the console's view: its first visible line and its
//                              horizontal scroll in pixels, "LINE X"
//   probe bar                  print the screen rectangle of the console's vertical scroll
//                              bar, "LEFT TOP RIGHT BOTTOM"
//   probe status [PART]        print the text of the status bar's part PART (0 by default)
//   probe focus CAPTION CLASS [MS]
//                              wait until the foreground window has the caption CAPTION and
//                              the keyboard focus is in a window of class CLASS inside it (a
//                              dialog ready for the keys a user types)
//   probe styles TEXT [first]  print the styles of TEXT's last (or first) occurrence in the
//                              console, a line for each run: "STYLE text" (Keyword let)
//   probe marks TEXT [first]   the same for the squiggles: "error text" or "warning text",
//                              a line for each marked run
//   probe tip                  print "shown" when a tip (F1's, the mouse's) is shown
//   probe cell TEXT            print the screen point "X Y" of the top left corner of the
//                              first character of TEXT's last occurrence
// Exit code 0 when found (or put), 1 on time-out or when no Kestrune window (or no such
// process) exists.
#include "tests/win/harness.h"

#include "appearance/style_palette.h"
#include "ground/code_view.h"

#include <Scintilla.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct BarQuery {
    HWND bar;
};

BOOL CALLBACK FindVerticalBar(HWND window, LPARAM parameter) {
    wchar_t name[32];
    GetClassNameW(window, name, 32);
    if (lstrcmpiW(name, L"ScrollBar") == 0 && (GetWindowLongW(window, GWL_STYLE) & SBS_VERT)) {
        reinterpret_cast<BarQuery*>(parameter)->bar = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForConsole(DWORD milliseconds) {
    HWND edit = nullptr;
    WaitFor([&] { return (edit = FindConsoleEdit(0)) != nullptr; }, milliseconds);
    return edit;
}

// A point a few pixels into the character at `index`, in screen coordinates.
bool ScreenPointOf(HWND edit, int index, POINT* point) {
    LRESULT position = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    if (position == -1)
        return false;
    point->x = static_cast<short>(LOWORD(position)) + 3;
    point->y = static_cast<short>(HIWORD(position)) + 5;
    return ClientToScreen(edit, point) != 0;
}

// Whether the foreground window is captioned `caption` and the keyboard focus of its thread
// is a window of class `className` within it.
bool FocusIsIn(const char* caption, const char* className) {
    HWND foreground = GetForegroundWindow();
    if (!foreground || WindowText(foreground) != caption)
        return false;
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info) ||
        !info.hwndFocus || GetAncestor(info.hwndFocus, GA_ROOT) != foreground)
        return false;
    char name[256];
    GetClassNameA(info.hwndFocus, name, sizeof name);
    return _stricmp(name, className) == 0;
}

// Where TEXT stands in the console, as bytes of the control (its text in UTF-8): its last
// occurrence, or its first with `first`; -1 when it is not there.
int BytePositionOf(HWND edit, const std::string& text, bool first, std::string* console) {
    *console = ConsoleText(edit);
    size_t at = first ? console->find(text) : console->rfind(text);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// Prints the runs of [from, from + length): each byte's value by `valueAt`, named by `name`
// (nothing printed for a null name). Blanks and line breaks show no style to the eye: they
// join the run around them and are left off its ends.
template <typename Value, typename Name>
void PrintRuns(const std::string& console, int from, int length, Value valueAt, Name name) {
    auto blank = [&](int i) {
        char c = console[static_cast<size_t>(i)];
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    auto print = [&](int start, int end, int value) {
        while (start < end && blank(start))
            ++start;
        while (end > start && blank(end - 1))
            --end;
        const char* named = name(value);
        if (named && end > start)
            std::printf("%s %s\n", named,
                        console.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))
                            .c_str());
    };
    int runStart = from;
    int runValue = 0;
    bool inRun = false;
    for (int i = from; i < from + length; ++i) {
        if (blank(i))
            continue;
        int value = valueAt(i);
        if (inRun && value == runValue)
            continue;
        if (inRun)
            print(runStart, i, runValue);
        runStart = i;
        runValue = value;
        inRun = true;
    }
    if (inRun)
        print(runStart, from + length, runValue);
}

int PrintStyles(HWND edit, const std::string& text, bool first) {
    std::string console;
    int at = BytePositionOf(edit, text, first, &console);
    if (at < 0)
        return 1;
    PrintRuns(
        console, at, static_cast<int>(text.size()),
        [&](int i) { return static_cast<int>(SendMessageW(edit, SCI_GETSTYLEAT, i, 0)); },
        [](int style) {
            return style < ConsoleStyleCount ? StyleName(static_cast<ConsoleStyle>(style))
                                             : "Other";
        });
    return 0;
}

int PrintMarks(HWND edit, const std::string& text, bool first) {
    std::string console;
    int at = BytePositionOf(edit, text, first, &console);
    if (at < 0)
        return 1;
    PrintRuns(
        console, at, static_cast<int>(text.size()),
        [&](int i) {
            if (SendMessageW(edit, SCI_INDICATORVALUEAT, ErrorMarkIndicator, i))
                return 1;
            return SendMessageW(edit, SCI_INDICATORVALUEAT, WarningMarkIndicator, i) ? 2 : 0;
        },
        [](int mark) -> const char* {
            return mark == 1 ? "error" : mark == 2 ? "warning" : nullptr;
        });
    return 0;
}

// The editor window whose title holds `name`, among the MDI children beside the console.
HWND FindEditorWindow(HWND console, const std::string& name) {
    HWND client = console ? GetParent(GetParent(console)) : nullptr;
    for (HWND child = client ? FindWindowExW(client, nullptr, L"KestruneEditorWindow", nullptr)
                             : nullptr;
         child; child = FindWindowExW(client, child, L"KestruneEditorWindow", nullptr))
        if (WindowText(child).find(name) != std::string::npos)
            return child;
    return nullptr;
}

// An editor window as a user sees it: whether it is the active one, the caret's line (from 1)
// and byte column, and each run of an error's or a warning's squiggle as "kind line from-to".
int PrintEditor(HWND console, const std::string& name) {
    HWND editor = FindEditorWindow(console, name);
    HWND view = editor ? FindWindowExW(editor, nullptr, L"Scintilla", nullptr) : nullptr;
    if (!view)
        return 1;
    HWND active = reinterpret_cast<HWND>(SendMessageW(GetParent(editor), WM_MDIGETACTIVE, 0, 0));
    std::printf("active %d\n", active == editor ? 1 : 0);
    LRESULT caret = SendMessageW(view, SCI_GETCURRENTPOS, 0, 0);
    LRESULT line = SendMessageW(view, SCI_LINEFROMPOSITION, caret, 0);
    std::printf("caret %ld %ld\n", static_cast<long>(line + 1),
                static_cast<long>(caret - SendMessageW(view, SCI_POSITIONFROMLINE, line, 0)));
    DWORD pid = 0;
    GetWindowThreadProcessId(view, &pid);
    HWND tip = SendMessageW(view, SCI_CALLTIPACTIVE, 0, 0) ? FindCallTip(pid) : nullptr;
    RECT box = {};
    if (tip && GetWindowRect(tip, &box))
        std::printf("tip %ld\n", static_cast<long>(box.bottom - box.top));
    LRESULT length = SendMessageW(view, SCI_GETLENGTH, 0, 0);
    for (int indicator : {ErrorMarkIndicator, WarningMarkIndicator}) {
        for (LRESULT at = 0; at < length;) {
            LRESULT end = SendMessageW(view, SCI_INDICATOREND, indicator, at);
            if (end <= at)
                break;
            if (SendMessageW(view, SCI_INDICATORVALUEAT, indicator, at)) {
                LRESULT from = SendMessageW(view, SCI_LINEFROMPOSITION, at, 0);
                LRESULT start = SendMessageW(view, SCI_POSITIONFROMLINE, from, 0);
                std::printf("%s %ld %ld-%ld\n",
                            indicator == ErrorMarkIndicator ? "error" : "warning",
                            static_cast<long>(from + 1), static_cast<long>(at - start),
                            static_cast<long>(end - start));
            }
            at = end;
        }
    }
    return 0;
}

int PrintClipboard() {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return 1;
    std::string text = UnicodeClipboardText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

// The arguments as UTF-8: main's own are in the ANSI code page, which cannot hold every
// character.
std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.push_back(Utf8FromWide(wide[i]));
        LocalFree(wide);
    }
    return arguments;
}

// The title of the frame's active child window (the transcript or an editor window).
int PrintActiveWindow() {
    HWND frame = WaitForWindow(0, "vastiWndClass", nullptr, 0);
    HWND client = frame ? FindWindowExA(frame, nullptr, "MDIClient", nullptr) : nullptr;
    HWND active =
        client ? reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    if (!active)
        return 1;
    std::string title = WindowText(active);
    std::fwrite(title.data(), 1, title.size(), stdout);
    return 0;
}

} // namespace

int main() {
    std::vector<std::string> arguments = Arguments();
    int argc = static_cast<int>(arguments.size());
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    if (argc < 2)
        return 2;
    std::string verb = argv[1];
    if (verb == "running") {
        bool any = false;
        for (int i = 2; i < argc; ++i) {
            for (DWORD id : ProcessesNamed(argv[i])) {
                std::printf("%s %lu\n", argv[i], id);
                any = true;
            }
        }
        return any ? 0 : 1;
    }
    DWORD patience = 60000;
    HWND edit = nullptr;
    bool found = false;
    if (verb == "text") {
        edit = WaitForConsole(0);
        found = edit != nullptr;
    } else if (verb == "wait" && argc >= 3) {
        if (argc >= 4)
            patience = static_cast<DWORD>(std::atol(argv[3]));
        edit = WaitForConsole(patience);
        found = edit && WaitForConsoleText(edit, argv[2], patience);
    } else if (verb == "wait-prompt") {
        if (argc >= 3)
            patience = static_cast<DWORD>(std::atol(argv[2]));
        edit = WaitForConsole(patience);
        found = edit && WaitForConsolePrompt(edit, patience);
    } else if (verb == "shown" && argc >= 3) {
        if (argc >= 4)
            patience = static_cast<DWORD>(std::atol(argv[3]));
        std::wstring windowClass = WideFromUtf8(argv[2]);
        return WaitFor(
                   [&] {
                       HWND window = FindWindowW(windowClass.c_str(), nullptr);
                       return window && IsWindowVisible(window);
                   },
                   patience)
                   ? 0
                   : 1;
    } else if (verb == "focus" && argc >= 4) {
        if (argc >= 5)
            patience = static_cast<DWORD>(std::atol(argv[4]));
        return WaitFor([&] { return FocusIsIn(argv[2], argv[3]); }, patience) ? 0 : 1;
    } else if (verb == "clip" && argc >= 3) {
        return PutUnicodeTextOnClipboard(argv[2]) ? 0 : 1;
    } else if (verb == "where" && argc >= 3) {
        edit = WaitForConsole(patience);
        // Found among the units, whose positions EM_POSFROMCHAR takes.
        size_t at = edit ? WideWindowText(edit).find(WideFromUtf8(argv[2])) : std::string::npos;
        POINT point;
        if (at == std::string::npos || !ScreenPointOf(edit, static_cast<int>(at), &point))
            return 1;
        std::printf("%ld %ld\n", point.x, point.y);
        return 0;
    } else if (verb == "view") {
        edit = WaitForConsole(patience);
        if (!edit)
            return 1;
        std::printf("%ld %ld\n",
                    static_cast<long>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0)),
                    static_cast<long>(SendMessageW(edit, SCI_GETXOFFSET, 0, 0)));
        return 0;
    } else if (verb == "bar") {
        edit = WaitForConsole(patience);
        BarQuery query = {nullptr};
        if (edit)
            EnumChildWindows(GetParent(edit), FindVerticalBar, reinterpret_cast<LPARAM>(&query));
        RECT rect;
        if (!query.bar || !GetWindowRect(query.bar, &rect))
            return 1;
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        return 0;
    } else if (verb == "status") {
        HWND bar = nullptr;
        WaitFor([&] { return (bar = FindStatusBar(0)) != nullptr; }, patience);
        if (!bar)
            return 1;
        std::string text = StatusBarPart(bar, argc >= 3 ? std::atoi(argv[2]) : 0);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    } else if (verb == "styles" && argc >= 3) {
        edit = WaitForConsole(patience);
        return edit ? PrintStyles(edit, argv[2], argc >= 4 && std::strcmp(argv[3], "first") == 0)
                    : 1;
    } else if (verb == "marks" && argc >= 3) {
        edit = WaitForConsole(patience);
        return edit ? PrintMarks(edit, argv[2], argc >= 4 && std::strcmp(argv[3], "first") == 0)
                    : 1;
    } else if (verb == "tip") {
        edit = WaitForConsole(patience);
        bool shown = edit && SendMessageW(edit, SCI_CALLTIPACTIVE, 0, 0);
        std::printf("%s\n", shown ? "shown" : "none");
        return shown ? 0 : 1;
    } else if (verb == "cell" && argc >= 3) {
        edit = WaitForConsole(patience);
        std::string console;
        int at = edit ? BytePositionOf(edit, argv[2], false, &console) : -1;
        if (at < 0)
            return 1;
        POINT point = {static_cast<LONG>(SendMessageW(edit, SCI_POINTXFROMPOSITION, 0, at)),
                       static_cast<LONG>(SendMessageW(edit, SCI_POINTYFROMPOSITION, 0, at))};
        ClientToScreen(edit, &point);
        std::printf("%ld %ld\n", point.x, point.y);
        return 0;
    } else if (verb == "editor" && argc >= 3) {
        edit = WaitForConsole(patience);
        return PrintEditor(edit, argv[2]);
    } else if (verb == "window") {
        return PrintActiveWindow();
    } else if (verb == "clipboard") {
        return PrintClipboard();
    } else if (verb == "selection") {
        edit = WaitForConsole(patience);
        if (!edit)
            return 1;
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        // The selection counts UTF-16 units.
        std::wstring text = WideWindowText(edit);
        if (start <= end && end <= text.size()) {
            std::string selected = Utf8FromWide(text.substr(start, end - start));
            std::fwrite(selected.data(), 1, selected.size(), stdout);
        }
        return 0;
    } else {
        return 2;
    }
    if (edit) {
        std::string text = ConsoleText(edit);
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return found ? 0 : 1;
}
