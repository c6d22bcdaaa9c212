// A rejected phrase comes back after the new prompt with the reported characters selected:
// with the real toplevel's "Line L, characters C1-C2:" reports, and with the stand-in for the
// older "Characters N-M:" form and the odd arrivals the real one never produces.
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "console/transcript.h"
#include "input/phrase.h"
#include "interp/interp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The doubled backslashes reach the script as written escapes, while the plain \n ends the script
// line. The text ends in "# " because StartWithReport and the empty-history test wait for a prompt
// before going on.
const char Banner[] = "out         OCaml version 4.13.1\\r\\n\\r\\n# \n";

struct Selection {
    std::string text;  // the selected characters
    std::string input; // everything after the new prompt
};

// The selection's offsets index the console's text directly, so they match only while that text is
// ASCII, as in these cases; a line break counts as two, CR and LF. The input starts at the prompt
// itself, so expected values begin with "# ".
Selection CurrentSelection() {
    DWORD start = 0;
    DWORD end = 0;
    ConsoleSelection(&start, &end);
    std::string text = ConsoleTextNow();
    int prompt = PromptIndex();
    Selection selection;
    selection.text = text.substr(start, end - start);
    selection.input = text.substr(static_cast<size_t>(prompt));
    return selection;
}

struct RealCase {
    const char* name;
    // One entry for each line of the phrase; in the recalled text the later lines follow a CR LF
    // and a two-space indent.
    std::vector<std::string> phrase;
    std::string selected;
    std::string recalled; // the input after the new prompt
};

class RealReport : public testing::TestWithParam<RealCase> {};

// The selection is read once, with no wait of its own, so the mark must already be made when
// EnterPhrase returns.
TEST_P(RealReport, SelectsTheOffendingCharactersOfTheRecalledPhrase) {
    const RealCase& c = GetParam();
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt());
    ASSERT_TRUE(EnterPhrase(c.phrase)) << ConsoleTextNow();
    Selection selection = CurrentSelection();
    EXPECT_EQ(c.selected, selection.text);
    EXPECT_EQ(c.recalled, selection.input);
    StopProgram();
}

// A span over lines includes the break and the indent: TypeErrorOverLines selects 5 + 2 + 2 + 3 =
// 12 characters.
INSTANTIATE_TEST_SUITE_P(
    ErrorMarking, RealReport,
    testing::Values(
        RealCase{"SyntaxError", {"let x = ;;"}, ";;", "# let x = ;;"},
        RealCase{"UnboundValue", {"foo;;"}, "foo", "# foo;;"},
        RealCase{"UnboundOnSecondLine", {"let x =", "y;;"}, "y", "# let x =\r\n  y;;"},
        RealCase{"IllegalCharacter", {"let y = 1 \\ 2;;"}, "\\", "# let y = 1 \\ 2;;"},
        RealCase{"TypeError", {"let x = 1 + \"abc\";;"}, "\"abc\"", "# let x = 1 + \"abc\";;"},
        RealCase{"UnboundConstructor", {"let w = B 3;;"}, "B", "# let w = B 3;;"},
        RealCase{"TypeErrorOverLines",
                 {"let mm : int =", "\"a\" ^", "\"b\";;"},
                 "\"a\" ^\r\n  \"b\"",
                 "# let mm : int =\r\n  \"a\" ^\r\n  \"b\";;"},
        RealCase{"TwoPlacesSelectTheErrors", {"let ( x ;;"}, ";;", "# let ( x ;;"}),
    [](const testing::TestParamInfo<RealCase>& info) { return std::string(info.param.name); });

TEST(ErrorMarking, SuccessfulPhraseAndWarningSelectAndRecallNothing) {
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt());
    for (const char* phrase : {"1+2;;", "let g x = let y = 1 in x;;"}) {
        SCOPED_TRACE(phrase);
        ASSERT_TRUE(EnterPhrase({phrase})) << ConsoleTextNow();
        Selection selection = CurrentSelection();
        EXPECT_EQ("", selection.text);
        EXPECT_EQ("# ", selection.input);
    }
    // Without this check the loop would also pass if the second phrase had drawn no warning at
    // all.
    EXPECT_NE(std::string::npos, ConsoleTextNow().find("Warning 26")) << ConsoleTextNow();
    StopProgram();
}

// The stand-in answers the first phrase with `report`, then prompts again.
void StartWithReport(const std::string& report) {
    // The report must be whole script lines, each ending in \n, and must print the next "# "
    // itself or arrange for it later.
    UseStandinScript(std::string(Banner) + "expect ;;\n\n" + report);
    // A failed ASSERT here leaves only this helper; the calling test still runs on.
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt());
}

TEST(ErrorMarking, OldCharactersFormMarksTheSpan) {
    // Offsets count from zero after the prompt and the end is exclusive: in "let x = ;;" the two
    // semicolons are 8 and 9, hence 8-10.
    StartWithReport("out Characters 8-10:\\r\\nSyntax error\\r\\n# \n");
    ASSERT_TRUE(EnterPhrase({"let x = ;;"})) << ConsoleTextNow();
    Selection selection = CurrentSelection();
    EXPECT_EQ(";;", selection.text);
    EXPECT_EQ("# let x = ;;", selection.input);
    StopProgram();
}

TEST(ErrorMarking, ReportSplitOverTwoPollsIsMarked) {
    // The header arrives 400 ms before the message and the prompt, so it has to be remembered
    // until the rest is there.
    StartWithReport("out Characters 8-10:\\r\\n\nsleep 400\nout Syntax error\\r\\n# \n");
    ASSERT_TRUE(EnterPhrase({"let x = ;;"})) << ConsoleTextNow();
    Selection selection = CurrentSelection();
    EXPECT_EQ(";;", selection.text);
    EXPECT_EQ("# let x = ;;", selection.input);
    EXPECT_NE(std::string::npos, ConsoleTextNow().find("Characters 8-10:\r\nSyntax error\r\n# "));
    StopProgram();
}

TEST(ErrorMarking, ReportWaitsForItsPromptAndStays) {
    StartWithReport("out Characters 0-3:\\r\\nUnbound value foo\\r\\n\nexpect <prompt>\nout # \n");
    TypeText("foo;;");
    PressEnter();
    const std::string report = "# foo;;\r\nCharacters 0-3:\r\nUnbound value foo\r\n";
    ASSERT_TRUE(WaitForConsole(report)) << ConsoleTextNow();
    // Gives a mark made too early the time to show up before the checks below.
    Pump(300);
    // No prompt yet: nothing recalled, nothing selected, the report whole.
    std::string text = ConsoleTextNow();
    // The size is compared first because the unsigned subtraction would wrap on a shorter text.
    EXPECT_TRUE(text.size() >= report.size() &&
                text.compare(text.size() - report.size(), report.size(), report) == 0)
        << text;
    EXPECT_EQ("", CurrentSelection().text);
    // This releases the script's second expect, and only then is "# " written. The text goes
    // straight to the interpreter, so it does not appear between the report and the recalled
    // phrase.
    SendToInterpreter("<prompt>");
    ASSERT_TRUE(WaitFor([] { return CurrentSelection().text == "foo"; }, 30000))
        << ConsoleTextNow();
    Selection selection = CurrentSelection();
    EXPECT_EQ("# foo;;", selection.input) << "recalled after the report's prompt";
    EXPECT_NE(std::string::npos, ConsoleTextNow().find(report + "# foo;;")) << ConsoleTextNow();
    StopProgram();
}

TEST(ErrorMarking, EmptyHistoryRecallsNothingButStillSelects) {
    // The script has no expect, so the report comes unasked after 300 ms.
    UseStandinScript(std::string(Banner) +
                     "sleep 300\nout Characters 2-4:\\r\\nSyntax error\\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    // The banner's prompt could already satisfy WaitForPrompt, so the report is awaited first.
    ASSERT_TRUE(WaitForConsole("Syntax error"));
    ASSERT_TRUE(WaitForPrompt());
    // Nothing was ever sent: the selection is made in what follows the prompt line's start.
    std::string text = ConsoleTextNow();
    DWORD start = 0;
    DWORD end = 0;
    ConsoleSelection(&start, &end);
    int prompt = PromptIndex();
    EXPECT_EQ(nullptr, PhraseHistory);
    EXPECT_EQ(static_cast<DWORD>(text.size()), start) << "clamped to the end of the text";
    EXPECT_EQ(start, end);
    // The prompt is the final "# ", the one after the report, not the banner's.
    EXPECT_EQ(static_cast<int>(text.size()) - 2, prompt);
    StopProgram();
}

} // namespace
