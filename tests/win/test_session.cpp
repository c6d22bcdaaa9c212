// The bounded console and the whole session: floods from the stand-in pass the console's
// bound, the console stays under it with its prompt and input in place, and Save writes every
// byte of the session once, in order, from the kept text and the console; with no temporary
// file the output still shows and Save says what was lost. Against the real toplevel, the poll
// runs fast for an answer and slows down when idle.
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "console/kept_text.h"
#include "console/output_scan.h"
#include "console/transcript.h"
#include "console/transcript_file.h"
#include "ground/code_view.h"
#include "interp/interp.h"
#include "console/poll_timing.h"
#include "console/poll.h"

#include "tests/win/real_toplevel.h"
#include "tests/win/typing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Everything the session shows: kept text and console, as byte counts.
int64_t SessionBytes() {
    return KeptTextBytes() + LostTextBytes() + static_cast<int64_t>(ConsoleTextNow().size());
}

// Output of several sizes: the first fill the console, a small one past the bound trims it
// through the ordinary trim, a flood goes mostly straight to the kept text.
TEST(ConsoleBound, FloodsTrimUnderTheBoundAndSaveWritesEveryLineOnceInOrder) {
    constexpr size_t Quarter = ConsoleTextLimit / 4;
    const struct {
        const char* tag;
        size_t size;
    } floods[] = {{"a", Quarter}, {"b", Quarter},
                  {"c", Quarter}, {"d", Quarter},
                  {"g", 60000},   {"e", static_cast<size_t>(ConsoleFloodShown) + 3000000},
                  {"f", 40000}};
    std::string script = "out OCaml\\r\\n# \n";
    for (size_t i = 0; i < sizeof floods / sizeof floods[0]; ++i)
        script += "expect <" + std::to_string(i) + ">\nflood " + std::to_string(floods[i].size) +
                  " " + floods[i].tag + "\n";
    script += "expect <end>\nout \\r\\n# \n";
    UseStandinScript(script);
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    TypeText("abc"); // type-ahead stays the input behind all the output
    std::string session = "OCaml\r\n# ";
    for (size_t i = 0; i < sizeof floods / sizeof floods[0]; ++i) {
        SCOPED_TRACE(floods[i].tag);
        SendToInterpreter(("<" + std::to_string(i) + ">").c_str());
        session += StandinFlood(floods[i].size, floods[i].tag);
        ASSERT_TRUE(WaitFor(
            [&] { return SessionBytes() == static_cast<int64_t>(session.size()) + 3; }, 30000))
            << SessionBytes();
        std::string text = ConsoleTextNow();
        EXPECT_LE(text.size(), static_cast<size_t>(ConsoleTextLimit));
        EXPECT_EQ("abc", text.substr(text.size() - 3));
        EXPECT_EQ(static_cast<int>(text.size()) - 3, OutputEnd);
    }
    EXPECT_GT(KeptFileBytes(), 3000000) << "the kept text is in the temporary file";
    SendToInterpreter("<end>");
    session += "\r\n# ";
    ASSERT_TRUE(WaitForConsole("\r\n# abc")) << ConsoleTextNow().size();
    std::string text = ConsoleTextNow();
    EXPECT_LE(text.size(), static_cast<size_t>(ConsoleTextLimit));
    EXPECT_TRUE(PromptShown);
    EXPECT_EQ(static_cast<int>(text.size()) - 3, OutputEnd);
    TypeText("d");
    EXPECT_EQ("\r\n# abcd", ConsoleTextNow().substr(ConsoleTextNow().size() - 8));

    std::string saved = SavedSession();
    std::string expected = session + "abcd\r\n";
    ASSERT_EQ(expected.size(), saved.size());
    EXPECT_TRUE(expected == saved)
        << "the saved session differs at "
        << std::mismatch(expected.begin(), expected.end(), saved.begin()).first - expected.begin();
    StopProgram();
}

// Output that comes faster than the console shows it: every poll brings more, so what waits
// to go in front of the newest piece never goes in. It must not pile up past the console's
// bound (it once grew until the program ran out of memory); the session stays whole.
TEST(ConsoleBound, OutputFasterThanTheConsoleWaitsNoMoreThanTheBound) {
    const size_t size = 3 * static_cast<size_t>(ConsoleTextLimit);
    UseStandinScript("out OCaml\\r\\n# \nexpect go\nflood " + std::to_string(size) +
                     " s\nout \\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    const std::string session = "OCaml\r\n# " + StandinFlood(size, "s") + "\r\n# ";
    SendToInterpreter("go");
    // Polls far apart, with no message handled between them: each brings megabytes.
    // Until the prompt after the flood (the banner's still stands before it).
    const int64_t before = SessionBytes();
    DWORD start = GetTickCount();
    while (!(PromptShown && SessionBytes() > before) && GetTickCount() - start < 90000) {
        Sleep(150);
        PumpOutput();
    }
    ASSERT_TRUE(PromptShown);
    EXPECT_LE(static_cast<int64_t>(session.size()) - SessionBytes(), ConsoleTextLimit)
        << "waiting at the prompt";
    ShowPendingOutput();
    EXPECT_EQ(static_cast<int64_t>(session.size()), SessionBytes());
    std::string saved = SavedSession();
    ASSERT_EQ(session.size() + 2, saved.size());
    EXPECT_TRUE(session + "\r\n" == saved)
        << "the saved session differs at "
        << std::mismatch(session.begin(), session.end(), saved.begin()).first - session.begin();
    StopProgram();
}

TEST(ConsoleBound, WithoutATemporaryFileOutputShowsAndSaveSaysWhatWasLost) {
    // More than the console holds: the older part goes to the kept text, past its memory cap.
    const size_t size =
        static_cast<size_t>(ConsoleTextLimit) + static_cast<size_t>(KeptMemoryCap) + 3000000;
    UseStandinScript("out OCaml\\r\\n# \nexpect go\nflood " + std::to_string(size) +
                     " f\nout \\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    // The kept text makes its file at the first trim; the test's own files keep their folder.
    char tmp[MAX_PATH] = {};
    char temp[MAX_PATH] = {};
    GetEnvironmentVariableA("TMP", tmp, sizeof tmp);
    GetEnvironmentVariableA("TEMP", temp, sizeof temp);
    std::string missing = TempDir() + "\\no\\such\\folder";
    SetEnvironmentVariableA("TMP", missing.c_str());
    SetEnvironmentVariableA("TEMP", missing.c_str());
    SendToInterpreter("go");
    const std::string session = "OCaml\r\n# " + StandinFlood(size, "f") + "\r\n# ";
    ASSERT_TRUE(
        WaitFor([&] { return SessionBytes() == static_cast<int64_t>(session.size()); }, 30000))
        << SessionBytes();
    std::string text = ConsoleTextNow();
    EXPECT_TRUE(session.compare(session.size() - text.size(), text.size(), text) == 0)
        << "the console shows the end of the output";
    EXPECT_TRUE(PromptShown);
    EXPECT_EQ(0, KeptFileBytes());
    int64_t lost = LostTextBytes();
    ASSERT_GT(lost, 0);
    EXPECT_LE(KeptTextBytes(), KeptMemoryCap);

    SetEnvironmentVariableA("TMP", tmp);
    SetEnvironmentVariableA("TEMP", temp);
    char note[160];
    int32_t noteLength = FormatLostOutputNote(lost, note, sizeof note);
    std::string saved = SavedSession();
    std::string expected = std::string(note, static_cast<size_t>(noteLength)) +
                           session.substr(static_cast<size_t>(lost)) + "\r\n";
    EXPECT_EQ(0u, saved.find("[" + std::to_string(lost) + " bytes of older output were lost"));
    EXPECT_TRUE(expected == saved) << "saved " << saved.size() << ", expected " << expected.size();
    StopProgram();
}

class LongOcamlSession : public RealToplevelTest {};

// Half a million lines from the real toplevel: the console trims, keeping at least 200,000 of
// the newest lines, and Save writes every line of the session, once and in order.
TEST_F(LongOcamlSession, TheConsoleHoldsTwoHundredThousandLinesAndSaveWritesThemAll) {
    constexpr int Lines = 500000;
    std::string before = ConsoleTextNow();
    const std::string phrase =
        "for i = 1 to " + std::to_string(Lines) + " do Printf.printf \"%d\\n\" i done;;";
    TypeText(phrase);
    PressEnter();
    ASSERT_TRUE(WaitForPromptAfter("- : unit = ()", before.size(), 120000))
        << ConsoleTextNow().substr(ConsoleTextNow().size() - 200);
    ShowPendingOutput();
    EXPECT_GE(CodeViewLineCount(Console()), 200000);
    EXPECT_GT(KeptTextBytes(), 0) << "the console was trimmed";
    std::string expected = before + phrase + "\r\n";
    for (int i = 1; i <= Lines; ++i)
        expected += std::to_string(i) + "\r\n";
    expected += "- : unit = ()\r\n# ";
    std::string saved = SavedSession();
    // Save ends the last line.
    ASSERT_EQ(expected.size() + 2, saved.size());
    EXPECT_TRUE(expected + "\r\n" == saved)
        << "the saved session differs at "
        << std::mismatch(expected.begin(), expected.end(), saved.begin()).first - expected.begin();
}

class PollOcaml : public RealToplevelTest {};

TEST_F(PollOcaml, APhraseIsAnsweredAtTheFastPollWhichSlowsDownWhenIdle) {
    ASSERT_TRUE(WaitFor([] { return CurrentPollPeriod() == SlowPollMilliseconds; }, 5000));
    size_t before = ConsoleTextNow().size();
    TypeText("1+2;;");
    PressEnter();
    EXPECT_EQ(FastPollMilliseconds, CurrentPollPeriod());
    ASSERT_TRUE(WaitForConsole("- : int = 3\r\n# ", 30000, before)) << ConsoleTextNow();
    EXPECT_EQ(FastPollMilliseconds, CurrentPollPeriod()) << "the answer came at the fast poll";
    EXPECT_TRUE(WaitFor([] { return CurrentPollPeriod() == SlowPollMilliseconds; }, 5000))
        << "the poll slows down once the toplevel is quiet";
}

} // namespace
