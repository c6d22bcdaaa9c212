// What a flood and a long line leave in view, against the real toplevel in a visible window:
// the console shows the flood's newest lines up to its bound, whole and in order, with every
// line in the saved session; a line of 600 KB leaves the phrase, the line's end, the answer and
// the prompt in the console; and what the user typed during a flood lands after the new prompt.
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "console/kept_text.h"
#include "console/output_scan.h"
#include "console/transcript.h"
#include "ground/code_view.h"

#include "tests/win/real_toplevel.h"
#include "tests/win/typing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class FloodView : public RealToplevelTest {
  protected:
    bool Visible() override {
        return true;
    }
    // Until the answer's prompt stands at the end and nothing of the output waits any more:
    // the console and the kept text together hold at least `bytes` more than before.
    bool WaitForWholeAnswer(int64_t sessionBefore, int64_t bytes) {
        return WaitFor(
            [&] {
                return PromptShown &&
                       KeptTextBytes() + static_cast<int64_t>(ConsoleTextNow().size()) >=
                           sessionBefore + bytes;
            },
            90000);
    }
    int64_t Session() {
        return KeptTextBytes() + static_cast<int64_t>(ConsoleTextNow().size());
    }
};

// The numbered lines "line nnnnnn" of `text` that are whole, and whether they run on.
int WholeNumberedLines(const std::string& text, bool* inOrder, long* first) {
    int whole = 0;
    long last = 0;
    *inOrder = true;
    *first = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            break;
        if (end - at == 11 && text.compare(at, 5, "line ") == 0) {
            long n = std::atol(text.c_str() + at + 5);
            if (whole == 0)
                *first = n;
            else if (n != last + 1)
                *inOrder = false;
            last = n;
            ++whole;
        }
        at = end + 2;
    }
    return whole;
}

TEST_F(FloodView, AFloodLeavesItsNewestLinesUpToTheBoundAndAllOfThemInSave) {
    const long lines = 100000;
    const std::string phrase = "for i = 1 to 100000 do Printf.printf \"line %06d\\n\" i done;;";
    int64_t before = Session();
    TypeText(phrase);
    PressEnter();
    ASSERT_TRUE(WaitForWholeAnswer(before, lines * 13)) << Session() - before;
    std::string text = ConsoleTextNow();
    bool inOrder = false;
    long first = 0;
    int whole = WholeNumberedLines(text, &inOrder, &first);
    EXPECT_GE(whole, 9001) << "the console shows " << text.size() << " bytes";
    EXPECT_LE(text.size(), static_cast<size_t>(ConsoleTextLimit));
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(lines, first + whole - 1) << "the newest lines, up to the last";
    EXPECT_EQ("line 100000\r\n- : unit = ()\r\n# ", text.substr(text.size() - 30));

    std::string saved = SavedSession();
    size_t start = saved.find(phrase);
    ASSERT_NE(std::string::npos, start);
    int all = WholeNumberedLines(saved.substr(start), &inOrder, &first);
    EXPECT_EQ(lines, all);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(1, first);
}

TEST_F(FloodView, ALongLineLeavesThePhraseTheLinesEndTheAnswerAndThePrompt) {
    const std::string phrase = "print_string (String.make 600_000 'k' ^ \"end\");;";
    int64_t before = Session();
    TypeText(phrase);
    PressEnter();
    ASSERT_TRUE(WaitForWholeAnswer(before, 600000)) << Session() - before;
    std::string text = ConsoleTextNow();
    EXPECT_NE(std::string::npos, text.find(OcamlBanner())) << "the banner stays too";
    size_t at = text.find("# " + phrase + "\r\n");
    ASSERT_NE(std::string::npos, at) << "the phrase stays";
    const std::string end = "kkkkend- : unit = ()\r\n# ";
    EXPECT_EQ(text.size() - end.size(), text.rfind(end))
        << "the line's end, the answer, the prompt";
    EXPECT_EQ(std::string(600000, 'k'), text.substr(at + phrase.size() + 4, 600000));
    EXPECT_TRUE(PromptShown);
}

TEST_F(FloodView, TypeAheadDuringAFloodLandsAfterTheNewPrompt) {
    int64_t before = Session();
    TypeText("for i = 1 to 300000 do Printf.printf \"line %06d\\n\" i done;;");
    PressEnter();
    // Typed while the flood is going in.
    ASSERT_TRUE(WaitFor([&] { return Session() > before + 100000; }, 30000));
    TypeText("1+2;;");
    ASSERT_TRUE(WaitForWholeAnswer(before, 300000 * 13)) << Session() - before;
    std::string text = ConsoleTextNow();
    const std::string tail = "line 300000\r\n- : unit = ()\r\n# 1+2;;";
    EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
    PressEnter();
    EXPECT_TRUE(WaitForConsole("# 1+2;;\r\n- : int = 3\r\n# ", 30000, text.size() - 10))
        << ConsoleTextNow().substr(ConsoleTextNow().size() - 60);
}

} // namespace
