// Interrupting the real toplevel: the command and its keys stop a runaway phrase, the
// console goes on answering, and without a running toplevel nothing is raised at all.
// A handler of the test's own counts the console events that reach this process, which
// shares its console with the toplevel as the program does.
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "console/transcript.h"
#include "input/input_editor.h"
#include "interp/interp.h"
#include "res/resource.h"
#include "ground/app_window.h"
#include "ground/status_bar.h"

#include "tests/win/real_toplevel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

constexpr DWORD Patience = 30000;
const char Loop[] = "let rec f () = f () in f ();;";

std::atomic<int> CtrlCEvents;
std::atomic<int> BreakEvents;

// Runs before the program's own handler, which then keeps the process alive.
BOOL WINAPI CountEvent(DWORD event) {
    if (event == CTRL_C_EVENT)
        ++CtrlCEvents;
    if (event == CTRL_BREAK_EVENT)
        ++BreakEvents;
    return FALSE;
}

// Ctrl+key as the message loop delivers it: the key, then the character it translates to.
void PressCtrlChord(WPARAM key) {
    HoldCtrl(true);
    SendMessageA(Console(), WM_KEYDOWN, key, 1);
    SendMessageA(Console(), WM_CHAR, 3, 1);
    SendMessageA(Console(), WM_KEYUP, key, 0xC0000001);
    HoldCtrl(false);
}

class Interrupt : public RealToplevelTest {
  protected:
    void SetUp() override {
        RealToplevelTest::SetUp();
        SetConsoleCtrlHandler(CountEvent, TRUE);
        CtrlCEvents = 0;
        BreakEvents = 0;
    }

    // Starts the endless phrase; the console's length just after it was sent.
    size_t StartLoop() {
        TypeText(Loop);
        PressEnter();
        Pump(300);
        return ConsoleTextNow().size();
    }

    // Interrupts, then waits for "Interrupted." and the prompt standing alone after it.
    void InterruptAndAwaitPrompt(size_t from) {
        Command(IDM_INTERRUPT);
        ASSERT_TRUE(WaitForConsole("Interrupted.\r\n# ", Patience, from)) << ConsoleTextNow();
        Pump(500);
        EXPECT_TRUE(EndsWithPromptMark(ConsoleTextNow())) << ConsoleTextNow().substr(from);
    }

    // After an interrupt: "Interrupted." then a recognised prompt that answers a phrase.
    void ExpectInterruptedAndAnswering(size_t from) {
        ASSERT_TRUE(WaitForConsole("Interrupted.", Patience, from)) << ConsoleTextNow();
        ASSERT_TRUE(WaitForPrompt(from)) << ConsoleTextNow();
        Pump(300);
        size_t before = ConsoleTextNow().size();
        TypeText("1+2;;");
        PressEnter();
        ASSERT_TRUE(WaitForConsole("- : int = 3\r\n# ", Patience, before)) << ConsoleTextNow();
        EXPECT_TRUE(EndsWithPromptMark(ConsoleTextNow())) << ConsoleTextNow();
    }
};

TEST_F(Interrupt, CommandAndKeysStopALoopAndTheNextPhraseIsAnswered) {
    const struct {
        const char* name;
        void (*act)();
    } ways[] = {
        {"Interrupt command", [] { Command(IDM_INTERRUPT); }},
        {"Ctrl+Break", [] { PressCtrlChord(VK_CANCEL); }},
        {"Ctrl+C with nothing selected", [] { PressCtrlChord('C'); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        size_t from = StartLoop();
        int before = CtrlCEvents;
        PutTextOnClipboard("kept");
        way.act();
        ExpectInterruptedAndAnswering(from);
        EXPECT_EQ("kept", ClipboardText()) << "nothing selected, nothing copied";
        EXPECT_EQ(before + 1, CtrlCEvents);
        EXPECT_EQ(0, BreakEvents) << "the break event would kill an OCaml 5 toplevel";
    }
}

TEST_F(Interrupt, WithASelectionCtrlCCopiesAndCtrlBreakStillInterrupts) {
    size_t from = StartLoop();
    PutTextOnClipboard("before");
    // The banner's "OCaml" is selected.
    std::string text = ConsoleTextNow();
    int word = static_cast<int>(text.find("OCaml"));
    ASSERT_GE(word, 0);
    SendMessageA(Console(), EM_SETSEL, static_cast<WPARAM>(word), word + 5);
    PressCtrlChord('C');
    EXPECT_EQ("OCaml", ClipboardText());
    Pump(1500);
    EXPECT_EQ(0, CtrlCEvents);
    EXPECT_EQ(std::string::npos, ConsoleTextNow().find("Interrupted.", from));
    // Ctrl+Break interrupts whatever is selected, and copies nothing.
    PutTextOnClipboard("kept");
    PressCtrlChord(VK_CANCEL);
    EXPECT_EQ("kept", ClipboardText());
    // Output lands at the caret: back to the end, as a click below the text would.
    MoveCaretToEnd();
    ExpectInterruptedAndAnswering(from);
}

TEST_F(Interrupt, SeveralInARowDuringALoopAndAtThePromptDoNoHarm) {
    size_t from = StartLoop();
    for (int i = 0; i < 3; ++i)
        Command(IDM_INTERRUPT);
    ASSERT_TRUE(WaitForConsole("Interrupted.", Patience, from)) << ConsoleTextNow();
    Pump(1000);
    ASSERT_TRUE(WaitForPrompt(from)) << ConsoleTextNow();
    for (int i = 0; i < 3; ++i) {
        Command(IDM_INTERRUPT);
        Pump(200);
    }
    Pump(1000);
    ExpectInterruptedAndAnswering(from);
    EXPECT_EQ(6, CtrlCEvents); // one event per command, none lost or doubled
}

// The phrase typed after an interrupt, with its error reported, comes back with the reported
// characters selected.
void ExpectMarked(const std::string& phrase, const std::string& selected) {
    size_t from = ConsoleTextNow().size();
    TypeText(phrase);
    PressEnter();
    ASSERT_TRUE(WaitForPromptAfter("Error:", from, Patience)) << ConsoleTextNow();
    Pump(300);
    DWORD start = 0, end = 0;
    ConsoleSelection(&start, &end);
    std::string text = ConsoleTextNow();
    EXPECT_EQ(selected, text.substr(start, end - start)) << text.substr(from);
    EXPECT_EQ("# " + phrase, text.substr(static_cast<size_t>(PromptIndex()))) << text.substr(from);
}

// A program reading a line stops at the interrupt, without an Enter; it got no line.
TEST_F(Interrupt, AProgramReadingALineStopsAtOnce) {
    TypeText("let s = read_line ();;");
    PressEnter();
    Pump(500);
    InterruptAndAwaitPrompt(ConsoleTextNow().size());
    ExpectMarked("s;;", "s");
}

// What an interrupted loop leaves behind does not move the marks of the next phrase's error.
TEST_F(Interrupt, AfterAnInterruptedLoopTheNextErrorIsMarkedWhereItIs) {
    InterruptAndAwaitPrompt(StartLoop());
    ExpectMarked("let x = ;;", ";;");
}

TEST_F(Interrupt, QuitRightAfterAnInterruptEndsTheToplevelWithinTheGrace) {
    StartLoop();
    std::vector<DWORD> toplevels = ProcessesNamed("ocaml.exe");
    ASSERT_EQ(1u, toplevels.size());
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, toplevels[0]);
    ASSERT_NE(nullptr, process);
    Command(IDM_INTERRUPT);
    SendToInterpreter("#quit;;\r\n\x1a");
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, 2000));
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process, &code);
    EXPECT_EQ(0u, code) << "ended by itself, not by the shutdown's last resort";
    CloseHandle(process);
}

// With the toplevel gone, Interrupt only tells the user; this process sees no event.
TEST(InterruptWithoutToplevel, AfterTheToplevelEndedOnlyTheStatusBarSpeaks) {
    UseStandinScript("out # \nexit 0\n");
    SetConsoleCtrlHandler(CountEvent, TRUE);
    CtrlCEvents = 0;
    ASSERT_TRUE(StartProgram(StandinExe()));
    AwaitInterpreterEnd(Patience);
    // The exit notice is still queued: the frame and its status bar are there.
    Command(IDM_INTERRUPT);
    EXPECT_EQ("No toplevel is running: nothing to interrupt.", StatusText());
    Sleep(500);
    EXPECT_EQ(0, CtrlCEvents);
    EXPECT_EQ(nullptr, WaitForThreadWindow(GetCurrentThreadId(), "#32770", 500));
}

} // namespace
