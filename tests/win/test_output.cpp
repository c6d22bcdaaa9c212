// Output arriving from the real toplevel while the user works: every byte of it in its place
// (floods, blanks at the start of a poll, NUL bytes), a selection in older text left alone,
// and type-ahead that waits after the output to become the next phrase.
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "console/kept_text.h"
#include "console/output_scan.h"
#include "console/transcript.h"
#include "ground/code_view.h"

#include "tests/win/real_toplevel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class Output : public RealToplevelTest {
  protected:
    // Types the phrase, Enter, and waits until the console holds `answer` after it; returns
    // what followed the banner's prompt.
    std::string Answer(const std::string& phrase, const std::string& answer) {
        size_t before = ConsoleTextNow().size();
        TypeText(phrase);
        PressEnter();
        EXPECT_TRUE(WaitForConsole(answer + "\r\n# ", 60000, before)) << ConsoleTextNow();
        Pump(200); // nothing more may follow
        return ConsoleTextNow().substr(before);
    }
    // A busy wait the toplevel can print between, so that its output spans several polls.
    void DefineWait() {
        Answer("let wait s = let t = Sys.time () in while Sys.time () -. t < s do () done;;",
               "val wait : float -> unit = <fun>");
    }
};

TEST_F(Output, FloodOfShortLinesArrivesWholeAndInOrder) {
    const int lines = 100000;
    std::string expected = "for i = 1 to 100000 do Printf.printf \"line %06d\\n\" i done;;\r\n";
    for (int i = 1; i <= lines; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "line %06d\r\n", i);
        expected += line;
    }
    expected += "- : unit = ()\r\n# ";
    // 1.3 MB: more than the console holds, so the lines are read back from the saved session.
    TypeText("for i = 1 to 100000 do Printf.printf \"line %06d\\n\" i done;;");
    PressEnter();
    ASSERT_TRUE(WaitFor(
        [&] {
            return PromptShown && KeptTextBytes() + static_cast<int64_t>(ConsoleTextNow().size()) >
                                      static_cast<int64_t>(expected.size());
        },
        60000));
    std::string session = SavedSession();
    size_t start = session.find("for i = 1 to 100000");
    ASSERT_NE(std::string::npos, start);
    std::string got = session.substr(start, session.size() - start - 2);
    // Counted first, so a failure says how many lines came out damaged.
    int whole = 0;
    size_t at = got.find("\r\n") + 2;
    for (int i = 1; i <= lines; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "line %06d\r\n", i);
        if (got.compare(at, 13, line) != 0)
            break;
        ++whole;
        at += 13;
    }
    EXPECT_EQ(lines, whole) << "first damaged line: " << got.substr(at, 40);
    EXPECT_TRUE(expected == got) << "the session is not the phrase, the lines and the prompt";
    EXPECT_LE(ConsoleTextNow().size(), static_cast<size_t>(ConsoleTextLimit));
}

TEST_F(Output, IndentedLinesPrintedOverSeveralPollsKeepTheirBlanks) {
    DefineWait();
    std::string got = Answer(
        "for i = 1 to 4 do Printf.printf \"\\n    step %d\" i; flush stdout; wait 0.3 done;;",
        "- : unit = ()");
    // Only the answer's own opening line break and blanks go.
    EXPECT_NE(std::string::npos,
              got.find(";;\r\nstep 1\r\n    step 2\r\n    step 3\r\n    step 4- : unit = ()\r\n# "))
        << got;
}

TEST_F(Output, NulInOutputIsDroppedAndTheNextPhraseIsAnswered) {
    EXPECT_EQ("Printf.printf \"x%cy\\n\" (Char.chr 0);;\r\nxy\r\n- : unit = ()\r\n# ",
              Answer("Printf.printf \"x%cy\\n\" (Char.chr 0);;", "- : unit = ()"));
    EXPECT_TRUE(PromptShown);
    EXPECT_EQ("1+1;;\r\n- : int = 2\r\n# ", Answer("1+1;;", "- : int = 2"));
}

TEST_F(Output, SelectionInOlderTextSurvivesArrivingOutput) {
    DefineWait();
    std::string before = ConsoleTextNow();
    TypeText("for i = 1 to 3 do print_endline \"tick\"; wait 0.3 done;;");
    PressEnter();
    const int from = 6; // "version" in the banner
    const int to = 13;
    SendMessageA(Console(), EM_SETSEL, from, to);
    ASSERT_TRUE(WaitForConsole("- : unit = ()\r\n# ", 30000, before.size())) << ConsoleTextNow();
    Pump(200);
    DWORD start = 0;
    DWORD end = 0;
    ConsoleSelection(&start, &end);
    EXPECT_EQ(static_cast<DWORD>(from), start);
    EXPECT_EQ(static_cast<DWORD>(to), end);
    std::string text = ConsoleTextNow();
    EXPECT_EQ("version", text.substr(from, to - from));
    EXPECT_EQ(before + "for i = 1 to 3 do print_endline \"tick\"; wait 0.3 done;;\r\n"
                       "tick\r\ntick\r\ntick\r\n- : unit = ()\r\n# ",
              text);
}

TEST_F(Output, TypeAheadStandsAfterTheNewPromptAndIsSentByTheNextEnter) {
    DefineWait();
    std::string before = ConsoleTextNow();
    TypeText("wait 1.5; 7;;");
    PressEnter();
    TypeText("8;;"); // while the toplevel computes
    EXPECT_FALSE(PromptShown);
    ASSERT_TRUE(WaitForConsole("- : int = 7\r\n# 8;;", 30000, before.size())) << ConsoleTextNow();
    EXPECT_TRUE(PromptShown);
    EXPECT_EQ(before + "wait 1.5; 7;;\r\n- : int = 7\r\n# 8;;", ConsoleTextNow());
    PressEnter();
    ASSERT_TRUE(WaitForConsole("- : int = 8\r\n# ", 30000, before.size())) << ConsoleTextNow();
    EXPECT_EQ(before + "wait 1.5; 7;;\r\n- : int = 7\r\n# 8;;\r\n- : int = 8\r\n# ",
              ConsoleTextNow());
}

} // namespace
