// What colouring costs, measured from outside as a user would see it: two kestrune.exe of the
// same build run side by side, visible and maximized, one with colouring off
// (KESTRUNE_COLOURING=off), and every figure is taken from both in the same run, turn about:
//
//   colour_bench.exe --enter   "1+2;;" and Enter at random moments to "- : int = 3" and the
//                              prompt in the console, 60 times each
//   colour_bench.exe --flood   the 21 MB flood of program output to its prompt, three times each
//                              (a new process each time), and a flood of 200,000 lines that read
//                              as answers ("val x1 : int = 1"), every one of them styled
//
// Without an argument it runs both. Rows are printed as "| figure | on | off | on / off |".
// Needs KESTRUNE_OCAML as the tests do.
#include "bench/clock.h"
#include "tests/win/harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char Answer[] = "- : int = 3\r\n# ";
constexpr int AnswerLength = sizeof Answer - 1;
constexpr int Phrases = 60;
constexpr int Repeats = 3;
constexpr long FloodLines = 600000; // 36 bytes a line: 21.6 MB
constexpr long AnswerLines = 200000;

struct Target {
    Child process;
    HWND frame = nullptr;
    HWND edit = nullptr;
};

bool StartKestrune(Target* target, bool colouring) {
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    std::vector<std::string> environment;
    if (!colouring)
        environment.push_back("KESTRUNE_COLOURING=off");
    if (!StartChild(&target->process, KestruneExe(), "", environment))
        return false;
    target->frame = WaitForWindow(target->process.Id(), "vastiWndClass", nullptr, 60000);
    if (!target->frame ||
        !WaitFor([&] { return (target->edit = FindConsoleEdit(target->process.Id())) != nullptr; },
                 60000))
        return false;
    ShowWindow(target->frame, SW_MAXIMIZE);
    if (!WaitForConsolePrompt(target->edit, 60000))
        return false;
    SetForegroundWindow(target->frame);
    Sleep(500);
    return true;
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

// Characters as the keyboard's keys bring them once the message loop has translated them, and
// Enter as its key.
void PostText(HWND edit, const std::string& text) {
    for (char c : text)
        PostMessageW(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void PostEnter(HWND edit) {
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(edit, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

void Row(const std::string& figure, const std::string& on, const std::string& off,
         const std::string& ratio) {
    std::printf("| %s | %s | %s | %s |\n", figure.c_str(), on.c_str(), off.c_str(), ratio.c_str());
    std::fflush(stdout);
}

// Enter of "1+2;;" to its answer and prompt, in milliseconds; -1 when it did not come.
double TimeEnter(Target* target) {
    SetForegroundWindow(target->frame);
    int before = TextLengthOf(target->edit);
    PostText(target->edit, "1+2;;");
    if (!AwaitLength(target->edit, before + 5, 10000))
        return -1;
    double start = Milliseconds();
    PostEnter(target->edit);
    if (!AwaitLength(target->edit, before + 7 + AnswerLength, 10000))
        return -1;
    return Milliseconds() - start;
}

// Half the phrases into a pair of processes started on first, half into a new pair started
// off first, so that neither is the elder throughout.
bool EnterRound(bool onFirst, int phrases, std::vector<double>* withColours,
                std::vector<double>* without) {
    Target on, off;
    bool started = onFirst ? StartKestrune(&on, true) && StartKestrune(&off, false)
                           : StartKestrune(&off, false) && StartKestrune(&on, true);
    if (!started) {
        std::fprintf(stderr, "kestrune.exe did not start and prompt\n");
        return false;
    }
    for (int i = 0; i < phrases; ++i) {
        // Turn about, so that neither always goes first after the pause.
        Sleep(static_cast<DWORD>(std::rand() % 1500));
        Target* first = i % 2 ? &off : &on;
        Target* second = i % 2 ? &on : &off;
        double a = TimeEnter(first);
        double b = TimeEnter(second);
        (first == &on ? withColours : without)->push_back(a);
        (second == &on ? withColours : without)->push_back(b);
        if (a < 0 || b < 0)
            std::fprintf(stderr, "phrase %d: an answer did not come\n", i);
    }
    return true;
}

int BenchEnter() {
    std::srand(11);
    std::vector<double> withColours, without;
    if (!EnterRound(true, Phrases / 2, &withColours, &without) ||
        !EnterRound(false, Phrases / 2, &withColours, &without))
        return 1;
    double m1 = Percentile(withColours, 0.5), m0 = Percentile(without, 0.5);
    double p1 = Percentile(withColours, 0.9), p0 = Percentile(without, 0.9);
    Row("Enter to answer, median / p90 (ms)", Format("%.1f / %.1f", m1, p1),
        Format("%.1f / %.1f", m0, p0), Format("%.2f / %.2f", m1 / m0, p1 / p0));
    return 0;
}

// The flood's phrase and the end of its output: the last line before the prompt.
std::string FloodPhrase(bool answers, long lines) {
    if (answers)
        return "for i = 1 to " + std::to_string(lines) +
               " do Printf.printf \"val x%d : int = %d\\n\" i i done;;";
    return "for i = 1 to " + std::to_string(lines) +
           " do Printf.printf \"%07d abcdefghijklmnopqrstuvwxyz\\n\" i done;;";
}

int LineLengthOf(HWND edit, int line) {
    LRESULT index = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    return index < 0 ? -1 : static_cast<int>(SendMessageW(edit, EM_LINELENGTH, index, 0));
}

// The prompt "# " on the last line after "- : unit = ()" (lengths 2 and 13; no flood line has
// the second length).
bool FloodDone(HWND edit) {
    int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    return lines >= 2 && LineLengthOf(edit, lines - 1) == 2 && LineLengthOf(edit, lines - 2) == 13;
}

// Seconds from Enter of the flood's phrase to its prompt in a new Kestrune; -1 on failure.
double TimeFlood(bool colouring, bool answers, long lines) {
    Target target;
    if (!StartKestrune(&target, colouring))
        return -1;
    std::string phrase = FloodPhrase(answers, lines);
    int before = TextLengthOf(target.edit);
    PostText(target.edit, phrase);
    if (!AwaitLength(target.edit, before + static_cast<int>(phrase.size()), 30000))
        return -1;
    double start = Seconds();
    PostEnter(target.edit);
    double until = start + 180;
    while (!FloodDone(target.edit) && Seconds() < until)
        Sleep(1);
    return FloodDone(target.edit) ? Seconds() - start : -1;
}

void FloodRow(const char* figure, bool answers, long lines) {
    std::vector<double> on, off;
    for (int run = 0; run < Repeats; ++run) {
        // Turn about: on, off, off, on, on, off.
        bool onFirst = run % 2 == 0;
        double a = TimeFlood(onFirst, answers, lines);
        double b = TimeFlood(!onFirst, answers, lines);
        (onFirst ? on : off).push_back(a);
        (onFirst ? off : on).push_back(b);
        std::fprintf(stderr, "%s, run %d: on %.2f s, off %.2f s\n", figure, run, on.back(),
                     off.back());
    }
    double m1 = Percentile(on, 0.5), m0 = Percentile(off, 0.5);
    Row(figure, Format("%.2f s", m1), Format("%.2f s", m0), Format("%.2f", m1 / m0));
}

int BenchFlood() {
    FloodRow("flood of 20.6 MB of program output to its prompt (median of 3)", false, FloodLines);
    FloodRow("flood of 200,000 answer-like lines, 4.6 MB, each styled (median of 3)", true,
             AnswerLines);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--enter")
        return BenchEnter();
    if (mode == "--flood")
        return BenchFlood();
    if (mode.empty())
        return BenchEnter() | BenchFlood();
    std::fprintf(stderr, "colour_bench.exe [--enter | --flood]\n");
    return 2;
}
