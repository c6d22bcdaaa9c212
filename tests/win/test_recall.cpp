// Phrases coming back with the real toplevel: a failed phrase recalled for mending never swallows
// the next phrase typed over its span, the setting that leaves the prompt empty instead, pasted
// phrases sent one by one with an error laid on its own phrase, the History command's lines, the
// arrows that recall, and the view back at the first column.
#include "tests/win/checked_steps.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/real_toplevel.h"
#include "tests/win/typing.h"

#include "console/transcript.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "input/history.h"
#include "input/phrase.h"
#include "input/recall.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr DWORD Patience = 30000;

class Recall : public RealToplevelTest {};

// The failed phrase `phrase` stands after the prompt with `selected` selected.
void ExpectRecalled(const std::string& phrase, const std::string& selected) {
    ASSERT_TRUE(WaitFor([&] { return InputAfterPrompt() == phrase; }, Patience))
        << InputAfterPrompt();
    EXPECT_EQ(selected, ConsoleSelectedText());
}

bool Tinted() {
    return CodeViewIsMarked(Console(), TextMark::Recalled, OutputEnd);
}

std::string NewestEntry() {
    char* text = HistoryText(PhraseHistory, 0);
    std::string entry = text;
    std::free(text);
    return entry;
}

std::string AfterErrorValue() {
    HKEY key = nullptr;
    char value[64] = {};
    DWORD size = sizeof value - 1;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Objective Caml", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        RegQueryValueExA(key, "AfterError", nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                         &size);
        RegCloseKey(key);
    }
    return value;
}

bool ItemChecked(int id) {
    return (GetMenuState(GetMenu(FrameWindow), static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) !=
           0;
}

TEST_F(Recall, AWholePhraseTypedOverTheRecalledSpanGoesAloneAndTheFailedOneStaysOneUpAway) {
    EnterAwaitingAnswer("foo;;", "Error");
    ExpectRecalled("foo;;", "foo");
    EXPECT_TRUE(Tinted()) << "shown as recalled";
    EXPECT_NE(std::string::npos, StatusText().find("Esc")) << StatusText();

    size_t from = ConsoleTextNow().size();
    TypeText("let y = 2;;");
    EXPECT_FALSE(Tinted()) << "an edit ends the tint";
    EXPECT_EQ(std::string::npos, StatusText().find("Esc")) << StatusText();
    PressEnter();
    ASSERT_TRUE(WaitForPromptAfter("val y : int = 2", from, Patience)) << ConsoleTextNow();
    EXPECT_NE(std::string::npos, ConsoleTextNow().find("# let y = 2;;\r\nval y : int = 2\r\n# "))
        << "the phrase went alone: " << ConsoleTextNow();
    EXPECT_EQ("", InputAfterPrompt());
    EXPECT_EQ(2, HistoryCount(PhraseHistory));
    EXPECT_EQ("let y = 2;;", NewestEntry());

    PressKey(VK_UP);
    EXPECT_EQ("let y = 2;;", InputAfterPrompt());
    PressKey(VK_UP);
    ExpectRecalled("foo;;", "foo");
    EXPECT_TRUE(Tinted()) << "the failed phrase shows as recalled again";
}

TEST_F(Recall, AMendTypedOverTheSpanSendsTheWholePhrase) {
    EnterAwaitingAnswer("let v = 1 + \"x\";;", "Error");
    ExpectRecalled("let v = 1 + \"x\";;", "\"x\"");
    EnterAwaitingAnswer("2", "val v : int = 3");
    EXPECT_EQ("let v = 1 + 2;;", NewestEntry());
}

TEST_F(Recall, TheEmptyPromptSettingIsKeptAndUpBringsTheFailedPhraseBack) {
    EXPECT_TRUE(ItemChecked(IDM_AFTERERROR_RECALL));
    Command(IDM_AFTERERROR_EMPTY);
    EXPECT_EQ("empty", AfterErrorValue());
    EXPECT_TRUE(ItemChecked(IDM_AFTERERROR_EMPTY));
    EXPECT_FALSE(ItemChecked(IDM_AFTERERROR_RECALL));

    EnterAwaitingAnswer("let w = B 3;;", "Error");
    Pump(500);
    EXPECT_EQ("", InputAfterPrompt()) << "the prompt stays empty";
    PressKey(VK_UP);
    ExpectRecalled("let w = B 3;;", "B");
    EXPECT_TRUE(Tinted());

    // The next run reads it back.
    Command(IDM_AFTERERROR_RECALL);
    EXPECT_EQ("recall", AfterErrorValue());
    Command(IDM_AFTERERROR_EMPTY);
    BringFailedPhraseBack = true;
    LoadAfterErrorSetting();
    EXPECT_FALSE(BringFailedPhraseBack);
}

TEST_F(Recall, PastedPhrasesGoOneByOneAndAnErrorMarksItsOwnPhrase) {
    // The second phrase's error is on its second line: its place counts from that phrase.
    ASSERT_TRUE(PutTextOnClipboard("let a = 1;;\nlet b =\n  a + \"x\";;\nlet c = 3;;\n"));
    PressCtrlV();
    ASSERT_TRUE(WaitForPromptAfter("val c : int = 3", 0, Patience)) << ConsoleTextNow();
    ExpectRecalled("let b =\r\n  a + \"x\";;", "\"x\"");
    std::string text = ConsoleTextNow();
    EXPECT_NE(std::string::npos, text.find("# let a = 1;;\r\nval a : int = 1\r\n# let b =\r\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("# let c = 3;;\r\nval c : int = 3\r\n# let b ="))
        << text;
    EXPECT_EQ(std::string::npos, text.find("val b")) << text;
    EXPECT_EQ(3, HistoryCount(PhraseHistory));
    char* second = HistoryText(PhraseHistory, 1);
    EXPECT_STREQ("let b =   a + \"x\";;", second) << "each phrase its own entry";
    std::free(second);
}

TEST_F(Recall, APasteLeavesItsUnfinishedLastLineInTheInputAndAFailedPhraseOneUpAway) {
    ASSERT_TRUE(PutTextOnClipboard("foo;;\r\n1 + 1;;\r\nlet z ="));
    PressCtrlV();
    ASSERT_TRUE(WaitForPromptAfter("- : int = 2", 0, Patience)) << ConsoleTextNow();
    ASSERT_TRUE(WaitFor([] { return InputAfterPrompt() == "let z ="; }, Patience))
        << InputAfterPrompt();
    EXPECT_EQ(2, HistoryCount(PhraseHistory));
    EnterAwaitingAnswer("5;;", "val z : int = 5");
    PressKey(VK_UP);
    EXPECT_EQ("let z =5;;", InputAfterPrompt());
    PressKey(VK_UP);
    EXPECT_EQ("1 + 1;;", InputAfterPrompt());
    PressKey(VK_UP);
    ExpectRecalled("foo;;", "foo");
}

TEST_F(Recall, TheHistoryCommandSendsAPhraseWithItsLines) {
    EnterAwaitingAnswer("let s = \"a\rb\";;", "val s : string"); // Enter inside the string
    size_t first = ConsoleTextNow().rfind("val s");
    std::string answer = ConsoleTextNow().substr(first);
    size_t from = ConsoleTextNow().size();
    DWORD ui = GetCurrentThreadId();
    std::thread chooser([&] {
        HWND dialog = WaitForThreadWindow(ui, "#32770", 20000);
        ASSERT_NE(nullptr, dialog);
        HWND list = GetDlgItem(dialog, IDC_HISTORY_LIST);
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_HISTORY_LIST, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(list));
    });
    Command(IDM_HISTORY);
    chooser.join();
    ASSERT_TRUE(WaitForPromptAfter("val s", from, Patience)) << ConsoleTextNow().substr(from);
    std::string again = ConsoleTextNow().substr(from - 2);
    EXPECT_EQ("# let s = \"a\r\n  b\";;\r\n" + answer, again) << "as typed, answered the same";
    EXPECT_EQ(std::string::npos, answer.find("a   b")) << answer;
}

TEST_F(Recall, UpAndDownRecallAtTheInputsEndsAndMoveInsideIt) {
    EnterAwaitingAnswer("1 + 1;;", "- : int = 2");
    EnterAwaitingAnswer("let m =\r2;;", "val m");
    EnterAwaitingAnswer("3 + 3;;", "- : int = 6");
    PressKey(VK_UP);
    EXPECT_EQ("3 + 3;;", InputAfterPrompt());
    PressKey(VK_UP);
    EXPECT_EQ("let m =\r\n  2;;", InputAfterPrompt());
    PressKey(VK_DOWN); // from the first line to the last: the caret moves
    EXPECT_EQ("let m =\r\n  2;;", InputAfterPrompt());
    int start = CodeViewLineIndex(Console(), CodeViewLineCount(Console()) - 1);
    DWORD caret = 0, end = 0;
    ConsoleSelection(&caret, &end);
    EXPECT_GE(static_cast<int>(caret), start) << "on the last line";
    PressKey(VK_UP); // back to the first line: the caret moves
    EXPECT_EQ("let m =\r\n  2;;", InputAfterPrompt());
    PressKey(VK_UP);
    EXPECT_EQ("1 + 1;;", InputAfterPrompt());
    PressKey(VK_UP);
    EXPECT_EQ("1 + 1;;", InputAfterPrompt()) << "nothing older";
    PressKey(VK_DOWN);
    EXPECT_EQ("let m =\r\n  2;;", InputAfterPrompt());
}

TEST_F(Recall, EscAndAHistorySearchLeaveTheViewAtTheFirstColumn) {
    std::string name(300, 'q');
    EnterAwaitingAnswer("let " + name + " = 1;;", "val");
    EnterAwaitingAnswer(name + " + undefined_name;;", "Error");
    ExpectRecalled(name + " + undefined_name;;", "undefined_name");
    EXPECT_GT(CodeViewScroll(Console()).xOffset, 0) << "the span at the end is in view";
    TypeText("\x1b");
    EXPECT_EQ(0, CodeViewScroll(Console()).xOffset);

    EnterAwaitingAnswer("let two =\r2;;", "val two");
    TypeText(name); // scrolls the view sideways
    ASSERT_GT(CodeViewScroll(Console()).xOffset, 0);
    PressCtrlKey('R');
    TypeText("two");
    EXPECT_EQ("let two =\r\n  2;;", InputAfterPrompt());
    EXPECT_EQ(0, CodeViewScroll(Console()).xOffset);
}

} // namespace
