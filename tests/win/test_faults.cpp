// Faults of the interpreter as the user meets them: it crashes, is killed, ends with a code,
// closes its output, writes odd bytes or one huge line, or stops reading its input. Crashes
// run with Wine's own debugger settings, under which a crashed process is otherwise held by
// winedbg.
#include "tests/win/children.h"
#include "tests/win/program.h"

#include "console/kept_text.h"
#include "console/transcript.h"
#include "input/input_editor.h"
#include "interp/interp.h"
#include "interp/run_end.h"
#include "ground/app_window.h"
#include "ground/code_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

namespace {

constexpr DWORD Patience = 30000;
constexpr DWORD AccessViolation = 0xC0000005;
const char* const Banner = "out        Standin version 1\\r\\n\\r\\n# \n";

// Wine's defaults for a crash: AeDebug starts "winedbg --auto" and winedbg shows its crash
// dialog. The test prefix turns the dialog off; these tests turn it back on meanwhile.
class WineDebuggerDefaults : public testing::Test {
  protected:
    void SetUp() override {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                                "Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug", 0,
                                KEY_QUERY_VALUE, &key));
        char debugger[256] = {};
        DWORD size = sizeof debugger - 1;
        RegQueryValueExA(key, "Debugger", nullptr, nullptr, reinterpret_cast<BYTE*>(debugger),
                         &size);
        char automatic[8] = {};
        size = sizeof automatic - 1;
        RegQueryValueExA(key, "Auto", nullptr, nullptr, reinterpret_cast<BYTE*>(automatic), &size);
        RegCloseKey(key);
        ASSERT_EQ(0, std::string(debugger).find("winedbg --auto")) << debugger;
        ASSERT_STREQ("1", automatic);
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineDbg", 0, KEY_SET_VALUE, &key) ==
            ERROR_SUCCESS) {
            RegDeleteValueA(key, "ShowCrashDialog");
            RegCloseKey(key);
        }
        ClearInterpreterPaths();
    }
    void TearDown() override {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineDbg", 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
            DWORD off = 0;
            RegSetValueExA(key, "ShowCrashDialog", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&off), sizeof off);
            RegCloseKey(key);
        }
        ClearInterpreterPaths();
    }
};

bool NoneLeft() {
    return ProcessesNamed("standin.exe").empty() && ProcessesNamed("ocaml.exe").empty() &&
           ProcessesNamed("winedbg.exe").empty();
}

// An end with code 0 after the first prompt (exit 0, as #quit gives) ends the program; an end
// before it is a start-up failure, with a box (below).
TEST_F(WineDebuggerDefaults, InterpreterEndWithCodeZeroEndsTheProgramAndLeavesNoProcess) {
    ASSERT_TRUE(NoneLeft()) << "an interpreter of an earlier test still runs";
    std::string script = TempDir() + "\\script.txt";
    WriteTextFile(script, std::string(Banner) + "expect go\nout bye\\r\\n\nexit 0\n");
    SetInterpreterPath(HKEY_CURRENT_USER, StandinExe());
    Child program;
    ASSERT_TRUE(StartTestChild(&program, "kestrune-send",
                               {"KESTRUNE_STANDIN_SCRIPT=" + script, "KESTRUNE_TEST_SEND=go"}));
    EXPECT_EQ(0u, WaitForExit(&program, Patience));
    EXPECT_TRUE(WaitFor(NoneLeft, 10000)) << "a process outlived the program";
}

// Any other end after the first prompt (a code of its own, a kill from outside) starts a new
// toplevel in the same console, with the old one's last words and a line naming the code.
TEST(Faults, InterpreterEndWithOtherCodeStartsANewOne) {
    const struct {
        const char* name;
        const char* script;
        bool killedFromHere;
        const char* line;
    } cases[] = {
        {"exit 3", "expect go\nout last words\\r\\n\nexit 3\n", false,
         "go;;\r\nlast words\r\n--- the toplevel ended with exit code 3; restarted ---\r\n"},
        {"killed", "expect never sent\n", true,
         "--- the toplevel ended with exit code 9; restarted ---\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseStandinScript(std::string(Banner) + c.script);
        if (!FrameWindow) {
            ASSERT_TRUE(StartProgram(StandinExe()));
        }
        ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
        size_t from = ConsoleTextNow().size();
        if (c.killedFromHere) {
            std::vector<DWORD> ids = ProcessesNamed("standin.exe");
            ASSERT_EQ(1u, ids.size());
            HANDLE standin = OpenProcess(PROCESS_TERMINATE, FALSE, ids[0]);
            ASSERT_NE(nullptr, standin);
            TerminateProcess(standin, 9);
            CloseHandle(standin);
        } else {
            SubmitText("go;;");
        }
        ASSERT_TRUE(WaitForConsole(std::string(c.line) + "Standin version 1", Patience, from))
            << ConsoleTextNow().substr(from);
        ASSERT_TRUE(WaitForPrompt(from)) << ConsoleTextNow().substr(from);
        EXPECT_TRUE(IsWindow(FrameWindow));
    }
    StopProgram();
}

// A phrase that crashes the real toplevel: the console names the fault, a new toplevel
// answers the next phrase, and neither the crashed one nor a debugger is left.
TEST_F(WineDebuggerDefaults, CrashOfTheToplevelStartsANewOne) {
    ASSERT_TRUE(NoneLeft()) << "an interpreter of an earlier test still runs";
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    std::vector<DWORD> old = ProcessesNamed("ocaml.exe");
    ASSERT_EQ(1u, old.size());
    size_t from = ConsoleTextNow().size();
    SubmitText("(Obj.magic 0 : unit -> unit) ();;");
    std::string line = "(Obj.magic 0 : unit -> unit) ();;\r\n--- the toplevel crashed (0xC0000005, "
                       "access violation); restarted ---\r\n" +
                       OcamlBanner();
    ASSERT_TRUE(WaitForConsole(line, Patience, from - 2)) << ConsoleTextNow().substr(from);
    EXPECT_TRUE(EndsWithPromptMark(ConsoleTextNow()));
    from = ConsoleTextNow().size();
    SubmitText("1+2;;");
    EXPECT_TRUE(WaitForConsole("- : int = 3\r\n# ", Patience, from));
    std::vector<DWORD> now = ProcessesNamed("ocaml.exe");
    ASSERT_EQ(1u, now.size());
    EXPECT_NE(old[0], now[0]);
    EXPECT_TRUE(ProcessesNamed("winedbg.exe").empty());
    StopProgram();
    EXPECT_TRUE(WaitFor(NoneLeft, 10000));
}

// A toplevel that crashes, and whose next start crashes before its first prompt: the
// start-up failure box, then the program ends, once; no restart loop.
TEST_F(WineDebuggerDefaults, NewToplevelThatFailsAtStartUpEndsTheProgram) {
    ASSERT_TRUE(NoneLeft()) << "an interpreter of an earlier test still runs";
    std::string dir = TempDir();
    std::string script = dir + "\\script.txt";
    WriteTextFile(script, "crash-if-run " + dir + "\\started\n" + Banner + "expect go\ncrash\n");
    SetInterpreterPath(HKEY_CURRENT_USER, StandinExe());
    Child program;
    ASSERT_TRUE(StartTestChild(&program, "kestrune-send",
                               {"KESTRUNE_STANDIN_SCRIPT=" + script, "KESTRUNE_TEST_SEND=go"}));
    HWND box = WaitForWindow(program.Id(), "#32770", "Error", Patience);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(0u, MessageBoxText(box).find("The OCaml toplevel ended at start-up:"))
        << MessageBoxText(box);
    HWND edit = FindConsoleEdit(program.Id());
    ASSERT_NE(nullptr, edit);
    EXPECT_NE(std::string::npos,
              ConsoleText(edit).find("--- the toplevel crashed (0xC0000005, access violation); "
                                     "restarted ---\r\n"));
    PressButton(box, IDOK);
    EXPECT_EQ(AccessViolation, WaitForExit(&program, Patience));
    EXPECT_TRUE(WaitFor(NoneLeft, 10000)) << "a process outlived the program";
}

// The output pipe closed by an interpreter that runs on: the console says so once and stays,
// input still reaches the interpreter, and the quit directive ends it.
TEST(Faults, ClosedOutputLeavesTheSessionRunning) {
    std::string log = TempDir() + "\\input.log";
    SetEnvironmentVariableA("KESTRUNE_STANDIN_LOG", log.c_str());
    UseStandinScript(std::string(Banner) + "close\n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    EXPECT_TRUE(WaitForConsole(std::string(OutputClosedLine) + "\r\n")) << ConsoleTextNow();
    SubmitText("1+2;;");
    EXPECT_TRUE(WaitFor([&] { return ReadTextFile(log) == "1+2;;\n"; }, Patience))
        << ReadTextFile(log);
    Pump(500);
    EXPECT_TRUE(IsWindow(FrameWindow));
    std::string text = ConsoleTextNow();
    EXPECT_EQ(text.find(OutputClosedLine), text.rfind(OutputClosedLine)) << "said once";
    EXPECT_EQ(STILL_ACTIVE, InterpreterExitCode());
    StopProgram();
    EXPECT_TRUE(WaitFor([] { return InterpreterExitCode() == 0; }, Patience));
    EXPECT_EQ("1+2;;\n#quit;;\r\n\x1a", ReadTextFile(log)) << "the quit directive comes last";
}

// A shutdown at once after the start waits for the toplevel its run is still starting: that
// one reads the quit directive and ends, and the run's thread is not left starting it (with
// its pipes and its reader) while the program exits.
TEST(Faults, ShutdownRightAfterTheStartWaitsForTheToplevelBeingStarted) {
    UseStandinScript(std::string(Banner) + "expect #quit\nexit 7\n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    EXPECT_EQ(10, SendQuitDirective());
    AwaitInterpreterEnd(Patience);
    EXPECT_EQ(7u, InterpreterExitCode()) << "the toplevel was started and read the quit";
    StopProgram();
}

// Text queued while the interpreter does not read arrives whole and in order once it reads
// again, the quit directive last and once: nothing is taken after it.
TEST(Faults, QueuedTextKeepsItsOrderAndTheQuitDirectiveComesLast) {
    std::string log = TempDir() + "\\input.log";
    SetEnvironmentVariableA("KESTRUNE_STANDIN_LOG", log.c_str());
    UseStandinScript(std::string(Banner) + "sleep 1500\n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    std::string expected;
    for (int i = 0; i < 300; ++i) { // far more than the pipe holds
        std::string piece = "<" + std::to_string(i) + std::string(1000, '.') + ">\n";
        ASSERT_EQ(static_cast<int>(piece.size()), SendToInterpreter(piece.c_str()));
        expected += piece;
    }
    EXPECT_EQ(10, SendQuitDirective());
    EXPECT_EQ(0, SendToInterpreter("late;;\n"));
    EXPECT_EQ(0, SendQuitDirective());
    AwaitInterpreterEnd(Patience);
    EXPECT_TRUE(WaitFor([] { return InterpreterExitCode() == 0; }, Patience));
    EXPECT_TRUE(ReadTextFile(log) == expected + "#quit;;\r\n\x1a") << "input differs";
}

// Odd output arrives whole, and the prompt after it is still recognised.
TEST(Faults, EveryByteValueAndAOneMegabyteLineAreShownWhole) {
    std::string bytes, escaped;
    for (int b = 1; b <= 255; ++b) {
        bytes += static_cast<char>(b);
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02x", b);
        escaped += code;
    }
    std::string unit = "0123456789abcdef";
    std::string line;
    for (int i = 0; i < 65536; ++i)
        line += unit;
    UseStandinScript(std::string(Banner) + "expect bytes;;\nout " + escaped +
                     "\\r\\n# \nexpect line;;\nrepeat 65536 " + unit +
                     "\nout \\r\\n# \nexpect 1+2;;\nout - : int = 3\\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();

    size_t from = ConsoleTextNow().size();
    SubmitText("bytes;;");
    // Bytes from 0x80 on form no UTF-8 sequence in this order: each is its Windows-1252
    // character.
    ASSERT_TRUE(WaitForConsole(u8"\u00ff\r\n# ", Patience, from)) << ConsoleTextNow().substr(from);
    std::string shown = ConsoleTextNow().substr(from);
    EXPECT_EQ("bytes;;\r\n" + Windows1252AsUtf8(bytes) + "\r\n# ", shown)
        << "bytes lost or changed";

    // A line the size of the console's bound goes to the kept text whole: the session has it.
    from = ConsoleTextNow().size();
    SubmitText("line;;");
    ASSERT_TRUE(WaitFor(
        [&] {
            return PromptShown && KeptTextBytes() + static_cast<int64_t>(ConsoleTextNow().size()) >
                                      static_cast<int64_t>(from + line.size());
        },
        60000));
    EXPECT_NE(std::string::npos, SavedSession().find("line;;\r\n" + line + "\r\n# "));

    from = ConsoleTextNow().size();
    SubmitText("1+2;;");
    EXPECT_TRUE(WaitForConsole("- : int = 3\r\n# ", Patience, from));
    StopProgram();
}

// Asks the window of this thread for an answer from a second thread, over and over, and
// counts the times it held the question more than five seconds of its own (the machine's waits
// for a core taken out, harness.h).
struct Watchdog {
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::atomic<int> missed{0};
    HANDLE thread = nullptr;
    AnswerClock clock;

    static DWORD WINAPI Run(LPVOID parameter) {
        Watchdog* self = static_cast<Watchdog*>(parameter);
        while (!self->stop) {
            double raw = 0, ran = 0, server = 0;
            double held = HeldMilliseconds(self->clock, FrameWindow, 20000, &raw, &ran, &server);
            if (held > 5000) {
                ++self->missed;
                std::printf("the window held a WM_NULL %.0f ms of %.0f ms in all; its thread "
                            "ran %.0f ms meanwhile, the wineserver %.0f ms\n",
                            held, raw, ran, server);
            } else {
                ++self->answered;
            }
            Sleep(50);
        }
        return 0;
    }
    void Start() {
        ASSERT_TRUE(StartOwnAnswerClock(&clock));
        thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    }
    void Stop() {
        stop = true;
        while (WaitForSingleObject(thread, 20) == WAIT_TIMEOUT)
            Pump(20);
        CloseHandle(thread);
    }
};

// About 400 KB of short definitions, each a phrase of its own on a line of its own, entered
// as a paste is and sent with one Enter: the interpreter answers the first ones while most
// of the text still waits for it, and its answers fill the output pipe, so both sides must
// keep moving.
TEST(Faults, LargePhraseOfManyDefinitionsIsAnsweredWhileTheWindowAnswers) {
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    Watchdog watchdog;
    watchdog.Start();
    size_t from = ConsoleTextNow().size();
    std::string text;
    int last = 0;
    for (; text.size() < 400000; ++last) {
        if (last > 0)
            text += "\r\n";
        text += "let d" + std::to_string(last) + " = " + std::to_string(last) + ";;";
    }
    AppendToTranscript(text.c_str());
    ReReadInput();
    CodeViewSendCharacter(Console(), '\r');
    --last;
    std::string answer =
        "val d" + std::to_string(last) + " : int = " + std::to_string(last) + "\r\n# ";
    // As long as the answers keep coming: on a busy machine the toplevel takes minutes.
    EXPECT_TRUE(WaitForConsoleWhileChanging(answer, from + 400000))
        << "the answers stopped for 30 s at: "
        << ConsoleTextNow().substr(ConsoleTextNow().size() - 200);
    watchdog.Stop();
    EXPECT_EQ(0, watchdog.missed.load());
    EXPECT_LT(0, watchdog.answered.load());
    StopProgram();
}

// An interpreter that stops reading: a megabyte queued for it holds up neither the window nor
// the end, which the grace after the quit directive bounds.
TEST_F(WineDebuggerDefaults, InterpreterThatStopsReadingHoldsUpNothing) {
    std::string script = TempDir() + "\\script.txt";
    WriteTextFile(script, std::string(Banner) + "sleep 600000\n");
    SetInterpreterPath(HKEY_CURRENT_USER, StandinExe());
    Child program;
    ASSERT_TRUE(StartTestChild(&program, "kestrune-send",
                               {"KESTRUNE_STANDIN_SCRIPT=" + script,
                                "KESTRUNE_TEST_SEND=let s = \"" + std::string(1000, 's') + "\";;",
                                "KESTRUNE_TEST_COPIES=1000"}));
    HWND frame = WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience);
    ASSERT_NE(nullptr, frame);
    HWND edit = nullptr;
    WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience);
    ASSERT_TRUE(WaitForConsolePrompt(edit, Patience));
    Sleep(1000); // the megabyte is queued by now
    DWORD_PTR result;
    EXPECT_TRUE(SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result));
    PostMessageA(frame, WM_CLOSE, 0, 0);
    HWND box = WaitForWindow(program.Id(), "#32770", "Ocaml", Patience);
    ASSERT_NE(nullptr, box);
    PressButton(box, IDYES);
    EXPECT_NE(STILL_ACTIVE, WaitForExit(&program, 10000)) << "the end waited on the input";
    EXPECT_TRUE(WaitFor(NoneLeft, 10000));
}

} // namespace
