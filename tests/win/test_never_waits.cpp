// The window never waits on another process: kestrune.exe driven from outside with an
// assistant that never answers (the relay in front of the real toplevel, silent from its
// second start on), and with a toplevel on the PATH that never tells its version; all the while
// the window answers a WM_NULL from this process within 50 ms of its own (the time the machine
// kept a thread waiting for a core taken out, harness.h), and typing goes on.
#include "tests/win/checked_steps.h"
#include "tests/win/harness.h"

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

constexpr DWORD Patience = 30000;
// The most any wait on the window's thread may take.
constexpr DWORD Answer = 50;
// How long one ping waits for its answer: a window held that long is surely held.
constexpr DWORD HeldLimit = 5000;
// Longer than the assistant may take to start.
constexpr DWORD AssistantWait = 40000;

class NeverWaits : public testing::Test {
  protected:
    void SetUp() override {
        ClearInterpreterPaths();
    }
    void TearDown() override {
        ClearInterpreterPaths();
    }

    // Starts kestrune.exe on `interpreter` with `environment`, and waits for the first prompt.
    void Start(const std::string& interpreter, const std::vector<std::string>& environment) {
        SetInterpreterPath(HKEY_CURRENT_USER, interpreter);
        ASSERT_TRUE(StartChild(&program, KestruneExe(), "", environment));
        ASSERT_TRUE(
            WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience));
        ASSERT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
        frame = WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience);
        bar = FindStatusBar(program.Id());
        ASSERT_NE(nullptr, bar);
        ASSERT_TRUE(StartAnswerClock(&clock));
    }

    // Pings the window for `milliseconds` (or until `until` holds): every WM_NULL must be
    // answered within Answer of the window's own time. Returns how many were not; the longest
    // of them is told on the test's output.
    int PingFor(DWORD milliseconds, const std::function<bool()>& until = nullptr) {
        int missed = 0;
        double worst = 0, worstRaw = 0, worstRan = 0, worstServer = 0;
        DWORD start = GetTickCount();
        while (GetTickCount() - start < milliseconds && !(until && until())) {
            double raw = 0, ran = 0, server = 0;
            double held = HeldMilliseconds(clock, frame, HeldLimit, &raw, &ran, &server);
            if (held > Answer) {
                ++missed;
                if (held > worst)
                    worst = held, worstRaw = raw, worstRan = ran, worstServer = server;
            }
            Sleep(10);
        }
        if (missed)
            std::printf("%d pings held over %lu ms; the longest %.1f ms of %.1f ms in all, "
                        "while the window's thread ran %.1f ms and the wineserver %.1f ms\n",
                        missed, Answer, worst, worstRaw, worstRan, worstServer);
        return missed;
    }

    Child program;
    AnswerClock clock;
    HWND edit = nullptr;
    HWND frame = nullptr;
    HWND bar = nullptr;
};

// Tab as a keyboard posts it: the program's message loop makes its character.
void PostTab(HWND edit) {
    PostMessageW(edit, WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(edit, WM_KEYUP, VK_TAB, 0xC0000001);
}

std::string InputOf(const std::string& text) {
    size_t prompt = text.rfind("# ");
    return prompt == std::string::npos ? text : text.substr(prompt + 2);
}

TEST_F(NeverWaits, TabAndF1WithAnAssistantThatNeverAnswersLeaveTheWindowAnswering) {
    std::string logs = TempDir();
    std::string ocaml = OcamlExe();
    std::string root = ocaml.substr(0, ocaml.rfind("\\bin\\"));
    std::string lib = FileExists((root + "\\lib\\ocaml\\stdlib.cma").c_str())
                          ? root + "\\lib\\ocaml"
                          : root + "\\lib";
    std::string relay = StandinExe();
    relay = relay.substr(0, relay.rfind('\\') + 1) + "relay.exe";
    Start(relay,
          {"OCAMLLIB=" + lib, "KESTRUNE_RELAY_TARGET=" + ocaml, "KESTRUNE_RELAY_LOG_DIR=" + logs,
           "KESTRUNE_RELAY_SILENT_AFTER=" + logs + "\\first-started"});

    PostCharacters(edit, "List.ma");
    ASSERT_TRUE(WaitForConsoleText(edit, "# List.ma", Patience));
    PostTab(edit);
    // The assistant is being started: the window answers, and says what it waits for.
    EXPECT_EQ(0, PingFor(Patience, [&] {
                  return StatusBarPart(bar, 0) ==
                         "Starting the assistant toplevel for completion...";
              }));
    EXPECT_EQ("Starting the assistant toplevel for completion...", StatusBarPart(bar, 0));
    // Typing goes on while the question is out; F1 on a library name asks too.
    PostCharacters(edit, " + List.length");
    EXPECT_TRUE(WaitForConsoleText(edit, "# List.ma + List.length", Patience)) << ConsoleText(edit);
    PostMessageW(edit, WM_KEYDOWN, VK_F1, 1);
    PostMessageW(edit, WM_KEYUP, VK_F1, 0xC0000001);
    EXPECT_EQ(0, PingFor(1000));
    EXPECT_EQ(nullptr, WaitForWindow(program.Id(), "#32770", nullptr, 0)) << "no box yet";

    // The start gives up in its time: both questions with it, said in the status bar.
    const std::string gaveUp =
        "The assistant toplevel did not start in time: no completion this time.";
    EXPECT_EQ(0, PingFor(AssistantWait, [&] { return StatusBarPart(bar, 0) == gaveUp; }));
    EXPECT_EQ(gaveUp, StatusBarPart(bar, 0));
    EXPECT_EQ(0, PingFor(1000));
    EXPECT_EQ(nullptr, WaitForWindow(program.Id(), "#32770", nullptr, 0))
        << "the F1 that waited is given up";
    EXPECT_EQ("List.ma + List.length", InputOf(ConsoleText(edit))) << "the Tab is given up";

    // The session is untouched: the phrase is answered.
    PostCharacters(edit, ";;\r");
    EXPECT_TRUE(WaitForConsoleText(edit, "Error", Patience)) << ConsoleText(edit);
    CloseWithYes(&program);
}

TEST_F(NeverWaits, AHugeInterfaceIsReadWhileTheWindowAnswers) {
    // A copy of the toplevel whose list.mli goes on for 12 MB after its own text.
    std::string ocaml = OcamlExe();
    std::string root = ocaml.substr(0, ocaml.rfind("\\bin\\"));
    std::string copy = TempDir() + "\\ocaml";
    ASSERT_TRUE(MakeFolder(copy));
    ASSERT_TRUE(CopyFolderFiles(root + "\\bin", copy + "\\bin"));
    ASSERT_TRUE(CopyFolderFiles(root + "\\lib", copy + "\\lib"));
    std::string lib = copy + "\\lib";
    if (FileExists((root + "\\lib\\ocaml\\stdlib.cma").c_str())) {
        ASSERT_TRUE(CopyFolderFiles(root + "\\lib\\ocaml", copy + "\\lib\\ocaml"));
        lib += "\\ocaml";
    }
    std::string list = ReadTextFile(lib + "\\list.mli");
    ASSERT_NE(std::string::npos, list.find("val map")) << lib;
    std::string padding;
    for (int i = 0; padding.size() < (12u << 20); ++i)
        padding +=
            "val pad" + std::to_string(i) + " : int -> int\n(** Padding, [code] {b bold}. *)\n";
    ASSERT_TRUE(WriteTextFile(lib + "\\list.mli", list + padding));
    Start(copy + "\\bin\\ocaml.exe", {});

    PostCharacters(edit, "List.map");
    ASSERT_TRUE(WaitForConsoleText(edit, "# List.map", Patience));
    PostMessageW(edit, WM_KEYDOWN, VK_F1, 1);
    PostMessageW(edit, WM_KEYUP, VK_F1, 0xC0000001);
    // The type shows when the assistant has answered, and its doc under it once the file is
    // read; all the while the window answers.
    int line = static_cast<int>(SendMessageW(edit, SCI_TEXTHEIGHT, 0, 0));
    int height = 0;
    EXPECT_EQ(0, PingFor(AssistantWait, [&] {
                  HWND tip = FindCallTip(program.Id());
                  RECT box = {};
                  height = tip && GetWindowRect(tip, &box) ? box.bottom - box.top : 0;
                  return height >= 3 * line;
              }));
    EXPECT_GE(height, 3 * line) << "no doc under the type";
    EXPECT_EQ("List.map", InputOf(ConsoleText(edit)));
    CloseWithYes(&program);
}

TEST_F(NeverWaits, TheChooserOpensAtOnceWithAToplevelThatNeverTellsItsVersion) {
    // An ocaml.exe on the PATH that sleeps whatever it is asked.
    std::string dir = TempDir();
    std::string folder = dir + "\\silent\\bin";
    ASSERT_TRUE(MakeFolder(dir + "\\silent") && MakeFolder(folder));
    std::string silent = folder + "\\ocaml.exe";
    ASSERT_TRUE(CopyFileA(StandinExe().c_str(), silent.c_str(), FALSE));
    std::string script = dir + "\\sleep.txt";
    ASSERT_TRUE(WriteTextFile(script, "sleep 60000\n"));
    char path[32767] = {};
    GetEnvironmentVariableA("PATH", path, sizeof path);
    std::string own = path;
    // The program inherits this process's PATH, the folder first.
    SetEnvironmentVariableA("PATH", (folder + ";" + own).c_str());
    Start(OcamlExe(), {"KESTRUNE_STANDIN_SCRIPT=" + script});
    SetEnvironmentVariableA("PATH", own.c_str());

    PostMessageA(frame, WM_COMMAND, 285, 0); // IDM_CHOOSE_TOPLEVEL
    HWND dialog = WaitForWindow(program.Id(), "#32770", "Choose toplevel", Patience);
    ASSERT_NE(nullptr, dialog);
    HWND list = GetDlgItem(dialog, 321); // IDC_TOPLEVEL_LIST
    auto entry = [&](int index) {
        wchar_t text[2048] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, index, 0) < 2048)
            SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
        return Utf8FromWide(text);
    };
    // Open while the silent toplevel is still being asked.
    EXPECT_EQ("On the PATH: asking its version... (" + silent + ")", entry(0));
    EXPECT_EQ(3, SendMessageW(list, LB_GETCOUNT, 0, 0)) << "the PATH's, the stored one, Browse";
    const std::string stored = "Stored choice: OCaml " + OcamlVersion() + " (" + OcamlExe() + ")";
    EXPECT_EQ(0, PingFor(Patience, [&] {
                  return entry(0).find("asking") == std::string::npos && entry(1) == stored;
              }));
    EXPECT_EQ("On the PATH: does not answer (" + silent + ")", entry(0));
    EXPECT_EQ(stored, entry(1));
    EXPECT_EQ(1, SendMessageW(list, LB_GETCURSEL, 0, 0)) << "the running one stays selected";
    PressButton(dialog, IDCANCEL);
    CloseWithYes(&program);
}

// The clock itself: a window whose thread is held (suspended here, as a wait on another
// process would hold it) is caught, on a busy machine as on a quiet one.
TEST_F(NeverWaits, AWindowWhoseThreadIsHeldIsCaught) {
    Start(OcamlExe(), {});
    HANDLE thread =
        OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(frame, nullptr));
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(0, PingFor(500));
    ASSERT_NE(static_cast<DWORD>(-1), SuspendThread(thread));
    double raw = 0;
    double held = HeldMilliseconds(clock, frame, 300, &raw);
    ResumeThread(thread);
    CloseHandle(thread);
    EXPECT_GE(held, 250) << "of " << raw << " ms in all";
    EXPECT_EQ(0, PingFor(500));
    CloseWithYes(&program);
}

// This thread's own processor time, in milliseconds.
double ThreadMilliseconds() {
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    auto milliseconds = [](const FILETIME& time) {
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime) /
               1e4;
    };
    return milliseconds(kernel) + milliseconds(user);
}

// The clock reads the threads it means: a window of this thread that computes for 600 ms of
// its own time before it answers is held for that time, and the clock saw this thread run
// it, not another (the wineserver, which Z:\proc\self names under Wine). The loop asks the
// server for its time only every 20 ms, which leaves the server all but idle.
TEST(AnswerClock, AWindowWhoseThreadComputesIsHeldForItsOwnTime) {
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    AnswerClock clock;
    ASSERT_TRUE(StartOwnAnswerClock(&clock));
    std::atomic<bool> asking(false), answered(false);
    double held = 0, ran = 0;
    std::thread watcher([&] {
        asking = true;
        held = HeldMilliseconds(clock, window, 20000, nullptr, &ran);
        answered = true;
    });
    while (!asking)
        Sleep(1);
    double start = ThreadMilliseconds();
    for (DWORD since = GetTickCount(); ThreadMilliseconds() - start < 600;) {
        while (GetTickCount() - since < 20) {
        }
        since = GetTickCount();
    }
    WaitFor([&] { return answered.load(); }, 30000);
    watcher.join();
    DestroyWindow(window);
    EXPECT_GE(ran, 300) << "the window's thread, as the clock read it";
    EXPECT_GE(held, 300) << "held " << held << " ms while its thread ran " << ran << " ms";
}

} // namespace
