// What a user sees, measured from outside: kestrune.exe runs as a process of its own, visible
// and maximized, fed by its message queue (keys posted to its console as a keyboard's would
// arrive) and read back with messages, as the user's eyes would. Each figure stands beside its
// reference measured in the same run:
//
//   visible_bench.exe --typing   200 characters posted one by one, each waited for, into the
//                                console; into a plain EDIT with the console's styles and font
//                                in an MDI child of the same size; into the same EDIT wrapping
//   visible_bench.exe --enter    Enter of "1+2;;" at random moments to "- : int = 3" and the
//                                prompt in the console; the same plain EDIT making the same two
//                                changes (the line break, then the answer inserted at once: the
//                                floor); the toplevel over a bare pipe
//   visible_bench.exe --flood    a 21 MB flood to the prompt after it, beside the bare pipe
//                                read in a tight loop; the window's answer time during the
//                                flood; the lines the console shows after 100,000 short lines
//
// The reference window is this program run as `visible_bench.exe --host [wrap]`. Rows are
// printed as "| figure | Kestrune | reference | goal |". Needs KESTRUNE_OCAML as the tests do.
#include "bench/bare_toplevel.h"
#include "bench/clock.h"
#include "tests/win/harness.h"

#include "appearance/appearance.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The console's default font as the console makes it on a 96 DPI screen (the benches' screen).
HFONT ConsoleFontAt96Dpi() {
    LOGFONTW font = DefaultConsoleLogFont();
    return CreateFontIndirectW(&font);
}

const char Answer[] = "- : int = 3\r\n# ";
constexpr int AnswerLength = sizeof Answer - 1;
constexpr int TypedCharacters = 200;
constexpr int Phrases = 30;
constexpr int Repeats = 3;
// The flood: 7 digits, a blank, 26 letters and CR LF, 36 bytes a line; 21.6 MB.
constexpr long FloodLines = 600000;
constexpr long ShortFloodLines = 100000;

std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

void Row(const char* figure, const std::string& console, const std::string& reference,
         const char* goal) {
    std::printf("| %s | %s | %s | %s |\n", figure, console.c_str(), reference.c_str(), goal);
    std::fflush(stdout);
}

// ---- the reference window: a frame, an MDI client, one maximized child, a plain EDIT ----

HWND HostEdit;
WNDPROC HostEditProc;
bool HostWraps;

// Enter makes the control's own line break, then the answer goes in at once: the two changes
// an answered phrase costs, with nothing between them.
LRESULT CALLBACK AnsweringEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CallWindowProcW(HostEditProc, edit, message, wParam, lParam);
    if (message == WM_CHAR && wParam == '\r')
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"- : int = 3\r\n# "));
    return result;
}

LRESULT CALLBACK HostChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
        if (!HostWraps)
            style |= WS_HSCROLL | ES_AUTOHSCROLL;
        HostEdit =
            CreateWindowExW(0, L"EDIT", nullptr, style, 0, 0, 100, 100, window,
                            reinterpret_cast<HMENU>(15432), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(HostEdit, WM_SETFONT, reinterpret_cast<WPARAM>(ConsoleFontAt96Dpi()), 0);
        SendMessageW(HostEdit, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
        HostEditProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(HostEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnsweringEdit)));
    } else if (message == WM_SIZE) {
        MoveWindow(HostEdit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    } else if (message == WM_SETFOCUS) {
        SetFocus(HostEdit);
    }
    return DefMDIChildProcW(window, message, wParam, lParam);
}

HWND HostClient;

LRESULT CALLBACK HostFrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        CLIENTCREATESTRUCT create = {};
        create.idFirstChild = 3010;
        HostClient =
            CreateWindowExW(0, L"mdiclient", nullptr,
                            WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0,
                            0, 0, frame, nullptr, GetModuleHandleW(nullptr), &create);
    } else if (message == WM_DESTROY) {
        PostQuitMessage(0);
    }
    return DefFrameProcW(frame, HostClient, message, wParam, lParam);
}

int RunHost(bool wraps) {
    HostWraps = wraps;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW frameClass = {};
    frameClass.lpfnWndProc = HostFrameProc;
    frameClass.hInstance = instance;
    frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frameClass.lpszClassName = L"BenchFrame";
    RegisterClassW(&frameClass);
    WNDCLASSW childClass = frameClass;
    childClass.lpfnWndProc = HostChildProc;
    childClass.lpszClassName = L"BenchChild";
    RegisterClassW(&childClass);
    // The menu bar and the status bar take the same room as Kestrune's.
    HMENU menu = CreateMenu();
    for (const wchar_t* item : {L"&File", L"&Edit", L"&Workspace", L"&Window", L"&Help"})
        AppendMenuW(menu, MF_STRING, 0, item);
    HWND frame = CreateWindowExW(0, L"BenchFrame", L"Bench reference",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, CW_USEDEFAULT,
                                 0, CW_USEDEFAULT, 0, nullptr, menu, instance, nullptr);
    MDICREATESTRUCTW create = {};
    create.szClass = L"BenchChild";
    create.szTitle = L"Session transcript";
    create.hOwner = instance;
    create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
    HWND child = reinterpret_cast<HWND>(
        SendMessageW(HostClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    SendMessageW(HostClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    RECT client;
    GetClientRect(frame, &client);
    MoveWindow(HostClient, 0, 0, client.right, client.bottom - 22, TRUE);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

// ---- driving a window of another process ----

struct Target {
    Child process;
    HWND frame = nullptr;
    HWND edit = nullptr;
};

BOOL CALLBACK FindEditChild(HWND window, LPARAM found) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, "Edit") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Maximizes the target's frame and waits until its console holds its first prompt (Kestrune)
// or exists (the reference).
bool Prepare(Target* target, const char* frameClass, bool waitForPrompt) {
    WaitFor(
        [&] {
            HWND frame = FindWindowA(frameClass, nullptr);
            DWORD pid = 0;
            GetWindowThreadProcessId(frame, &pid);
            if (pid == target->process.Id())
                target->frame = frame;
            return target->frame != nullptr;
        },
        60000);
    if (!target->frame)
        return false;
    // The frame shows before its child and the edit are made.
    if (!WaitFor(
            [&] {
                EnumChildWindows(target->frame, FindEditChild,
                                 reinterpret_cast<LPARAM>(&target->edit));
                return target->edit != nullptr;
            },
            60000))
        return false;
    ShowWindow(target->frame, SW_MAXIMIZE);
    if (waitForPrompt && !WaitForConsolePrompt(target->edit, 60000))
        return false;
    SetForegroundWindow(target->frame);
    Sleep(500);
    return true;
}

bool StartKestrune(Target* target) {
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    if (StartChild(&target->process, KestruneExe()) && Prepare(target, "vastiWndClass", true))
        return true;
    std::fprintf(stderr, "%s did not start and prompt\n", KestruneExe().c_str());
    return false;
}

bool StartReference(Target* target, bool wraps) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    if (StartChild(&target->process, self, wraps ? "--host wrap" : "--host") &&
        Prepare(target, "BenchFrame", false))
        return true;
    std::fprintf(stderr, "the reference window did not start: frame %p edit %p\n",
                 static_cast<void*>(target->frame), static_cast<void*>(target->edit));
    return false;
}

int TextLengthOf(HWND edit) {
    return static_cast<int>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
}

// Spins on the length: a message round trip is a few tens of microseconds, finer than Sleep.
bool AwaitLength(HWND edit, int length, double patienceMilliseconds) {
    double until = Milliseconds() + patienceMilliseconds;
    while (TextLengthOf(edit) < length)
        if (Milliseconds() > until)
            return false;
    return true;
}

// A character as the keyboard's key brings it once the message loop has translated the key;
// posting the key too would have the loop's TranslateMessage make a second one.
void PostCharacter(HWND edit, char c) {
    PostMessageW(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

// Enter: key down, which the loop translates into the character, and key up.
void PostEnter(HWND edit) {
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(edit, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

// The text after `from`, read whole (a cross-process WM_GETTEXT).
std::string TextFrom(HWND edit, size_t from) {
    std::string text = ConsoleText(edit);
    return from < text.size() ? text.substr(from) : "";
}

// ---- typing ----

// Seconds for TypedCharacters posted one at a time, each waited for before the next.
double TimeTyping(Target* target) {
    const char line[] = "let typed = [1; 2; 3] (* the quick brown fox *) ";
    double start = Seconds();
    int length = TextLengthOf(target->edit);
    for (int i = 0; i < TypedCharacters; ++i) {
        PostCharacter(target->edit, line[i % (sizeof line - 1)]);
        if (!AwaitLength(target->edit, ++length, 10000))
            return -1;
    }
    return Seconds() - start;
}

int BenchTyping() {
    std::vector<double> console, plain, wrapping;
    for (int run = 0; run < Repeats; ++run) {
        Target kestrune, reference, wrapped;
        if (!StartKestrune(&kestrune) || !StartReference(&reference, false) ||
            !StartReference(&wrapped, true))
            return 1;
        SetForegroundWindow(kestrune.frame);
        console.push_back(TimeTyping(&kestrune));
        SetForegroundWindow(reference.frame);
        plain.push_back(TimeTyping(&reference));
        SetForegroundWindow(wrapped.frame);
        wrapping.push_back(TimeTyping(&wrapped));
    }
    double c = Percentile(console, 0.5), p = Percentile(plain, 0.5), w = Percentile(wrapping, 0.5);
    Row("typing 200 characters, each waited for (s, median of 3)",
        Format("%.2f s (%.2f x the plain EDIT)", c, c / p),
        Format("plain EDIT, console's styles %.2f s; wrapping %.2f s", p, w), "<= 1.2 x");
    return 0;
}

// ---- Enter to answer ----

struct EnterTimes {
    std::vector<double> lineBreak; // Enter to its line break in the control
    std::vector<double> answer;    // Enter to the answer and the prompt in the control
};

bool TimeEnter(Target* target, EnterTimes* times) {
    int before = TextLengthOf(target->edit);
    for (char c : std::string("1+2;;"))
        PostCharacter(target->edit, c);
    if (!AwaitLength(target->edit, before + 5, 10000))
        return false;
    double start = Milliseconds();
    PostEnter(target->edit);
    if (!AwaitLength(target->edit, before + 7, 10000))
        return false;
    double lineBreak = Milliseconds();
    if (!AwaitLength(target->edit, before + 7 + AnswerLength, 10000))
        return false;
    double answer = Milliseconds();
    times->lineBreak.push_back(lineBreak - start);
    times->answer.push_back(answer - start);
    return TextFrom(target->edit, static_cast<size_t>(before)) == std::string("1+2;;\r\n") + Answer;
}

std::string Spread(const std::vector<double>& times) {
    return Format("%.1f / %.1f / %.1f / %.1f", Percentile(times, 0), Percentile(times, 0.5),
                  Percentile(times, 0.9), Percentile(times, 1));
}

int BenchEnter() {
    Target kestrune, reference;
    if (!StartKestrune(&kestrune) || !StartReference(&reference, false))
        return 1;
    BareToplevel bare;
    if (!StartBare(&bare, OcamlExe()))
        return 1;
    ReadBareUntil(&bare, "# ");
    std::srand(7);
    EnterTimes console, floor;
    std::vector<double> pipe;
    for (int i = 0; i < Phrases; ++i) {
        Sleep(static_cast<DWORD>(std::rand() % 1500));
        SetForegroundWindow(kestrune.frame);
        if (!TimeEnter(&kestrune, &console))
            std::fprintf(stderr, "phrase %d: the console's answer differs\n", i);
        SetForegroundWindow(reference.frame);
        TimeEnter(&reference, &floor);
        pipe.push_back(TimeBarePhrase(&bare, "1+2;;\n", "# "));
    }
    StopBare(&bare);
    double gap = Percentile(console.answer, 0.5) - Percentile(floor.answer, 0.5);
    double gap90 = Percentile(console.answer, 0.9) - Percentile(floor.answer, 0.9);
    Row("Enter to answer, min / median / p90 / worst (ms)", Spread(console.answer),
        "floor " + Spread(floor.answer) + "; bare pipe " + Spread(pipe),
        "median <= floor + 3, p90 <= floor + 10");
    Row("  of it, Enter to its line break (ms)", Spread(console.lineBreak),
        "floor " + Spread(floor.lineBreak), "");
    Row("  console minus floor, median / p90 (ms)", Format("%+.1f / %+.1f", gap, gap90), "",
        "<= 3 / <= 10");
    return 0;
}

// ---- the flood ----

std::string FloodPhrase(long lines, bool longLines) {
    const char* format = longLines ? "%07d abcdefghijklmnopqrstuvwxyz\\n" : "%07d abc\\n";
    return "for i = 1 to " + std::to_string(lines) + " do Printf.printf \"" + format +
           "\" i done;;";
}

// The length of line `line` (messages without text, which cross processes cheaply).
int LineLengthOf(HWND edit, int line) {
    LRESULT index = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    return index < 0 ? -1 : static_cast<int>(SendMessageW(edit, EM_LINELENGTH, index, 0));
}

// The prompt "# " on the last line after the answer "- : unit = ()" (lengths 2 and 13: the
// flood's lines are longer, and it holds no such pair).
bool FloodDone(HWND edit) {
    int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    return lines >= 2 && LineLengthOf(edit, lines - 1) == 2 && LineLengthOf(edit, lines - 2) == 13;
}

// Milliseconds of WM_NULL round trips to `window`, every 10 ms from a thread until `stop`.
void SampleAnswers(HWND window, std::atomic<bool>* stop, std::vector<double>* answers) {
    while (!*stop) {
        double start = Milliseconds();
        DWORD_PTR result;
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
        answers->push_back(Milliseconds() - start);
        Sleep(10);
    }
}

// Enter of the flood's phrase to its prompt in the console, in seconds; `answers` gets the
// window's answer times meanwhile.
double TimeConsoleFlood(Target* target, long lines, bool longLines, std::vector<double>* answers) {
    std::string phrase = FloodPhrase(lines, longLines);
    int before = TextLengthOf(target->edit);
    for (char c : phrase)
        PostCharacter(target->edit, c);
    if (!AwaitLength(target->edit, before + static_cast<int>(phrase.size()), 30000))
        return -1;
    std::atomic<bool> stop{false};
    std::thread sampler(SampleAnswers, target->frame, &stop, answers);
    double start = Seconds();
    PostEnter(target->edit);
    double until = start + 120;
    while (!FloodDone(target->edit) && Seconds() < until)
        Sleep(1);
    double took = Seconds() - start;
    stop = true;
    sampler.join();
    return took;
}

double TimeBareFlood(long lines, bool longLines) {
    BareToplevel bare;
    if (!StartBare(&bare, OcamlExe()))
        return -1;
    ReadBareUntil(&bare, "# ");
    std::string phrase = FloodPhrase(lines, longLines) + "\n";
    DWORD written = 0;
    double start = Seconds();
    WriteFile(bare.inWrite, phrase.data(), static_cast<DWORD>(phrase.size()), &written, nullptr);
    ReadBareUntil(&bare, "- : unit = ()\r\n# ");
    double took = Seconds() - start;
    StopBare(&bare);
    return took;
}

// Whole flood lines "nnnnnnn abc" the console holds, and whether they run on without a gap.
int WholeShortLines(const std::string& text, bool* consecutive) {
    int count = 0;
    long last = -1;
    *consecutive = true;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            break;
        std::string line = text.substr(at, end - at);
        if (line.size() == 11 && line.compare(7, 4, " abc") == 0) {
            long n = std::atol(line.c_str());
            if (last >= 0 && n != last + 1)
                *consecutive = false;
            last = n;
            ++count;
        }
        at = end + 2;
    }
    return count;
}

int BenchFlood() {
    std::vector<double> console, pipe, answers;
    double megabytes = FloodLines * 36.0 / (1024 * 1024);
    // The bare pipe's runs first: a toplevel of an ended Kestrune may still be writing.
    for (int run = 0; run < Repeats; ++run)
        pipe.push_back(TimeBareFlood(FloodLines, true));
    for (int run = 0; run < Repeats; ++run) {
        Target kestrune;
        if (!StartKestrune(&kestrune))
            return 1;
        console.push_back(TimeConsoleFlood(&kestrune, FloodLines, true, &answers));
        std::fprintf(stderr, "console flood %d: %.2f s\n", run, console.back());
    }
    double c = Percentile(console, 0.5), p = Percentile(pipe, 0.5);
    Row(Format("flood of %.1f MB to its prompt (s, median of 3)", megabytes).c_str(),
        Format("%.2f s (%.2f x the bare pipe's speed)", c, p / c), Format("bare pipe %.2f s", p),
        ">= 0.9 x");
    Row("window's answer during the flood, median / p99 / worst (ms)",
        Format("%.1f / %.1f / %.1f", Percentile(answers, 0.5), Percentile(answers, 0.99),
               Percentile(answers, 1)),
        "", "<= 100 throughout");

    Target kestrune;
    if (!StartKestrune(&kestrune))
        return 1;
    std::vector<double> shortAnswers;
    double s = TimeConsoleFlood(&kestrune, ShortFloodLines, false, &shortAnswers);
    bool consecutive = false;
    std::string text = ConsoleText(kestrune.edit);
    int whole = WholeShortLines(text, &consecutive);
    Row("after 100,000 short lines: whole lines in the console (KB held)",
        Format("%.0f lines, %.0f KB, in %.2f s", whole, text.size() / 1024.0, s),
        consecutive ? "in order, none missing" : "a gap in the lines", ">= 9,001");
    Row("  window's answer during it, median / worst (ms)",
        Format("%.1f / %.1f", Percentile(shortAnswers, 0.5), Percentile(shortAnswers, 1)), "",
        "<= 100");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--host")
        return RunHost(argc > 2 && std::strcmp(argv[2], "wrap") == 0);
    if (mode == "--typing")
        return BenchTyping();
    if (mode == "--enter")
        return BenchEnter();
    if (mode == "--flood")
        return BenchFlood();
    if (mode == "--bare-flood") {
        std::printf("bare flood %.2f s\n", TimeBareFlood(FloodLines, true));
        return 0;
    }
    std::fprintf(stderr, "visible_bench.exe --typing | --enter | --flood | --host [wrap]\n");
    return 2;
}
