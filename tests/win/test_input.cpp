// Typing phrases into the real console with the real toplevel behind it: the prompt guard,
// the mirror of the typed lines, sending, and the history with its keys and dialog.
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "console/transcript.h"
#include "input/input_editor.h"
#include "input/phrase.h"

#include "tests/win/real_toplevel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> Mirror() {
    std::vector<std::string> lines;
    for (LineNode* node = CurrentInput ? CurrentInput->first : nullptr; node; node = node->next)
        lines.push_back(node->text ? node->text : "");
    return lines;
}

int SelectionStart() {
    DWORD start = 0;
    SendMessageA(Console(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
}

class Typing : public RealToplevelTest {
  protected:
    // Enters a phrase line by line and waits for the next prompt.
    std::string Answer(const std::vector<std::string>& lines) {
        size_t before = ConsoleTextNow().size();
        for (const std::string& line : lines) {
            TypeText(line);
            PressEnter();
        }
        EXPECT_TRUE(WaitForPrompt(before + 3)) << ConsoleTextNow();
        return ConsoleTextNow().substr(before);
    }

    int PromptIndex() {
        return static_cast<int>(SendMessageA(Console(), EM_LINEINDEX, InputAnchorLine, 0));
    }
};

TEST_F(Typing, OneLineAndTwoLinePhrasesGetTheirAnswers) {
    EXPECT_EQ("1+2;;\r\n- : int = 3\r\n# ", Answer({"1+2;;"}));
    // The continuation line starts with the two blanks the console writes.
    EXPECT_EQ("let x =\r\n  1;;\r\nval x : int = 1\r\n# ", Answer({"let x =", "1;;"}));
    ASSERT_NE(nullptr, History);
    EXPECT_EQ(
        (std::vector<std::string>{"let x =", "  1;;"}),
        (std::vector<std::string>{History->lines->first->text, History->lines->first->next->text}));
}

TEST_F(Typing, EnterInsideTheLastLineNeitherSplitsItNorPostsTwice) {
    TypeText("1+2;;");
    PlaceCaret(SelectionStart() - 3);
    PressEnter();
    ASSERT_TRUE(WaitForConsole("- : int = 3\r\n# "));
    Pump(300);
    EXPECT_NE(std::string::npos, ConsoleTextNow().find("# 1+2;;\r\n- : int = 3\r\n# "));
    EXPECT_EQ(1, HistoryCount(History));
    EXPECT_EQ(std::string::npos, ConsoleTextNow().find("- : int = 3\r\n# - : int"));
}

TEST_F(Typing, EnterOnAnEarlierInputLineFinishesAtTheEnd) {
    TypeText("let x =");
    PressEnter();
    TypeText("1");
    int firstLine = PromptIndex();
    PlaceCaret(firstLine + 4); // inside "let x ="
    PressEnter();
    std::string text = ConsoleTextNow();
    EXPECT_EQ("# let x =\r\n  1\r\n  ", text.substr(static_cast<size_t>(firstLine)));
    EXPECT_EQ((std::vector<std::string>{"let x =", "  1"}), Mirror());
    TypeText("+ 1;;");
    PressEnter();
    EXPECT_TRUE(WaitForConsole("val x : int = 2"));
}

TEST_F(Typing, KeysCannotEnterThePrompt) {
    std::string before = ConsoleTextNow();
    int afterPrompt = SelectionStart();
    for (WPARAM key : {VK_LEFT, VK_DELETE}) {
        PressKey(key);
        EXPECT_EQ(afterPrompt, SelectionStart()) << "key " << key;
    }
    SendMessageA(Console(), WM_CHAR, '\b', 1);
    EXPECT_EQ(before, ConsoleTextNow());
    EXPECT_EQ(afterPrompt, SelectionStart());
    for (int column : {0, 1}) {
        PlaceCaret(PromptIndex() + column);
        PressKey(VK_RIGHT);
        EXPECT_EQ(PromptIndex() + column, SelectionStart()) << "column " << column;
    }
    TypeText("ab");
    PlaceCaret(PromptIndex() + 2);
    PressKey(VK_RIGHT);
    EXPECT_EQ(PromptIndex() + 3, SelectionStart()) << "Right works from column 2 on";
}

TEST_F(Typing, OutputAboveThePromptRefusesEditingKeysButTakesCharacters) {
    Answer({"1+2;;"});
    int inOutput = PromptIndex() - 5; // inside "- : int = 3"
    std::string before = ConsoleTextNow();
    for (WPARAM key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_DELETE}) {
        PlaceCaret(inOutput);
        PressKey(key);
        EXPECT_EQ(inOutput, SelectionStart()) << "key " << key;
    }
    SendMessageA(Console(), WM_CHAR, '\b', 1);
    EXPECT_EQ(before, ConsoleTextNow());
    PlaceCaret(inOutput);
    TypeText("z");
    EXPECT_EQ(before.substr(0, static_cast<size_t>(inOutput)) + "z" +
                  before.substr(static_cast<size_t>(inOutput)),
              ConsoleTextNow());
}

TEST_F(Typing, BackspaceAtAMirroredLineStartRemovesThatEntry) {
    TypeText("let y =");
    PressEnter();
    TypeText("2");
    PressEnter();
    TypeText("+ 3;;");
    ASSERT_EQ((std::vector<std::string>{"let y =", "  2"}), Mirror());
    // Caret to the start of the mirrored second line and join it to the first.
    PlaceCaret(static_cast<int>(SendMessageA(Console(), EM_LINEINDEX, InputAnchorLine + 1, 0)));
    SendMessageA(Console(), WM_CHAR, '\b', 1);
    EXPECT_EQ((std::vector<std::string>{"let y ="}), Mirror());
    EXPECT_NE(std::string::npos, ConsoleTextNow().find("# let y =  2\r\n  + 3;;"));
}

TEST_F(Typing, PasteIsMirroredWithoutSending) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const char text[] = "let z =\r\n  4;;";
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(GlobalLock(data), text, sizeof text);
    GlobalUnlock(data);
    SetClipboardData(CF_TEXT, data);
    CloseClipboard();
    SendMessageA(Console(), WM_PASTE, 0, 0);
    Pump(300);
    EXPECT_EQ((std::vector<std::string>{"let z =", "  4;;"}), Mirror());
    EXPECT_EQ(nullptr, History);
    EXPECT_NE(std::string::npos, ConsoleTextNow().find("# let z =\r\n  4;;"));
}

TEST_F(Typing, CtrlPAndCtrlNWalkTheHistory) {
    Answer({"1;;"});
    Answer({"2;;"});
    Answer({"3;;"});
    auto input = [&] { return ConsoleTextNow().substr(static_cast<size_t>(PromptIndex())); };
    const char* older[] = {"# 3;;", "# 2;;", "# 1;;", "# 1;;"};
    for (const char* expected : older) {
        PressCtrlKey('P');
        EXPECT_EQ(expected, input());
    }
    EXPECT_EQ(PromptIndex() + 2, SelectionStart()) << "the caret stands after the prompt";
    PressCtrlKey('N');
    EXPECT_EQ("# 2;;", input());
    PressCtrlKey('N');
    PressCtrlKey('N');
    EXPECT_EQ("# 3;;", input()) << "no further than the newest, input kept";
    // After Ctrl is released a plain P is a letter.
    PressKey(VK_END);
    SendMessageA(Console(), WM_KEYDOWN, 'P', 1);
    SendMessageA(Console(), WM_CHAR, 'P', 1);
    EXPECT_EQ("# 3;;P", input());
    // After a send, Ctrl+P starts from the phrase just sent.
    SendMessageA(Console(), WM_CHAR, '\b', 1);
    EXPECT_EQ("# 3;;", input());
    size_t before = ConsoleTextNow().size();
    PressEnter();
    ASSERT_TRUE(WaitForPrompt(before + 3));
    PressCtrlKey('P');
    EXPECT_EQ("# 3;;", input());
}

TEST_F(Typing, LongLineIsStoredCutAndNothingBreaks) {
    TypeText(std::string(5000, 'a'));
    PressEnter();
    ASSERT_EQ(1u, Mirror().size());
    // The line's first 2047 characters are read, "# " and 2045 of the letters.
    EXPECT_EQ(2045u, Mirror()[0].size());
    EXPECT_EQ(std::string::npos, Mirror()[0].find_first_not_of('a'));
    TypeText(";;");
    PressEnter();
    EXPECT_TRUE(WaitForConsole("Unbound value"));
}

// Runs `show` on this thread while another answers the modal window it opens.
template <typename Show, typename Answer> void WithModalWindow(Show show, Answer answer) {
    DWORD ui = GetCurrentThreadId();
    std::thread watcher([&] {
        HWND window = WaitForThreadWindow(ui, "#32770", 20000);
        answer(window);
    });
    show();
    watcher.join();
}

TEST_F(Typing, HistoryDialogListsOldestFirstAndReturnsTheChoice) {
    int result = -1;
    WithModalWindow([&] { result = ShowHistoryDialog(); },
                    [](HWND dialog) {
                        ASSERT_NE(nullptr, dialog);
                        HWND list = GetDlgItem(dialog, 301);
                        EXPECT_EQ(0, SendMessageA(list, LB_GETCOUNT, 0, 0));
                        EXPECT_EQ(LB_ERR, SendMessageA(list, LB_GETCURSEL, 0, 0));
                        PostMessageA(dialog, WM_CLOSE, 0, 0);
                    });
    EXPECT_EQ(0, result);

    Answer({"1;;"});
    Answer({"let x =", "2;;"});
    Answer({"3;;"});
    WithModalWindow([&] { result = ShowHistoryDialog(); },
                    [](HWND dialog) {
                        ASSERT_NE(nullptr, dialog);
                        EXPECT_EQ("Session History", WindowText(dialog));
                        HWND list = GetDlgItem(dialog, 301);
                        ASSERT_EQ(3, SendMessageA(list, LB_GETCOUNT, 0, 0));
                        char line[64] = {};
                        SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
                        EXPECT_STREQ("let x =   2;;", line);
                        SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
                        EXPECT_STREQ("1;;", line);
                        EXPECT_EQ(2, SendMessageA(list, LB_GETCURSEL, 0, 0));
                        SendMessageA(list, LB_SETCURSEL, 0, 0);
                        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(301, LBN_DBLCLK),
                                     reinterpret_cast<LPARAM>(list));
                    });
    EXPECT_EQ(3, result);
}

TEST_F(Typing, F1ShowsTheWordUnderTheCaret) {
    TypeText("f (bar x)");
    PlaceCaret(PromptIndex() + 2 + 5); // inside "bar"
    std::string word;
    std::string caption;
    WithModalWindow([&] { PressKey(VK_F1); },
                    [&](HWND box) {
                        ASSERT_NE(nullptr, box);
                        caption = WindowText(box);
                        word = MessageBoxText(box);
                        PressButton(box, IDOK);
                    });
    EXPECT_EQ("Aide pour:", caption);
    EXPECT_EQ("(bar", word);
}

} // namespace
