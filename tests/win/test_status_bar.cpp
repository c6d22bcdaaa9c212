// What the status bar says: a phrase that runs for seconds shows it running, counting, and at
// its prompt "Ready" comes back with the time it took beside it (kestrune.exe driven from
// outside, the bar read across processes); and a passing message shown during a restart gives
// "Restarting..." back (the in-process program, a stand-in that is slow to end).
#include "tests/win/checked_steps.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "ground/status_bar.h"
#include "input/phrase.h"
#include "shell/find.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

constexpr DWORD Patience = 30000;

TEST(StatusBar, APhraseThatRunsShowsItsSecondsAndThenTheTimeItTook) {
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    Child program;
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    HWND edit = nullptr;
    ASSERT_TRUE(
        WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience));
    ASSERT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
    HWND bar = FindStatusBar(program.Id());
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ("Ready", StatusBarPart(bar, 0));
    EXPECT_EQ("", StatusBarPart(bar, 1));

    // Three seconds of the toplevel's own time.
    PostCharacters(edit, "let t = Sys.time () in while Sys.time () -. t < 3.0 do () done;;\r");
    std::set<std::string> seen;
    // On a busy machine three seconds of its time take many more of the clock's.
    ASSERT_TRUE(WaitWhileComputing(
        [&] {
            seen.insert(StatusBarPart(bar, 0));
            return EndsWithPromptMark(ConsoleText(edit)) &&
                   ConsoleText(edit).find("- : unit = ()") != std::string::npos;
        },
        "ocaml.exe"))
        << "the toplevel stopped computing before its answer: " << ConsoleText(edit);
    for (const char* shown : {"Running...", "Running... 1 s", "Running... 2 s"})
        EXPECT_EQ(1u, seen.count(shown)) << shown;
    EXPECT_TRUE(WaitFor([&] { return StatusBarPart(bar, 0) == "Ready"; }, Patience))
        << StatusBarPart(bar, 0);
    std::string took = StatusBarPart(bar, 1);
    ASSERT_EQ(0u, took.find("Took ")) << took;
    EXPECT_EQ(took.size() - 2, took.rfind(" s")) << took;
    // At least the seconds it counted.
    EXPECT_GE(std::atoi(took.c_str() + 5), 2) << took;

    // A quick phrase takes the old time away and shows none of its own.
    PostCharacters(edit, "1;;\r");
    EXPECT_TRUE(WaitForConsoleText(edit, "- : int = 1", Patience));
    EXPECT_TRUE(WaitFor([&] { return StatusBarPart(bar, 1).empty(); }, Patience));

    CloseWithYes(&program);
}

// A phrase that prints while it runs, a line now and then or a flood, is busy all the while:
// the bar counts its seconds until its prompt, never saying "Ready" in between.
std::string Shown(const std::vector<std::string>& seen) {
    std::string shown;
    for (const std::string& text : seen)
        shown += "[" + text + "]";
    return shown;
}

std::string Tail(const std::string& text) {
    return text.size() > 300 ? text.substr(text.size() - 300) : text;
}

TEST(StatusBar, APhraseThatPrintsIsRunningUntilItsPrompt) {
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    Child program;
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    HWND edit = nullptr;
    ASSERT_TRUE(
        WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience));
    ASSERT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
    HWND bar = FindStatusBar(program.Id());
    ASSERT_NE(nullptr, bar);
    const struct {
        const char* name;
        const char* phrase;
        const char* answer;
    } cases[] = {
        {"a line every 300 ms",
         "for i = 1 to 10 do let t = Sys.time () in while Sys.time () -. t < 0.3 do () done; "
         "print_endline \"tick\" done;;\r",
         "tick\r\n- : unit = ()"},
        {"a flood",
         "let t = Sys.time () in while Sys.time () -. t < 3.0 do "
         "print_endline \"flooding the console\" done;;\r",
         "flooding the console\r\n- : unit = ()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PostCharacters(edit, c.phrase);
        std::vector<std::string> seen;
        bool running = false;
        ASSERT_TRUE(WaitFor(
            [&] {
                // A sample every 25 ms sees each second, and leaves the window time of its
                // own: questions asked without a pause come before its timers.
                Sleep(25);
                std::string now = StatusBarPart(bar, 0);
                if (seen.empty() || seen.back() != now)
                    seen.push_back(now);
                // The console is read only once the bar has said the phrase runs and then
                // that it is done: reads of a console a flood fills keep its window busy.
                running = running || now.rfind("Running", 0) == 0;
                if (!running || now != "Ready")
                    return false;
                std::string text = ConsoleText(edit);
                return EndsWithPromptMark(text) && text.find(c.answer) != std::string::npos;
            },
            // Seconds of the toplevel's own time: a loaded machine gives them slowly.
            3 * Patience))
            << Shown(seen) << "\n"
            << Tail(ConsoleText(edit));
        std::string shown = Shown(seen);
        EXPECT_NE(std::string::npos, shown.find("[Running... 2 s]")) << shown;
        // Ready before the phrase (the one before it ended) and at its prompt, not between.
        size_t first = shown.find("[Running");
        ASSERT_NE(std::string::npos, first) << shown;
        size_t ready = shown.find("[Ready]", first);
        EXPECT_TRUE(ready == std::string::npos || ready + 7 == shown.size()) << shown;
    }
    CloseWithYes(&program);
}

// The stand-in reads past the quit directive, so the restart lasts its grace time, and the
// next one is slow to show its banner; what Find and the history search say meanwhile gives
// "Restarting..." back, never "Ready".
TEST(StatusBar, APassingMessageDuringARestartGivesRestartingBack) {
    UseStandinScript("sleep-if-run " + TempDir() +
                     "\\started 10000\n"
                     "out Standin version 1\\r\\n\\r\\n# \nexpect never sent\n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    Command(IDM_RESTART);
    ASSERT_EQ("Restarting...", StatusText());
    EXPECT_FALSE(FindInConsole("nowhere in the console", 0, true));
    EXPECT_EQ("Not found", StatusText());
    EXPECT_TRUE(FindInConsole("Standin", 0, false));
    EXPECT_EQ("Restarting...", StatusText()) << "a match takes the message away";
    EXPECT_FALSE(FindInConsole("nowhere in the console", 0, true));
    EXPECT_EQ("Not found", StatusText());
    PressCtrlKey('R');
    EXPECT_EQ("History search: ", StatusText()) << "the search is newer than the message";
    SendMessageA(Console(), WM_CHAR, 27, 1); // Esc ends it
    EXPECT_EQ("Restarting...", StatusText()) << "the search ended";
    EXPECT_FALSE(FindInConsole("nowhere in the console", 0, true));
    EXPECT_EQ("Not found", StatusText());
    EXPECT_TRUE(
        WaitFor([] { return StatusText() == "Restarting..."; }, StatusMessageMilliseconds + 5000))
        << "the message's time is over";
    // The new stand-in prompts once the old one is ended.
    EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; }, Patience)) << StatusText();
    StopProgram();
}

} // namespace
