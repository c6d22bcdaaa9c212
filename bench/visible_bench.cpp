// What a user sees, measured from outside: kestrune.exe runs as a process of its own, visible
// and maximized, fed by its message queue (keys posted to its console as a keyboard's would
// arrive) and read back with messages, as the user's eyes would. Each figure stands beside its
// references measured in the same run: the toplevel over a bare pipe, and this program's
// reference window (`--host`) holding a plain Scintilla set up as the console is
// (CreateConsoleCodeView) or an EDIT with the console's old styles, in a maximized MDI child of
// the console's size:
//
//   visible_bench.exe --typing     200 characters posted one by one, each waited for, at the
//                                  end of 200 KB of output
//   visible_bench.exe --enter      Enter of "1+2;;" at random moments to "- : int = 3" and the
//                                  prompt; in the plain controls the same two changes (the line
//                                  break, then the answer at once: the floor); the bare pipe
//   visible_bench.exe --flood      a 21 MB flood to the prompt after it; the plain controls fed
//                                  by a toplevel of their own; the window's answer meanwhile;
//                                  the lines the console holds after 100,000 short lines
//   visible_bench.exe --long-line  a line of 600 KB: Enter to the line and the prompt after it
//                                  in the control and in view
//   visible_bench.exe --gigabyte   a 1 GB flood: its speed per 100 MB, the program's memory and
//                                  the window's answer meanwhile
//
// Rows are printed as "| figure | Kestrune | references | goal |". Needs KESTRUNE_OCAML as the
// tests do.
#include "bench/bare_toplevel.h"
#include "bench/clock.h"
#include "tests/win/harness.h"

#include "appearance/appearance.h"
#include "ground/code_view.h"

#include <Scintilla.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const char Answer[] = "- : int = 3\r\n# ";
constexpr int AnswerLength = sizeof Answer - 1;
const char UnitAnswer[] = "- : unit = ()\r\n# ";
constexpr int TypedCharacters = 200;
constexpr int TypingKilobytes = 200;
constexpr int Phrases = 30;
constexpr int Repeats = 3;
constexpr int LongLineRepeats = 5;
constexpr int LongLineBytes = 600000;
// The flood: 7 digits, a blank, 26 letters and CR LF, 36 bytes a line; 21.6 MB.
constexpr long FloodLines = 600000;
constexpr long ShortFloodLines = 100000;
constexpr double MB = 1024.0 * 1024.0;
// The EDIT takes a flood slowly: it is timed this long, its rate taken from what it holds.
constexpr double EditFloodSeconds = 30;
// The gigabyte: blocks of 16,384 lines of 64 bytes, each line starting with the block's
// number; 65 bytes a line with the CR the toplevel's text mode adds.
constexpr int GigaBlocks = 1024;
constexpr int BlockLines = 16384;
constexpr double BlockBytes = BlockLines * 65.0;
const char GigaDefinition[] =
    "let flood n = let b = Bytes.of_string (String.concat \"\" (List.init 16384 (fun _ -> "
    "\"0000 abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUV\\n\"))) in "
    "for k = 1 to n do let s = Printf.sprintf \"%04d\" k in "
    "for i = 0 to 16383 do Bytes.blit_string s 0 b (i * 64) 4 done; print_bytes b done;;";

std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

void Row(const std::string& figure, const std::string& console, const std::string& reference,
         const char* goal) {
    std::printf("| %s | %s | %s | %s |\n", figure.c_str(), console.c_str(), reference.c_str(),
                goal);
    std::fflush(stdout);
}

std::string Spread(const std::vector<double>& times) {
    return Format("%.1f / %.1f / %.1f / %.1f", Percentile(times, 0), Percentile(times, 0.5),
                  Percentile(times, 0.9), Percentile(times, 1));
}

// The console's default font as the console makes it on a 96 DPI screen (the benches' screen).
HFONT ConsoleFontAt96Dpi() {
    LOGFONTW font = DefaultConsoleLogFont();
    return CreateFontIndirectW(&font);
}

// Output lines of the flood's kind, `kilobytes` of them, and the prompt.
std::string FillText(int kilobytes) {
    std::string text;
    char line[40];
    for (int i = 1; text.size() < static_cast<size_t>(kilobytes) * 1024; ++i) {
        std::snprintf(line, sizeof line, "%07d abcdefghijklmnopqrstuvwxyz\r\n", i);
        text += line;
    }
    return text + "# ";
}

// ---- the reference window: a frame, an MDI client, one maximized child, one plain control ----

enum class Kind { Console, Scintilla, Edit };

struct HostOptions {
    Kind kind = Kind::Scintilla;
    int fillKilobytes = 0;
    bool toplevel = false; // fed by a toplevel of its own, phrases sent by WM_COPYDATA
};

constexpr UINT OutputMessage = WM_APP + 1;
HostOptions Host;
HWND HostFrame;
HWND HostEdit;
WNDPROC HostEditProc;
BareToplevel HostToplevel;

// Enter makes the line break, then the answer goes in at once: the two changes an answered
// phrase costs, with nothing between them.
LRESULT CALLBACK AnsweringControl(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_CHAR || wParam != '\r' || Host.toplevel)
        return CallWindowProcW(HostEditProc, edit, message, wParam, lParam);
    if (Host.kind == Kind::Edit) {
        LRESULT result = CallWindowProcW(HostEditProc, edit, message, wParam, lParam);
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"- : int = 3\r\n# "));
        return result;
    }
    CodeViewReplaceSelection(edit, "\r\n", false);
    CodeViewReplaceSelection(edit, Answer, false);
    CodeViewScrollCaretIntoView(edit);
    return 0;
}

void SetHostText(const std::string& text) {
    if (Host.kind == Kind::Edit) {
        SetWindowTextA(HostEdit, text.c_str());
        int end = GetWindowTextLengthW(HostEdit);
        SendMessageW(HostEdit, EM_SETSEL, end, end);
        SendMessageW(HostEdit, EM_SCROLLCARET, 0, 0);
    } else {
        SendMessageW(HostEdit, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(HostEdit, SCI_DOCUMENTEND, 0, 0);
    }
}

// Output as a plain console would put it in: at the end, the caret after it, in view.
void AppendOutput(const char* bytes, int length) {
    if (Host.kind == Kind::Edit) {
        std::wstring wide(static_cast<size_t>(length), L'\0');
        int units = MultiByteToWideChar(1252, 0, bytes, length, &wide[0], length);
        wide.resize(static_cast<size_t>(units));
        int end = GetWindowTextLengthW(HostEdit);
        SendMessageW(HostEdit, EM_SETSEL, end, end);
        SendMessageW(HostEdit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
        SendMessageW(HostEdit, EM_SCROLLCARET, 0, 0);
    } else {
        SendMessageW(HostEdit, SCI_APPENDTEXT, static_cast<WPARAM>(length),
                     reinterpret_cast<LPARAM>(bytes));
        SendMessageW(HostEdit, SCI_GOTOPOS, SendMessageW(HostEdit, SCI_GETLENGTH, 0, 0), 0);
    }
}

// Reads the toplevel's output and hands each piece to the window, waiting until it is in:
// the toplevel goes no faster than the control takes its output.
void ReadHostOutput() {
    std::vector<char> chunk(65536);
    DWORD n = 0;
    while (ReadFile(HostToplevel.outRead, chunk.data(), static_cast<DWORD>(chunk.size()), &n,
                    nullptr) &&
           n > 0)
        SendMessageW(HostFrame, OutputMessage, n, reinterpret_cast<LPARAM>(chunk.data()));
}

LRESULT CALLBACK HostChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        RECT area = {0, 0, 100, 100};
        if (Host.kind == Kind::Edit) {
            DWORD style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL |
                          ES_AUTOVSCROLL | ES_MULTILINE;
            HostEdit =
                CreateWindowExW(0, L"EDIT", nullptr, style, 0, 0, 100, 100, window,
                                reinterpret_cast<HMENU>(15432), GetModuleHandleW(nullptr), nullptr);
            SendMessageW(HostEdit, WM_SETFONT, reinterpret_cast<WPARAM>(ConsoleFontAt96Dpi()), 0);
            SendMessageW(HostEdit, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
        } else {
            HostEdit = CreateConsoleCodeView(window, 15432, area);
            CodeViewApplyLook(HostEdit, ConsoleFontAt96Dpi(),
                              CodeViewLook{TextColour, BackColour, nullptr, 0, {}, {}, {}, 0, 0});
        }
        HostEditProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            HostEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnsweringControl)));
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
    } else if (message == OutputMessage) {
        AppendOutput(reinterpret_cast<const char*>(lParam), static_cast<int>(wParam));
        return 0;
    } else if (message == WM_COPYDATA) {
        // A phrase for the host's toplevel: shown in the control as a console echoes it, then
        // sent with its line break.
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::string phrase(static_cast<const char*>(data->lpData), data->cbData);
        std::string echo = phrase + "\r\n";
        AppendOutput(echo.data(), static_cast<int>(echo.size()));
        phrase += "\n";
        DWORD written = 0;
        WriteFile(HostToplevel.inWrite, phrase.data(), static_cast<DWORD>(phrase.size()), &written,
                  nullptr);
        return TRUE;
    } else if (message == WM_DESTROY) {
        PostQuitMessage(0);
    }
    return DefFrameProcW(frame, HostClient, message, wParam, lParam);
}

// `--host scintilla|edit [fill=KB] [toplevel]`
HostOptions ParseHost(int argc, char** argv) {
    HostOptions options;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "edit") == 0)
            options.kind = Kind::Edit;
        else if (std::strncmp(argv[i], "fill=", 5) == 0)
            options.fillKilobytes = std::atoi(argv[i] + 5);
        else if (std::strcmp(argv[i], "toplevel") == 0)
            options.toplevel = true;
    }
    return options;
}

void RegisterHostClasses(HINSTANCE instance) {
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
    RegisterCodeView(instance);
}

int RunHost(const HostOptions& options) {
    Host = options;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterHostClasses(instance);
    // The menu bar and the status bar take the same room as Kestrune's.
    HMENU menu = CreateMenu();
    for (const wchar_t* item : {L"&File", L"&Edit", L"&Workspace", L"&Window", L"&Help"})
        AppendMenuW(menu, MF_STRING, 0, item);
    HostFrame = CreateWindowExW(0, L"BenchFrame", L"Bench reference",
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
    GetClientRect(HostFrame, &client);
    MoveWindow(HostClient, 0, 0, client.right, client.bottom - 22, TRUE);
    if (options.fillKilobytes > 0)
        SetHostText(FillText(options.fillKilobytes));
    std::thread reader;
    if (options.toplevel) {
        if (!StartBare(&HostToplevel, OcamlExe()))
            return 1;
        reader = std::thread(ReadHostOutput);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The reader may be blocked on a window that is gone: the process ends without it.
    if (reader.joinable())
        reader.detach();
    return 0;
}

// ---- driving a window of another process ----

struct Target {
    Child process;
    Kind kind = Kind::Console;
    HWND frame = nullptr;
    HWND edit = nullptr;
};

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Console:
        return "console";
    case Kind::Scintilla:
        return "plain Scintilla";
    case Kind::Edit:
        return "plain EDIT";
    }
    return "";
}

BOOL CALLBACK FindControl(HWND window, LPARAM found) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (GetDlgCtrlID(window) != 15432 ||
        (lstrcmpiA(name, "Scintilla") != 0 && lstrcmpiA(name, "Edit") != 0))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Waits for the target's frame and its control, maximizes it and, when asked, waits until the
// control ends with a prompt.
bool Prepare(Target* target, const char* frameClass, bool waitForPrompt) {
    WaitFor(
        [&] {
            HWND frame = FindWindowA(frameClass, nullptr);
            for (; frame; frame = FindWindowExA(nullptr, frame, frameClass, nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(frame, &pid);
                if (pid == target->process.Id())
                    break;
            }
            target->frame = frame;
            return target->frame != nullptr;
        },
        60000);
    if (!target->frame)
        return false;
    // The frame shows before its child and the control are made.
    if (!WaitFor(
            [&] {
                EnumChildWindows(target->frame, FindControl,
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
    target->kind = Kind::Console;
    if (StartChild(&target->process, KestruneExe()) && Prepare(target, "vastiWndClass", true))
        return true;
    std::fprintf(stderr, "%s did not start and prompt\n", KestruneExe().c_str());
    return false;
}

bool StartHost(Target* target, Kind kind, int fillKilobytes = 0, bool toplevel = false) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string arguments = kind == Kind::Edit ? "--host edit" : "--host scintilla";
    if (fillKilobytes > 0)
        arguments += " fill=" + std::to_string(fillKilobytes);
    if (toplevel)
        arguments += " toplevel";
    target->kind = kind;
    if (StartChild(&target->process, self, arguments) &&
        Prepare(target, "BenchFrame", toplevel || fillKilobytes > 0))
        return true;
    std::fprintf(stderr, "the reference window (%s) did not start: frame %p control %p\n",
                 arguments.c_str(), static_cast<void*>(target->frame),
                 static_cast<void*>(target->edit));
    return false;
}

bool IsScintilla(const Target& target) {
    return target.kind != Kind::Edit;
}

// The control's length: bytes for Scintilla (SCI_GETLENGTH costs nothing, where
// WM_GETTEXTLENGTH counts UTF-16 units over the whole text), units for the EDIT. The benches'
// texts are ASCII, where the two agree.
int TextLengthOf(const Target& target) {
    UINT message = IsScintilla(target) ? SCI_GETLENGTH : WM_GETTEXTLENGTH;
    return static_cast<int>(SendMessageW(target.edit, message, 0, 0));
}

int LineCountOf(const Target& target) {
    return static_cast<int>(SendMessageW(target.edit, EM_GETLINECOUNT, 0, 0));
}

int LineStartOf(const Target& target, int line) {
    return static_cast<int>(SendMessageW(target.edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
}

// The length of line `line`, its break not counted (messages without text, which cross
// processes cheaply).
int LineLengthOf(const Target& target, int line) {
    int start = LineStartOf(target, line);
    if (start < 0)
        return -1;
    if (!IsScintilla(target))
        return static_cast<int>(SendMessageW(target.edit, EM_LINELENGTH, start, 0));
    return static_cast<int>(SendMessageW(target.edit, SCI_GETLINEENDPOSITION, line, 0)) - start;
}

// Spins on the length: a message round trip is a few tens of microseconds, finer than Sleep.
bool AwaitLength(const Target& target, int length, double patienceMilliseconds) {
    double until = Milliseconds() + patienceMilliseconds;
    while (TextLengthOf(target) < length)
        if (Milliseconds() > until)
            return false;
    return true;
}

// A character as the keyboard's key brings it once the message loop has translated the key;
// posting the key too would have the loop's TranslateMessage make a second one.
void PostCharacter(const Target& target, char c) {
    PostMessageW(target.edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

// Enter: key down, which the loop translates into the character, and key up.
void PostEnter(const Target& target) {
    PostMessageW(target.edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(target.edit, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

// Types `phrase` into the console and waits until the console shows it; a reference gets its
// phrase whole from SendPhrase.
bool TypePhrase(const Target& target, const std::string& phrase) {
    if (target.kind != Kind::Console)
        return true;
    int before = TextLengthOf(target);
    for (char c : phrase)
        PostCharacter(target, c);
    return AwaitLength(target, before + static_cast<int>(phrase.size()), 60000);
}

// Sends the phrase: Enter in the console, the phrase itself to a reference's toplevel.
void SendPhrase(const Target& target, const std::string& phrase) {
    if (target.kind == Kind::Console) {
        PostEnter(target);
        return;
    }
    std::string line = phrase;
    COPYDATASTRUCT data = {0, static_cast<DWORD>(line.size()), &line[0]};
    DWORD_PTR result;
    SendMessageTimeoutW(target.frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                        10000, &result);
}

// The prompt "# " on the last line after the answer "- : unit = ()" (lengths 2 and 13: the
// flood's lines are longer, and it holds no such pair).
bool UnitAnswered(const Target& target) {
    int lines = LineCountOf(target);
    return lines >= 2 && LineLengthOf(target, lines - 1) == 2 &&
           LineLengthOf(target, lines - 2) == 13;
}

// Milliseconds of WM_NULL round trips to `window`, every 10 ms from a thread until `stop`, as
// the system and other programs send it.
void SampleAnswers(HWND window, std::atomic<bool>* stop, std::vector<double>* answers) {
    while (!*stop) {
        double start = Milliseconds();
        DWORD_PTR result;
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
        answers->push_back(Milliseconds() - start);
        Sleep(10);
    }
}

struct Sampler {
    std::atomic<bool> stop{false};
    std::thread thread;
    Sampler(HWND window, std::vector<double>* answers)
        : thread(SampleAnswers, window, &stop, answers) {}
    ~Sampler() {
        stop = true;
        thread.join();
    }
};

std::string AnswerSpread(const std::vector<double>& answers) {
    return Format("%.1f / %.1f / %.1f", Percentile(answers, 0.5), Percentile(answers, 0.99),
                  Percentile(answers, 1));
}

// The EDIT's line height: its font's.
int EditLineHeight() {
    static int height = [] {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, ConsoleFontAt96Dpi());
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        DeleteObject(SelectObject(dc, old));
        ReleaseDC(nullptr, dc);
        return metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) : 1;
    }();
    return height;
}

// Whether the prompt at the end stands whole in the control's view (not cut by the bottom
// edge, within its width); *below* gets how far its row reaches past the bottom edge
// (negative: room left).
bool PromptInView(const Target& target, int* below) {
    RECT client;
    GetClientRect(target.edit, &client);
    int end = TextLengthOf(target);
    int x, y, height;
    if (IsScintilla(target)) {
        x = static_cast<int>(SendMessageW(target.edit, SCI_POINTXFROMPOSITION, 0, end));
        y = static_cast<int>(SendMessageW(target.edit, SCI_POINTYFROMPOSITION, 0, end));
        height =
            static_cast<int>(SendMessageW(target.edit, SCI_TEXTHEIGHT, LineCountOf(target) - 1, 0));
    } else {
        LRESULT at = SendMessageW(target.edit, EM_POSFROMCHAR, end - 1, 0);
        x = static_cast<short>(LOWORD(at));
        y = static_cast<short>(HIWORD(at));
        height = EditLineHeight();
    }
    *below = y + height - client.bottom;
    return y >= 0 && *below <= 0 && x >= 0 && x < client.right;
}

// ---- typing ----

// Milliseconds a character for TypedCharacters posted one at a time, each waited for before
// the next.
double TimeTyping(const Target& target) {
    const char line[] = "let typed = [1; 2; 3] (* the quick brown fox *) ";
    SetForegroundWindow(target.frame);
    Sleep(300);
    double start = Milliseconds();
    int length = TextLengthOf(target);
    for (int i = 0; i < TypedCharacters; ++i) {
        PostCharacter(target, line[i % (sizeof line - 1)]);
        if (!AwaitLength(target, ++length, 10000))
            return -1;
    }
    return (Milliseconds() - start) / TypedCharacters;
}

std::string FloodPhrase(long lines, bool longLines) {
    const char* format = longLines ? "%07d abcdefghijklmnopqrstuvwxyz\\n" : "%07d abc\\n";
    return "for i = 1 to " + std::to_string(lines) + " do Printf.printf \"" + format +
           "\" i done;;";
}

// Runs `phrase` in the target to its "- : unit = ()" and prompt.
bool RunUnitPhrase(const Target& target, const std::string& phrase, double patienceSeconds) {
    if (!TypePhrase(target, phrase))
        return false;
    SendPhrase(target, phrase);
    double until = Seconds() + patienceSeconds;
    // The answer's line and the prompt come after the phrase's own line.
    Sleep(20);
    while (!UnitAnswered(target))
        if (Seconds() > until)
            return false;
        else
            Sleep(5);
    return true;
}

int BenchTyping() {
    std::vector<double> console, scintilla, edit;
    // 200 KB of the flood's lines in the console, as output.
    std::string fill = FloodPhrase(TypingKilobytes * 1024 / 36 + 1, true);
    for (int run = 0; run < Repeats; ++run) {
        Target kestrune, plain, old;
        if (!StartKestrune(&kestrune) || !RunUnitPhrase(kestrune, fill, 60) ||
            !StartHost(&plain, Kind::Scintilla, TypingKilobytes) ||
            !StartHost(&old, Kind::Edit, TypingKilobytes))
            return 1;
        std::fprintf(stderr, "console holds %d bytes\n", TextLengthOf(kestrune));
        console.push_back(TimeTyping(kestrune));
        scintilla.push_back(TimeTyping(plain));
        edit.push_back(TimeTyping(old));
    }
    auto list = [](const std::vector<double>& times) {
        return Format("%.2f / %.2f / %.2f", times[0], times[1], times[2]);
    };
    Row("typing at the end of 200 KB, ms a character (runs 1 / 2 / 3; 200 characters each)",
        list(console),
        "plain Scintilla " + list(scintilla) + "; plain EDIT, old styles " + list(edit), "<= 2");
    return 0;
}

// ---- Enter to answer ----

struct EnterTimes {
    std::vector<double> lineBreak; // Enter to its line break in the control
    std::vector<double> answer;    // Enter to the answer and the prompt in the control
    int promptsInView = 0;         // within 300 ms of the answer
    int below = -1000;             // the farthest the prompt's row stood past the bottom edge
};

bool TimeEnter(const Target& target, EnterTimes* times) {
    SetForegroundWindow(target.frame);
    int before = TextLengthOf(target);
    for (char c : std::string("1+2;;"))
        PostCharacter(target, c);
    if (!AwaitLength(target, before + 5, 10000))
        return false;
    double start = Milliseconds();
    PostEnter(target);
    if (!AwaitLength(target, before + 7, 10000))
        return false;
    double lineBreak = Milliseconds();
    if (!AwaitLength(target, before + 7 + AnswerLength, 10000))
        return false;
    double answer = Milliseconds();
    times->lineBreak.push_back(lineBreak - start);
    times->answer.push_back(answer - start);
    // The view follows the answer, in the same change or soon after.
    int below = 0;
    bool inView = false;
    while (!(inView = PromptInView(target, &below)) && Milliseconds() < answer + 300)
        Sleep(5);
    times->promptsInView += inView;
    times->below = std::max(times->below, below);
    std::string text = ConsoleText(target.edit);
    return text.size() >= 7 + AnswerLength &&
           text.compare(text.size() - 7 - AnswerLength, std::string::npos,
                        std::string("1+2;;\r\n") + Answer) == 0;
}

int BenchEnter() {
    Target kestrune, plain, old;
    if (!StartKestrune(&kestrune) || !StartHost(&plain, Kind::Scintilla) ||
        !StartHost(&old, Kind::Edit))
        return 1;
    BareToplevel bare;
    if (!StartBare(&bare, OcamlExe()))
        return 1;
    ReadBareUntil(&bare, "# ");
    std::srand(7);
    EnterTimes console, scintilla, edit;
    std::vector<double> pipe;
    for (int i = 0; i < Phrases; ++i) {
        Sleep(static_cast<DWORD>(std::rand() % 1500));
        if (!TimeEnter(kestrune, &console))
            std::fprintf(stderr, "phrase %d: the console's answer differs\n", i);
        TimeEnter(plain, &scintilla);
        TimeEnter(old, &edit);
        pipe.push_back(TimeBarePhrase(&bare, "1+2;;\n", "# "));
    }
    StopBare(&bare);
    double gap = Percentile(console.answer, 0.5) - Percentile(pipe, 0.5);
    double gap90 = Percentile(console.answer, 0.9) - Percentile(pipe, 0.9);
    Row("Enter to answer, min / median / p90 / worst (ms), 30 phrases", Spread(console.answer),
        "bare pipe " + Spread(pipe) + "; plain Scintilla's floor " + Spread(scintilla.answer) +
            "; plain EDIT's floor " + Spread(edit.answer),
        "median <= bare + 10, p90 <= bare + 20");
    auto view = [](const EnterTimes& times) {
        std::string text = Format("%.0f of 30", times.promptsInView);
        if (times.below > 0)
            text += Format(" (its row up to %.0f px past the bottom edge)", times.below);
        return text;
    };
    Row("  the prompt in view within 300 ms of the answer", view(console),
        "plain Scintilla " + view(scintilla) + "; plain EDIT " + view(edit), "30 of 30");
    Row("  of it, Enter to its line break (ms)", Spread(console.lineBreak),
        "plain Scintilla " + Spread(scintilla.lineBreak) + "; plain EDIT " + Spread(edit.lineBreak),
        "");
    Row("  console minus bare pipe, median / p90 (ms)", Format("%+.1f / %+.1f", gap, gap90),
        Format("plain Scintilla's floor minus bare pipe %+.1f / %+.1f",
               Percentile(scintilla.answer, 0.5) - Percentile(pipe, 0.5),
               Percentile(scintilla.answer, 0.9) - Percentile(pipe, 0.9)),
        "<= +10 / <= +20");
    return 0;
}

// ---- the flood ----

struct FloodRun {
    double seconds = -1;
    int bytes = 0; // what the control held at the end
    bool done = false;
};

// Enter of the flood's phrase to its prompt in the control, at most `patience` seconds;
// `answers` gets the window's answer times meanwhile.
FloodRun TimeFlood(const Target& target, const std::string& phrase, double patience,
                   std::vector<double>* answers) {
    FloodRun run;
    SetForegroundWindow(target.frame);
    if (!TypePhrase(target, phrase))
        return run;
    int before = TextLengthOf(target);
    Sampler sampler(target.frame, answers);
    double start = Seconds();
    SendPhrase(target, phrase);
    double until = start + patience;
    Sleep(20);
    while (!(run.done = UnitAnswered(target)) && Seconds() < until)
        Sleep(20);
    run.seconds = Seconds() - start;
    run.bytes = TextLengthOf(target) - before;
    return run;
}

double TimeBareFlood(const std::string& phrase) {
    BareToplevel bare;
    if (!StartBare(&bare, OcamlExe()))
        return -1;
    ReadBareUntil(&bare, "# ");
    std::string line = phrase + "\n";
    DWORD written = 0;
    double start = Seconds();
    WriteFile(bare.inWrite, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ReadBareUntil(&bare, UnitAnswer);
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
        if (end - at == 11 && text.compare(at + 7, 4, " abc") == 0) {
            long n = std::atol(text.c_str() + at);
            if (last >= 0 && n != last + 1)
                *consecutive = false;
            last = n;
            ++count;
        }
        at = end + 2;
    }
    return count;
}

// Seconds of the floods of one kind of control, each in a fresh window.
bool FloodRuns(Kind kind, int runs, double patience, std::vector<FloodRun>* results,
               std::vector<double>* answers) {
    std::string phrase = FloodPhrase(FloodLines, true);
    for (int run = 0; run < runs; ++run) {
        Target target;
        if (kind == Kind::Console ? !StartKestrune(&target) : !StartHost(&target, kind, 0, true))
            return false;
        results->push_back(TimeFlood(target, phrase, patience, answers));
        std::fprintf(stderr, "%s flood %d: %.2f s, %d bytes, %s\n", KindName(kind), run,
                     results->back().seconds, results->back().bytes,
                     results->back().done ? "done" : "cut short");
    }
    return true;
}

double MedianSeconds(const std::vector<FloodRun>& runs) {
    std::vector<double> seconds;
    for (const FloodRun& run : runs)
        seconds.push_back(run.seconds);
    return Percentile(seconds, 0.5);
}

int BenchFlood() {
    std::vector<double> pipe;
    double megabytes = FloodLines * 36.0 / MB;
    std::string phrase = FloodPhrase(FloodLines, true);
    // The bare pipe's runs first: a toplevel of an ended window may still be writing.
    for (int run = 0; run < Repeats; ++run)
        pipe.push_back(TimeBareFlood(phrase));
    std::vector<FloodRun> console, scintilla, edit;
    std::vector<double> consoleAnswers, scintillaAnswers, editAnswers;
    if (!FloodRuns(Kind::Console, Repeats, 300, &console, &consoleAnswers) ||
        !FloodRuns(Kind::Scintilla, Repeats, 300, &scintilla, &scintillaAnswers) ||
        !FloodRuns(Kind::Edit, 1, EditFloodSeconds, &edit, &editAnswers))
        return 1;
    double p = Percentile(pipe, 0.5), c = MedianSeconds(console), s = MedianSeconds(scintilla);
    double editRate = edit[0].bytes / MB / edit[0].seconds;
    std::string editFigure =
        edit[0].done
            ? Format("plain EDIT %.2f s (%.2f x)", edit[0].seconds, p / edit[0].seconds)
            : Format("plain EDIT %.1f MB in %.0f s, %.2f MB/s (%.3f x)", edit[0].bytes / MB,
                     edit[0].seconds, editRate, editRate / (megabytes / p));
    Row(Format("flood of %.1f MB to its prompt (s, median of 3)", megabytes),
        Format("%.2f s (%.2f x the bare pipe's speed; runs %.2f / %.2f", c, p / c,
               console[0].seconds, console[1].seconds) +
            Format(" / %.2f s)", console[2].seconds),
        Format("bare pipe %.2f s; plain Scintilla fed by its own toplevel %.2f s (%.2f x); ", p, s,
               p / s) +
            editFigure,
        ">= 0.9 x");
    Row("window's answer during the flood, median / p99 / worst (ms)", AnswerSpread(consoleAnswers),
        "plain Scintilla " + AnswerSpread(scintillaAnswers) + "; plain EDIT " +
            AnswerSpread(editAnswers),
        "<= 50 throughout");

    Target kestrune;
    if (!StartKestrune(&kestrune))
        return 1;
    std::vector<double> shortAnswers;
    FloodRun run = TimeFlood(kestrune, FloodPhrase(ShortFloodLines, false), 120, &shortAnswers);
    bool consecutive = false;
    std::string text = ConsoleText(kestrune.edit);
    int whole = WholeShortLines(text, &consecutive);
    Row("after 100,000 short lines: whole lines in the console at the prompt",
        Format("%.0f lines, %.0f KB, in %.2f s", whole, text.size() / 1024.0, run.seconds),
        consecutive ? "in order, none missing" : "a gap in the lines", "100,000");
    Row("  window's answer during it, median / p99 / worst (ms)", AnswerSpread(shortAnswers), "",
        "<= 50");
    return 0;
}

// ---- a long line ----

struct LongLineRun {
    double arrived = -1; // Enter to the line and the prompt in the control (ms)
    double shown = -1;   // to both in view as well
    bool inView = false;
    int xOffset = 0;
    int below = 0; // the prompt's row past the bottom edge when last looked at (px)
};

// The long line's row and the prompt's row in view, the prompt whole (not cut by the bottom
// edge) and within the window's width; *below* gets how far the prompt's row reaches past the
// bottom edge (negative: room left).
bool LongLineInView(const Target& target, int* xOffset, int* below) {
    RECT client;
    GetClientRect(target.edit, &client);
    int longStart = LineStartOf(target, LineCountOf(target) - 3);
    int longY;
    if (IsScintilla(target)) {
        longY = static_cast<int>(SendMessageW(target.edit, SCI_POINTYFROMPOSITION, 0, longStart));
        *xOffset = static_cast<int>(SendMessageW(target.edit, SCI_GETXOFFSET, 0, 0));
    } else {
        longY = static_cast<short>(HIWORD(SendMessageW(target.edit, EM_POSFROMCHAR, longStart, 0)));
        *xOffset = 0;
    }
    bool prompt = PromptInView(target, below);
    return longY >= 0 && longY < client.bottom && prompt;
}

LongLineRun TimeLongLine(const Target& target, std::vector<double>* answers) {
    std::string phrase = "print_endline (String.make " + std::to_string(LongLineBytes) + " 'x');;";
    LongLineRun run;
    SetForegroundWindow(target.frame);
    if (!TypePhrase(target, phrase))
        return run;
    Sampler sampler(target.frame, answers);
    double start = Milliseconds();
    SendPhrase(target, phrase);
    double until = start + 30000;
    Sleep(1);
    while (Milliseconds() < until) {
        bool answered = UnitAnswered(target);
        if (answered && run.arrived < 0 &&
            LineLengthOf(target, LineCountOf(target) - 3) == LongLineBytes)
            run.arrived = Milliseconds() - start;
        if (run.arrived >= 0 && LongLineInView(target, &run.xOffset, &run.below)) {
            run.inView = true;
            run.shown = Milliseconds() - start;
            break;
        }
        Sleep(3);
    }
    return run;
}

std::string LongLineFigures(const std::vector<LongLineRun>& runs, bool scintilla) {
    std::vector<double> shown;
    int inView = 0;
    int below = 0;
    for (const LongLineRun& run : runs) {
        shown.push_back(run.inView ? run.shown : run.arrived);
        inView += run.inView;
        below = std::max(below, run.below);
    }
    std::string figures = Format("%.0f / %.0f ms, in view %.0f of %.0f", Percentile(shown, 0.5),
                                 Percentile(shown, 1), inView, static_cast<double>(runs.size()));
    if (below > 0)
        figures += Format(" (the prompt's row cut %.0f px by the bottom edge)", below);
    if (scintilla)
        figures += Format(" (x offset %.0f px)", runs.back().xOffset);
    return figures;
}

bool LongLineRuns(Kind kind, std::vector<LongLineRun>* runs, std::vector<double>* answers) {
    Target target;
    if (kind == Kind::Console ? !StartKestrune(&target) : !StartHost(&target, kind, 0, true))
        return false;
    for (int i = 0; i < LongLineRepeats; ++i) {
        // Short lines push the line before out of view: each run has one long line in view.
        // (Not blank lines: the console drops those at an answer's start.)
        if (i > 0 && !RunUnitPhrase(target, "for i = 1 to 80 do print_endline \".\" done;;", 60))
            return false;
        runs->push_back(TimeLongLine(target, answers));
        std::fprintf(stderr, "%s long line %d: %.0f ms in, %.0f ms shown, prompt %d px below\n",
                     KindName(kind), i, runs->back().arrived, runs->back().shown,
                     runs->back().below);
    }
    return true;
}

int BenchLongLine() {
    std::vector<double> pipe;
    {
        BareToplevel bare;
        if (!StartBare(&bare, OcamlExe()))
            return 1;
        ReadBareUntil(&bare, "# ");
        std::string phrase =
            "print_endline (String.make " + std::to_string(LongLineBytes) + " 'x');;\n";
        for (int i = 0; i < LongLineRepeats; ++i)
            pipe.push_back(TimeBarePhrase(&bare, phrase.c_str(), UnitAnswer));
        StopBare(&bare);
    }
    std::vector<LongLineRun> console, scintilla, edit;
    std::vector<double> consoleAnswers, scintillaAnswers, editAnswers;
    if (!LongLineRuns(Kind::Console, &console, &consoleAnswers) ||
        !LongLineRuns(Kind::Scintilla, &scintilla, &scintillaAnswers) ||
        !LongLineRuns(Kind::Edit, &edit, &editAnswers))
        return 1;
    std::vector<double> shown;
    for (const LongLineRun& run : console)
        shown.push_back(run.inView ? run.shown : run.arrived);
    Row("a 600 KB line: Enter to it and the prompt in view, median / worst of 5 (ms)",
        LongLineFigures(console, true),
        Format("bare pipe to its prompt %.0f / %.0f ms; ", Percentile(pipe, 0.5),
               Percentile(pipe, 1)) +
            "plain Scintilla " + LongLineFigures(scintilla, true) + "; plain EDIT " +
            LongLineFigures(edit, false),
        "<= bare + 300, in view");
    Row("  console minus bare pipe, median / worst (ms)",
        Format("%+.0f / %+.0f", Percentile(shown, 0.5) - Percentile(pipe, 0.5),
               Percentile(shown, 1) - Percentile(pipe, 1)),
        "", "<= +300");
    Row("  window's answer meanwhile, median / p99 / worst (ms)", AnswerSpread(consoleAnswers),
        "plain Scintilla " + AnswerSpread(scintillaAnswers) + "; plain EDIT " +
            AnswerSpread(editAnswers),
        "");
    return 0;
}

// ---- a gigabyte ----

// The number of the block whose lines the console's last whole lines are, or -1.
int ShownBlock(const Target& target) {
    int lines = LineCountOf(target);
    for (int line = lines - 2; line >= 0 && line >= lines - 4; --line) {
        int start = LineStartOf(target, line);
        int number = 0;
        bool digits = true;
        for (int i = 0; i < 4 && digits; ++i) {
            int c = static_cast<int>(SendMessageW(target.edit, SCI_GETCHARAT, start + i, 0));
            digits = c >= '0' && c <= '9';
            number = number * 10 + (c - '0');
        }
        if (digits && SendMessageW(target.edit, SCI_GETCHARAT, start + 5, 0) == 'a')
            return number;
    }
    return -1;
}

struct Progress {
    double seconds; // since Enter
    int block;      // the block shown, or received over the bare pipe
};

// MB/s over the first and the last 100 MB of the flood, from the blocks seen and their times.
void FirstAndLast(const std::vector<Progress>& seen, double total, double* first, double* last) {
    const int span = static_cast<int>(100 * MB / BlockBytes + 0.5);
    *first = *last = 0;
    for (const Progress& p : seen)
        if (p.block > span) {
            *first = (p.block - 1) * BlockBytes / MB / p.seconds;
            break;
        }
    for (const Progress& p : seen)
        if (p.block > GigaBlocks - span && p.seconds < total) {
            *last = (GigaBlocks - p.block + 1) * BlockBytes / MB / (total - p.seconds);
            break;
        }
}

struct Memory {
    double workingSet = 0, privateBytes = 0; // the highest seen, MB
    double atFirst100 = 0;                   // private bytes once 100 MB had been shown
};

void SampleMemory(HANDLE process, Memory* memory, bool past100) {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters))
        return;
    // Wine counts a process's committed private memory as its page file use.
    double committed = std::max(counters.PrivateUsage, counters.PagefileUsage) / MB;
    memory->workingSet = std::max(memory->workingSet, counters.WorkingSetSize / MB);
    memory->privateBytes = std::max(memory->privateBytes, committed);
    if (past100 && memory->atFirst100 == 0)
        memory->atFirst100 = committed;
}

int BenchGigabyte() {
    double gigaMB = GigaBlocks * BlockBytes / MB;
    std::string phrase = "flood " + std::to_string(GigaBlocks) + ";;";
    // The bare pipe: a mark at each block's end.
    std::vector<Progress> bareSeen;
    double bareTotal = 0;
    {
        BareToplevel bare;
        if (!StartBare(&bare, OcamlExe()))
            return 1;
        ReadBareUntil(&bare, "# ");
        TimeBarePhrase(&bare, (std::string(GigaDefinition) + "\n").c_str(), "# ");
        std::vector<double> marks;
        std::string line = phrase + "\n";
        DWORD written = 0;
        double start = Seconds();
        WriteFile(bare.inWrite, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        ReadBareUntil(&bare, UnitAnswer, static_cast<size_t>(BlockBytes), &marks);
        bareTotal = Seconds() - start;
        // Block k + 1 starts where the k-th mark was taken.
        for (size_t k = 0; k < marks.size(); ++k)
            bareSeen.push_back({marks[k] - start, static_cast<int>(k) + 2});
        StopBare(&bare);
    }
    std::fprintf(stderr, "bare gigabyte: %.1f s\n", bareTotal);

    Target kestrune;
    if (!StartKestrune(&kestrune))
        return 1;
    std::string definition = GigaDefinition;
    if (!TypePhrase(kestrune, definition))
        return 1;
    PostEnter(kestrune);
    if (!WaitForConsoleText(kestrune.edit, "val flood : int -> unit = <fun>\r\n# ", 30000))
        return 1;
    if (!TypePhrase(kestrune, phrase))
        return 1;
    std::vector<double> answers;
    std::vector<Progress> seen;
    Memory memory;
    double start = Seconds(), total = 0;
    {
        Sampler sampler(kestrune.frame, &answers);
        PostEnter(kestrune);
        double nextMemory = 0;
        Sleep(20);
        while (!UnitAnswered(kestrune)) {
            double now = Seconds() - start;
            if (now > 1200)
                break;
            // A line read while the console trims may come out as another number.
            int block = ShownBlock(kestrune);
            if (block > 0 && block <= GigaBlocks && (seen.empty() || block > seen.back().block))
                seen.push_back({now, block});
            if (now >= nextMemory) {
                SampleMemory(kestrune.process.info.hProcess, &memory,
                             !seen.empty() && seen.back().block * BlockBytes > 100 * MB);
                nextMemory = now + 0.1;
            }
            Sleep(20);
        }
        total = Seconds() - start;
    }
    SampleMemory(kestrune.process.info.hProcess, &memory, true);
    double first, last, bareFirst, bareLast;
    FirstAndLast(seen, total, &first, &last);
    FirstAndLast(bareSeen, bareTotal, &bareFirst, &bareLast);
    Row(Format("flood of %.0f MB (1 GB) to its prompt (s)", gigaMB),
        Format("%.1f s, %.1f MB/s (%.2f x the bare pipe's speed)", total, gigaMB / total,
               bareTotal / total),
        Format("bare pipe %.1f s, %.1f MB/s", bareTotal, gigaMB / bareTotal), "");
    Row("  first 100 MB / last 100 MB (MB/s)",
        Format("%.1f / %.1f (last %.2f x the first)", first, last, first > 0 ? last / first : 0),
        Format("bare pipe %.1f / %.1f", bareFirst, bareLast), "last >= 0.95 x first");
    Row("  the program's memory, highest working set / private bytes (MB)",
        Format("%.0f / %.0f (private %.0f after the first 100 MB)", memory.workingSet,
               memory.privateBytes, memory.atFirst100),
        "", "working set < 150");
    Row("  window's answer meanwhile, median / p99 / worst (ms)", AnswerSpread(answers), "",
        "<= 50");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--host")
        return RunHost(ParseHost(argc, argv));
    if (mode == "--typing")
        return BenchTyping();
    if (mode == "--enter")
        return BenchEnter();
    if (mode == "--flood")
        return BenchFlood();
    if (mode == "--long-line")
        return BenchLongLine();
    if (mode == "--gigabyte")
        return BenchGigabyte();
    std::fprintf(stderr, "visible_bench.exe --typing | --enter | --flood | --long-line | "
                         "--gigabyte | --host scintilla|edit [fill=KB] [toplevel]\n");
    return 2;
}
