// Restart: a new toplevel in the same console, from the menu and by Ctrl+F6, with the old
// console, the history and the user's type-ahead kept, and the old toplevel gone.
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "console/transcript.h"
#include "input/input_editor.h"
#include "input/phrase.h"
#include "interp/interp.h"
#include "ground/app_window.h"
#include "ground/status_bar.h"
#include "shell/startup.h"

#include "res/resource.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

constexpr DWORD Patience = 30000;

// Empties the input area (an error puts the phrase back there).
void ClearInputArea() {
    SendMessageA(Console(), EM_SETSEL, static_cast<WPARAM>(OutputEnd), -1);
    SendMessageA(Console(), WM_CLEAR, 0, 0);
    ReReadInput();
    HistoryCursor = nullptr; // recall starts again from the newest phrase
}

// The newest line of the input area after Ctrl+P.
std::string InputAfterRecall() {
    PressCtrlKey('P');
    std::string text = ConsoleTextNow();
    return text.substr(static_cast<size_t>(OutputEnd));
}

TEST(Restart, FromTheMenuAndByCtrlF6KeepsTheConsoleAndDropsTheDefinitions) {
    const struct {
        const char* name;
        std::function<void()> ask;
    } ways[] = {
        {"menu", [] { Command(IDM_RESTART); }},
        {"Ctrl+F6",
         [] {
             // As the message loop does: the frame's table has the key first.
             MSG key = {Console(), WM_KEYDOWN, VK_F6, 0x00400001, 0, {0, 0}};
             HoldCtrl(true);
             EXPECT_TRUE(TranslateAcceleratorA(FrameWindow, AcceleratorTable, &key));
             HoldCtrl(false);
         }},
    };
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        std::vector<DWORD> old = ProcessesNamed("ocaml.exe");
        ASSERT_EQ(1u, old.size());
        size_t from = ConsoleTextNow().size();
        SubmitText("let kept = 41;;");
        ASSERT_TRUE(WaitForConsole("val kept : int = 41\r\n# ", Patience, from));
        // Type-ahead, not sent: it stays after the new prompt.
        TypeText("kept;;");
        std::string before = ConsoleTextNow();
        std::string shown = before.substr(0, before.size() - 6);

        way.ask();
        EXPECT_EQ("Restarting...", StatusText());
        // A resize meanwhile keeps what the bar says.
        RECT frame;
        GetWindowRect(FrameWindow, &frame);
        SetWindowPos(FrameWindow, nullptr, 0, 0, frame.right - frame.left + 10,
                     frame.bottom - frame.top + 10, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ("Restarting...", StatusText());
        std::string expected =
            shown + "\r\n--- toplevel restarted ---\r\n" + OcamlBanner() + "kept;;";
        ASSERT_TRUE(WaitFor([&] { return ConsoleTextNow() == expected; }, Patience))
            << ConsoleTextNow().substr(shown.size());
        EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; }, Patience)) << StatusText();
        std::vector<DWORD> now = ProcessesNamed("ocaml.exe");
        ASSERT_EQ(1u, now.size());
        EXPECT_NE(old[0], now[0]) << "the old toplevel still runs";
        EXPECT_EQ(STILL_ACTIVE, InterpreterExitCode());

        from = ConsoleTextNow().size();
        PressEnter();
        // OCaml 5 quotes the name.
        EXPECT_TRUE(WaitForConsole("Error: Unbound value", Patience, from))
            << ConsoleTextNow().substr(from);
        ASSERT_TRUE(WaitFor(
            [&] {
                std::string text = ConsoleTextNow();
                return text.find("Unbound value kept\r\n# ", from) != std::string::npos ||
                       text.find("Unbound value \"kept\"\r\n# ", from) != std::string::npos;
            },
            Patience));
        Pump(200);
        // Ctrl+P: the phrase just sent, then the one from before the restart.
        ClearInputArea();
        EXPECT_EQ("kept;;", InputAfterRecall());
        EXPECT_EQ("let kept = 41;;", InputAfterRecall());
        ClearInputArea();
    }
    StopProgram();
}

// Text queued for the old toplevel, which does not read it (far more than the pipe holds),
// goes nowhere; what is sent while it is being ended goes to the new one, first.
TEST(Restart, TextQueuedForTheOldToplevelIsDroppedAndTextSentMeanwhileGoesToTheNewOne) {
    std::string log = TempDir() + "\\input.log";
    SetEnvironmentVariableA("KESTRUNE_STANDIN_LOG", log.c_str());
    // The old one sleeps past the grace time: the restart has to end it.
    UseStandinScript("out        Standin version 1\\r\\n\\r\\n# \nexpect first\nsleep 4000\n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    SendToInterpreter("first\n");
    ASSERT_TRUE(WaitFor([&] { return ReadTextFile(log) == "first\n"; }, Patience));
    for (int i = 0; i < 200; ++i)
        SendToInterpreter((std::string(1000, 'x') + "\n").c_str());
    Command(IDM_RESTART);
    EXPECT_EQ(7, SendToInterpreter("during\n"));
    Pump(500); // the old toplevel still sleeps, and is still to be ended
    EXPECT_EQ(6, SendToInterpreter("later\n"));
    ASSERT_TRUE(
        WaitForConsole("--- toplevel restarted ---\r\nStandin version 1\r\n\r\n# ", Patience))
        << ConsoleTextNow();
    EXPECT_TRUE(IsWindow(FrameWindow));
    EXPECT_EQ(1u, ProcessesNamed("standin.exe").size());
    SendToInterpreter("first\n");
    StopProgram();
    EXPECT_EQ("first\nduring\nlater\nfirst\n#quit;;\r\n\x1a", ReadTextFile(log));
}

// A phrase finished right after Restart, before the old toplevel has read its quit
// directive, is answered by the new toplevel, once.
TEST(Restart, APhraseSentDuringTheRestartIsAnsweredByTheNewToplevel) {
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    SubmitText("let old = 1;;");
    ASSERT_TRUE(WaitForConsole("val old : int = 1\r\n# ", Patience));
    size_t from = ConsoleTextNow().size();
    Command(IDM_RESTART);
    SubmitText("old + 41;;");
    // OCaml 5 quotes the name; the failed phrase is put back after the prompt.
    ASSERT_TRUE(WaitForPromptAfter("Error: Unbound value", from, Patience)) << ConsoleTextNow();
    std::string text = ConsoleTextNow();
    size_t restarted = text.find("--- toplevel restarted ---", from);
    ASSERT_NE(std::string::npos, restarted) << text.substr(from);
    EXPECT_LT(restarted, text.find("Error: Unbound value", from)) << text.substr(from);
    EXPECT_EQ(std::string::npos, text.find("- : int = 42", from)) << "the old toplevel answered";
    EXPECT_EQ(text.find("Error:", from), text.rfind("Error:")) << text.substr(from);
    ClearInputArea();
    SubmitText("6 * 7;;");
    EXPECT_TRUE(WaitForConsole("- : int = 42\r\n# ", Patience, from)) << text.substr(from);
    StopProgram();
}

// With no toplevel started (the program was not runnable), Restart starts one at once, and
// says so when that fails too, instead of waiting for a toplevel's end that never comes.
TEST(Restart, WithNoToplevelStartedStartsOneAtOnce) {
    // A folder by the name of the program.
    std::string exe = TempDir() + "\\toplevel.exe";
    ASSERT_TRUE(CreateDirectoryA(exe.c_str(), nullptr));
    UseStandinScript("out        Standin version 1\\r\\n\\r\\n# \n");
    DWORD ui = GetCurrentThreadId();
    std::string shown;
    // The interpreter thread posts the failure and the window's thread shows the box (it owns
    // it); another thread answers it while this one, the window's, runs the box.
    auto answerError = [&] {
        std::atomic<bool> done{false};
        bool answered = false;
        DWORD owner = 0;
        std::thread answerer([&] {
            DWORD start = GetTickCount();
            HWND box = nullptr;
            while (!(box = FindWindowA("#32770", "Error")) && GetTickCount() - start < Patience)
                Sleep(20);
            if (box) {
                owner = GetWindowThreadProcessId(box, nullptr);
                shown = MessageBoxText(box);
                PressButton(box, IDOK);
                while (IsWindow(box) && GetTickCount() - start < Patience)
                    Sleep(20);
                answered = !IsWindow(box);
            }
            done = true;
        });
        WaitFor([&] { return done.load(); }, 2 * Patience);
        answerer.join();
        EXPECT_EQ(ui, owner) << "the box is the window's thread's";
        return answered;
    };
    ASSERT_TRUE(StartProgram(exe));
    ASSERT_TRUE(answerError());
    EXPECT_EQ("Impossible to start ocaml.exe in:\n" + exe, shown);

    Command(IDM_RESTART);
    ASSERT_TRUE(answerError());
    EXPECT_EQ("Impossible to start ocaml.exe in:\n" + exe, shown);
    EXPECT_TRUE(WaitFor([] { return StatusText() == "No toplevel is running."; }, Patience))
        << StatusText();

    // Once there is a toplevel at the path, the next Restart starts it.
    ASSERT_TRUE(RemoveDirectoryA(exe.c_str()));
    ASSERT_TRUE(CopyFileA(StandinExe().c_str(), exe.c_str(), FALSE));
    Command(IDM_RESTART);
    EXPECT_TRUE(
        WaitForConsole("--- toplevel restarted ---\r\nStandin version 1\r\n\r\n# ", Patience))
        << ConsoleTextNow();
    EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; }, Patience)) << StatusText();
    SubmitText("1;;");
    StopProgram();
}

} // namespace
