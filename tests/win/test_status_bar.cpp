// What the status bar says: a phrase that runs for seconds shows it running, counting, and at
// its prompt "Ready" comes back with the time it took beside it (kestrune.exe driven from
// outside, the bar read across processes); and a passing message shown during a restart gives
// "Restarting..." back (the in-process program, a stand-in that is slow to end).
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

    HWND frame = WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    HWND box = WaitForWindow(program.Id(), "#32770", "Ocaml", Patience);
    ASSERT_NE(nullptr, box);
    PressButton(box, IDYES);
    EXPECT_EQ(0u, WaitForExit(&program, Patience));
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
