// Figures for the console's speed, printed as rows of one table rather than asserted. Each
// phase runs in a process of its own (the program's state is process-wide):
//
//   session_bench.exe --enter   Enter to answer of "1+2;;" at random moments, console and
//                               bare pipe (median, p90, worst)
//   session_bench.exe --flood   a 50 MB flood from the real toplevel: throughput per 5 MB,
//                               console and bare pipe; the window's answer time during it;
//                               peak memory; every byte in the saved session
//   session_bench.exe --save    the time to save a 10 MB session
//   session_bench.exe --find    Find over a full console (not found, and found at the end
//                               from the start), beside a plain search of the same text; then
//                               the trim of a full console
//   session_bench.exe --idle    the program's CPU over 20 s idle, and the Wine server's when
//                               KESTRUNE_WINESERVER_PID names it
//
// Needs KESTRUNE_OCAML and KESTRUNE_STANDIN, as the Windows tests do. Rows are printed as
// "| figure | Kestrune | bare pipe | goal |".
#include "bench/bare_toplevel.h"
#include "bench/clock.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "console/kept_text.h"
#include "console/output_scan.h"
#include "console/transcript.h"
#include "console/transcript_commands.h"
#include "interp/interp.h"
#include "finding/library_dir.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "ground/text_search.h"
#include "shell/find.h"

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

constexpr int Phrases = 60;
const char Answer[] = "- : int = 3\r\n# ";
constexpr double FloodMegabytes = 50;
constexpr double StepMegabytes = 5;
constexpr double MB = 1024.0 * 1024.0;
// The flood's lines: 7 digits, a blank, 26 letters and the line break the toplevel's text
// mode writes as CR LF: 36 bytes.
constexpr long FloodLines = static_cast<long>(FloodMegabytes * MB / 36) + 1;

void Row(const char* figure, const std::string& console, const std::string& bare,
         const char* goal) {
    std::printf("| %s | %s | %s | %s |\n", figure, console.c_str(), bare.c_str(), goal);
    std::fflush(stdout);
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The program's own loop shape: wait for messages, dispatch them all.
void DispatchFor(DWORD milliseconds) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void PauseDispatching(double milliseconds) {
    double end = Milliseconds() + milliseconds;
    while (Milliseconds() < end)
        DispatchFor(5);
}

int BenchEnter() {
    std::string exe = OcamlExe();
    std::srand(11);
    std::vector<double> bare;
    BareToplevel toplevel;
    if (!StartBare(&toplevel, exe))
        return 1;
    ReadBareUntil(&toplevel, "# ");
    for (int i = 0; i < Phrases; ++i) {
        Sleep(static_cast<DWORD>(std::rand() % 1500));
        bare.push_back(TimeBarePhrase(&toplevel, "1+2;;\n", Answer));
    }
    StopBare(&toplevel);

    std::vector<double> console;
    if (!StartProgram(exe) || !WaitForPrompt())
        return 1;
    HWND edit = Console();
    for (int i = 0; i < Phrases; ++i) {
        // A random moment: the poll may have slowed down or not.
        PauseDispatching(std::rand() % 1500);
        for (char c : std::string("1+2;;"))
            SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
        size_t before = ConsoleTextNow().size();
        double start = Milliseconds();
        SendMessageA(edit, WM_CHAR, '\r', 1);
        while (ConsoleTextNow().find(Answer, before) == std::string::npos)
            DispatchFor(1);
        console.push_back(Milliseconds() - start);
    }
    StopProgram();
    Row("Enter to answer, median / p90 / worst (ms)",
        Format("%.1f / %.1f / %.1f", Percentile(console, 0.5), Percentile(console, 0.9),
               Percentile(console, 1)),
        Format("%.1f / %.1f / %.1f", Percentile(bare, 0.5), Percentile(bare, 0.9),
               Percentile(bare, 1)),
        "median <= 15, worst <= 40");
    return 0;
}

std::string FloodPhrase() {
    return "for i = 1 to " + std::to_string(FloodLines) +
           " do Printf.printf \"%07d abcdefghijklmnopqrstuvwxyz\\n\" i done;;\n";
}

// MB/s of each step between the marks, from `start`.
std::vector<double> Rates(double start, const std::vector<double>& marks) {
    std::vector<double> rates;
    double last = start;
    for (double mark : marks) {
        rates.push_back(StepMegabytes / (mark - last));
        last = mark;
    }
    return rates;
}

std::string RateList(const std::vector<double>& rates) {
    std::string text;
    for (double rate : rates)
        text += Format(text.empty() ? "%.1f" : " %.1f", rate);
    return text;
}

int64_t SessionBytes() {
    return KeptTextBytes() + LostTextBytes() + static_cast<int64_t>(CodeViewTextLength(Console()));
}

int BenchFlood() {
    std::string exe = OcamlExe();
    const size_t step = static_cast<size_t>(StepMegabytes * MB);
    BareToplevel toplevel;
    if (!StartBare(&toplevel, exe))
        return 1;
    ReadBareUntil(&toplevel, "# ");
    std::string phrase = FloodPhrase();
    DWORD written;
    std::vector<double> bareMarks;
    double bareStart = Seconds();
    WriteFile(toplevel.inWrite, phrase.data(), static_cast<DWORD>(phrase.size()), &written,
              nullptr);
    ReadBareUntil(&toplevel, "- : unit = ()\r\n# ", step, &bareMarks);
    double bareSeconds = Seconds() - bareStart;
    StopBare(&toplevel);

    if (!StartProgram(exe) || !WaitForPrompt())
        return 1;
    // The window's answer: a message sent to the frame from another thread, as the system
    // and other programs do, timed to its return.
    std::atomic<bool> flooding{true};
    std::atomic<bool> probed{false};
    std::vector<double> answers;
    std::thread prober([&] {
        while (flooding) {
            DWORD_PTR result;
            double start = Milliseconds();
            SendMessageTimeoutA(FrameWindow, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
            answers.push_back(Milliseconds() - start);
            Sleep(10);
        }
        probed = true;
    });
    int64_t before = SessionBytes();
    std::vector<double> marks;
    int64_t next = before + static_cast<int64_t>(step);
    HWND edit = Console();
    for (char c : phrase)
        if (c != '\n')
            SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    double start = Seconds();
    SendMessageA(edit, WM_CHAR, '\r', 1);
    const char end[] = "- : unit = ()\r\n# ";
    for (;;) {
        DispatchFor(5);
        int64_t now = SessionBytes();
        while (now >= next) {
            marks.push_back(Seconds());
            next += static_cast<int64_t>(step);
        }
        if (PromptShown && now - before > static_cast<int64_t>(FloodMegabytes * MB))
            break;
        if (Seconds() - start > 900)
            break;
    }
    double consoleSeconds = Seconds() - start;
    flooding = false;
    // The window answers until the prober has stopped: its last message would otherwise wait
    // out its 10 s for a thread that only waits for it.
    while (!probed)
        DispatchFor(5);
    prober.join();
    int64_t floodBytes = SessionBytes() - before;

    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);

    // Every line in the saved session, in order: each number once, after the one before.
    std::string target = TempDir() + "\\flood.txt";
    SaveTranscript(target.c_str());
    std::string saved = ReadTextFile(target);
    long expected = 1;
    bool inOrder = true;
    // From the first line of output on: the phrase itself holds the letters too.
    size_t first = saved.find("\r\n0000001 abcdefghijklmnopqrstuvwxyz");
    for (size_t at = first == std::string::npos ? first : first + 10; at != std::string::npos;
         at = saved.find("abcdefghijklmnopqrstuvwxyz", at + 26)) {
        if (at < 8 || std::atol(saved.c_str() + at - 8) != expected) {
            inOrder = false;
            break;
        }
        ++expected;
    }
    bool whole = inOrder && expected - 1 == FloodLines && saved.find(end) != std::string::npos;
    StopProgram();

    double total = floodBytes / MB;
    Row("flood of 50 MB, MB/s per 5 MB", RateList(Rates(start, marks)),
        RateList(Rates(bareStart, bareMarks)), "console >= 90 % of bare pipe");
    Row("flood of 50 MB, overall MB/s (s)",
        Format("%.2f (%.1f s)", total / consoleSeconds, consoleSeconds),
        Format("%.2f (%.1f s)", total / bareSeconds, bareSeconds), "");
    Row("flood: share of the bare pipe's speed",
        Format("%.0f %%", 100 * bareSeconds / consoleSeconds), "100 %", ">= 90 %");
    Row("window's answer during the flood, median / p99 / worst (ms)",
        Format("%.1f / %.1f / %.1f", Percentile(answers, 0.5), Percentile(answers, 0.99),
               Percentile(answers, 1)),
        "-", "p99 <= 150");
    Row("peak memory (working set / committed, MB)",
        Format("%.0f / %.0f", memory.PeakWorkingSetSize / MB, memory.PeakPagefileUsage / MB), "-",
        "< 150");
    Row("every line of the flood in the saved session", whole ? "yes" : "NO", "-", "yes");
    return 0;
}

int BenchSave() {
    const long size = 10L * 1024 * 1024;
    UseStandinScript("out OCaml\\r\\n# \nexpect go\nflood " + std::to_string(size) +
                     "\nout \\r\\n# \n");
    if (!StartProgram(StandinExe()) || !WaitForPrompt())
        return 1;
    SendToInterpreter("go");
    while (SessionBytes() < size + 13)
        DispatchFor(10);
    std::string target = TempDir() + "\\session.txt";
    double start = Milliseconds();
    SaveTranscript(target.c_str());
    double saving = Milliseconds() - start;
    // The window answers again right after.
    start = Milliseconds();
    SendMessageA(FrameWindow, WM_NULL, 0, 0);
    DispatchFor(0);
    double after = Milliseconds() - start;
    StopProgram();
    Row("save of a 10 MB session (ms)",
        Format("%.0f (window answers %.1f ms after)", saving, after), "-", "< 1000");
    return 0;
}

// Median and worst of `runs` timings of `act`, in ms.
template <typename Act> std::pair<double, double> TimeRuns(int runs, Act act) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double start = Milliseconds();
        act();
        times.push_back(Milliseconds() - start);
    }
    return {Percentile(times, 0.5), Percentile(times, 1.0)};
}

int BenchFind() {
    UseStandinScript("out OCaml\\r\\n# \n");
    if (!StartProgram(StandinExe()) || !WaitForPrompt())
        return 1;
    // A console filled to its bound with output lines, some letters beyond ASCII among them,
    // put in before the prompt in a few large insertions, the end marker last before the prompt.
    std::string lines;
    for (int i = 0; lines.size() < 64 * 1024; ++i)
        lines +=
            std::to_string(1000000 + i) + " abcdefghijklmnopqrstuvwxyz caf\xC3\xA9 \xCE\xBB\r\n";
    HWND edit = Console();
    CodeViewSetSelection(edit, 0, 0);
    CodeViewReplaceSelection(edit, "the end marker\r\n", false);
    while (CodeViewTextLength(edit) + static_cast<int>(lines.size()) < ConsoleTextLimit) {
        CodeViewSetSelection(edit, 0, 0);
        CodeViewReplaceSelection(edit, lines.c_str(), false);
    }
    std::string text;
    CodeViewText(edit, 0, -1, &text);
    const int runs = 20;
    auto find = [&](const char* needle, int options) {
        return TimeRuns(runs, [&] {
            PlaceCaret(0);
            FindInConsole(needle, options, true);
        });
    };
    auto plain = [&](const char* needle) {
        return TimeRuns(runs, [&] {
            volatile size_t at = text.find(needle);
            (void)at;
        });
    };
    auto row = [&](const char* figure, std::pair<double, double> kestrune,
                   std::pair<double, double> bare) {
        Row(figure, Format("%.1f / %.1f", kestrune.first, kestrune.second),
            Format("%.1f / %.1f (std::string::find)", bare.first, bare.second), "<= 10");
    };
    std::printf("| console held for Find (KB) | %.0f | | |\n", text.size() / 1024.0);
    row("Find, not found, case folded, median / worst (ms)", find("no such needle", 0),
        plain("no such needle"));
    row("Find, not found, match case, median / worst (ms)", find("no such needle", SearchMatchCase),
        plain("no such needle"));
    row("Find, found at the end from the start, median / worst (ms)", find("END MARKER", 0),
        plain("end marker"));
    // The trim, at the console's two bounds as output reaches them: 32 MB of lines long enough
    // for the bound of bytes to come first (100 bytes: 335,000 lines), and 400,000 lines of 65
    // bytes (26 MB, the gigabyte's lines). Each fill goes in at the start, then a line at the
    // end, as output goes in, so that the control's text stands as it does when a trim comes.
    auto fillTo = [&](const std::string& block, int bytes, int lineCount) {
        while (CodeViewTextLength(edit) + static_cast<int>(block.size()) < bytes &&
               CodeViewLineCount(edit) < lineCount) {
            CodeViewSetSelection(edit, 0, 0);
            CodeViewReplaceSelection(edit, block.c_str(), false);
        }
        int end = CodeViewTextLength(edit);
        CodeViewSetSelection(edit, end, end);
        CodeViewReplaceSelection(edit, "the end\r\n", false);
    };
    auto numbered = [](int width) {
        std::string block;
        for (int i = 0; block.size() < 64 * 1024; ++i) {
            std::string line = std::to_string(1000000 + i) + " ";
            while (line.size() + 2 < static_cast<size_t>(width))
                line += static_cast<char>('a' + line.size() % 26);
            block += line + "\r\n";
        }
        return block;
    };
    const struct {
        const char* figure;
        std::string block;
        int bytes, lines;
    } bounds[] = {
        {"Trim of a full console (32 MB of 100-byte lines), median / worst of 5 (ms)",
         numbered(100), ConsoleTextLimit, ConsoleLineLimit},
        {"Trim at the bound of lines (400,000 of 65 bytes), median / worst of 5 (ms)", numbered(65),
         ConsoleTextLimit, ConsoleLineLimit + 1},
    };
    for (const auto& bound : bounds) {
        CodeViewSetSelection(edit, 0, CodeViewTextLength(edit));
        CodeViewReplaceSelection(edit, "", false);
        std::vector<double> trims;
        std::vector<double> after;
        int32_t removed = 0;
        for (int run = 0; run < 5; ++run) {
            fillTo(bound.block, bound.bytes, bound.lines);
            int32_t before = CodeViewTextLength(edit);
            double start = Milliseconds();
            TrimTranscript();
            trims.push_back(Milliseconds() - start);
            removed = before - CodeViewTextLength(edit);
            // The next output's insertion at the end, which moves the control's gap back.
            start = Milliseconds();
            int end = CodeViewTextLength(edit);
            CodeViewSetSelection(edit, end, end);
            CodeViewReplaceSelection(edit, "the end\r\n", false);
            after.push_back(Milliseconds() - start);
        }
        Row(bound.figure,
            Format("%.1f / %.1f, %.1f MB a trim", Percentile(trims, 0.5), Percentile(trims, 1.0),
                   removed / MB) +
                Format("; the next insertion %.1f ms", Percentile(after, 0.5)),
            "", "<= 10");
    }
    // Its parts, once, on the full console: the cut found, the dropped piece written to the kept
    // text from the control, then taken out of the control.
    fillTo(bounds[0].block, bounds[0].bytes, bounds[0].lines);
    double start = Milliseconds();
    const char* whole = CodeViewTextInPlace(edit, 0, -1);
    int32_t length = CodeViewTextLength(edit);
    int32_t kept =
        BoundedTrimCut(whole, length, TrimKeepPosition(whole, length), 0, TrimPieceBytes);
    double found = Milliseconds();
    KeepTrimmedText(CodeViewTextInPlace(edit, 0, kept), kept);
    double written = Milliseconds();
    CodeViewSetSelection(edit, 0, kept);
    CodeViewReplaceSelection(edit, "", false);
    double removedAt = Milliseconds();
    Row("  its parts: find the cut / write the kept text / remove it (ms)",
        Format("%.1f / %.1f / %.1f", found - start, written - found, removedAt - written), "", "");
    StopProgram();
    return 0;
}

double ProcessSeconds(HANDLE process) {
    FILETIME created, ended, kernel, user;
    GetProcessTimes(process, &created, &ended, &kernel, &user);
    auto value = [](FILETIME t) {
        return (static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return value(kernel) + value(user);
}

// utime + stime of a Unix process, through Wine's drive Z:; negative when unreadable.
double UnixProcessSeconds(const char* pid) {
    std::string stat = ReadTextFile(std::string("Z:\\proc\\") + pid + "\\stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Fields after the name: state is the 3rd of the line, utime the 14th, stime the 15th.
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < stat.size()) {
        size_t blank = stat.find(' ', at);
        fields.push_back(stat.substr(at, blank - at));
        if (blank == std::string::npos)
            break;
        at = blank + 1;
    }
    if (fields.size() < 13)
        return -1;
    return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / 100.0;
}

// The program's own message loop, for `milliseconds`: it sleeps until a message comes.
void RunMessageLoopFor(UINT milliseconds) {
    UINT_PTR end = SetTimer(nullptr, 0, milliseconds, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == end)
            break;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    KillTimer(nullptr, end);
}

int BenchIdle() {
    if (!StartProgram(OcamlExe()) || !WaitForPrompt())
        return 1;
    RunMessageLoopFor(2000);
    const char* server = std::getenv("KESTRUNE_WINESERVER_PID");
    double serverStart = server ? UnixProcessSeconds(server) : -1;
    double start = ProcessSeconds(GetCurrentProcess());
    double wall = Seconds();
    RunMessageLoopFor(20000);
    double seconds = Seconds() - wall;
    double own = ProcessSeconds(GetCurrentProcess()) - start;
    double serverEnd = server ? UnixProcessSeconds(server) : -1;
    StopProgram();
    std::string serverShare =
        serverStart >= 0 && serverEnd >= 0
            ? Format("Wine server %.2f %%", 100 * (serverEnd - serverStart) / seconds)
            : "Wine server: not measured";
    Row("idle CPU over 20 s, program / Wine server",
        Format("program %.2f %%", 100 * own / seconds) + ", " + serverShare, "-",
        "unchanged (0.3 % / 0.6 % before)");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* phase = argc > 1 ? argv[1] : "";
    if (std::strcmp(phase, "--enter") == 0)
        return BenchEnter();
    if (std::strcmp(phase, "--flood") == 0)
        return BenchFlood();
    if (std::strcmp(phase, "--save") == 0)
        return BenchSave();
    if (std::strcmp(phase, "--idle") == 0)
        return BenchIdle();
    if (std::strcmp(phase, "--find") == 0)
        return BenchFind();
    std::fprintf(stderr, "session_bench.exe --enter | --flood | --save | --idle | --find\n");
    return 2;
}
