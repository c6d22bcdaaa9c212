// Going to places in the console with the real toplevel: a double click on a report's header
// selects its place in the phrase above, Find (the common dialog, Find Next, Find Previous)
// selects matches in what the console holds, and Ctrl+R searches the history.
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/real_toplevel.h"
#include "tests/win/typing.h"

#include "editor/editor.h"
#include "ground/code_view.h"
#include "ground/text_search.h"
#include "input/phrase.h"
#include "res/resource.h"
#include "shell/find.h"

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Places : public RealToplevelTest {};

// Empties the input area, where a failed phrase comes back.
void ClearInput() {
    SendMessageA(Console(), EM_SETSEL, static_cast<WPARAM>(PromptIndex() + 2), -1);
    SendMessageA(Console(), WM_CLEAR, 0, 0);
}

std::string Selected() {
    DWORD start = 0;
    DWORD end = 0;
    ConsoleSelection(&start, &end);
    return ConsoleTextNow().substr(start, end - start);
}

// A double click on the first character of the `occurrence`-th line starting with `line`: the
// first click puts the caret there, the second is the double click.
void DoubleClickLine(const std::string& line, int occurrence = 0) {
    std::string text = ConsoleTextNow();
    size_t at = 0;
    for (int i = 0; i <= occurrence; ++i) {
        at = text.find("\r\n" + line, at + 1);
        ASSERT_NE(std::string::npos, at) << line << " in " << text;
    }
    int index = static_cast<int>(at + 2);
    PlaceCaret(index);
    SendMessageA(Console(), EM_SCROLLCARET, 0, 0);
    LRESULT position = SendMessageA(Console(), EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    LPARAM point = MAKELPARAM(LOWORD(position) + 2, HIWORD(position) + 3);
    SendMessageA(Console(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    SendMessageA(Console(), WM_LBUTTONUP, 0, point);
}

TEST_F(Places, DoubleClickOnAHeaderSelectsItsPlace) {
    ASSERT_TRUE(EnterPhrase({"let h = (1 +", "\"a\");;"})) << ConsoleTextNow();
    ClearInput();
    ASSERT_TRUE(EnterPhrase({"let g x = let y = 1 in x;;"})) << ConsoleTextNow();
    std::string file = TempDir() + "\\bad.ml";
    ASSERT_TRUE(WriteTextFile(file, "let a = 1\nlet b = a + \"x\"\n"));
    std::string slashed = file;
    for (char& c : slashed)
        c = c == '\\' ? '/' : c;
    ASSERT_TRUE(EnterPhrase({"#use \"" + slashed + "\";;"})) << ConsoleTextNow();
    std::string before = ConsoleTextNow();

    DoubleClickLine("Line 2, characters 2-5:");
    EXPECT_EQ("\"a\"", Selected()) << "the error's place, in the phrase above it";
    DoubleClickLine("Line 1, characters 14-15:");
    EXPECT_EQ("y", Selected()) << "a warning's place";
    DoubleClickLine("File \"");
    // The file opens in an editor window, the caret on the place the report names.
    HWND editor = EditorWindowOfFile(WideFromUtf8(file).c_str());
    ASSERT_NE(nullptr, editor) << StatusText();
    ASSERT_TRUE(WaitForEditorFile(editor)); // read on a worker, then the place shown
    HWND view = EditorControl(editor);
    int caret = static_cast<int>(SendMessageW(view, SCI_GETCURRENTPOS, 0, 0));
    EXPECT_EQ(1, SendMessageW(view, SCI_LINEFROMPOSITION, static_cast<WPARAM>(caret), 0));
    // Line 2's characters 12-15, "x", selected: the file's bytes 22 to 25.
    EXPECT_EQ(22, SendMessageW(view, SCI_GETSELECTIONSTART, 0, 0));
    EXPECT_EQ(25, SendMessageW(view, SCI_GETSELECTIONEND, 0, 0));
    EXPECT_EQ(before, ConsoleTextNow()) << "nothing changed";
}

// The answer holds the three spellings twice: in the phrase and in the value shown.
class Finding : public Places {
  protected:
    void SetUp() override {
        Places::SetUp();
        ASSERT_TRUE(EnterPhrase({"\"Needle needle NEEDLE\";;"})) << ConsoleTextNow();
        text = ConsoleTextNow();
        phrase = static_cast<int>(text.find("\"Needle")) + 1;
        PlaceCaret(0);
        input = InputLines();
    }
    std::string text;
    int phrase = 0;
    std::vector<std::string> input;
};

void ExpectSelection(int start, int end) {
    DWORD from = 0;
    DWORD to = 0;
    ConsoleSelection(&from, &to);
    EXPECT_EQ(static_cast<DWORD>(start), from);
    EXPECT_EQ(static_cast<DWORD>(end), to);
}

TEST_F(Finding, TheDialogFindsFromTheCaret) {
    Command(IDM_FIND);
    HWND dialog = FindDialogWindow();
    ASSERT_NE(nullptr, dialog);
    SetDlgItemTextA(dialog, 0x480, "needle"); // the dialog's text box
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    ExpectSelection(phrase, phrase + 6);
    // The match is in view and stays visible while the dialog has the focus.
    EXPECT_TRUE(CodeViewCaretInView(Console()));
    LRESULT inactive =
        SendMessageA(Console(), SCI_GETELEMENTCOLOUR, SC_ELEMENT_SELECTION_INACTIVE_BACK, 0);
    EXPECT_EQ(0xFFu, static_cast<DWORD>(inactive) >> 24) << "an opaque inactive selection";
    // Match case, searching down from there.
    CheckDlgButton(dialog, 0x411, BST_CHECKED);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    ExpectSelection(phrase + 7, phrase + 13);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    int answer = static_cast<int>(text.find("needle", static_cast<size_t>(phrase + 13)));
    ExpectSelection(answer, answer + 6);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    Pump(100);
    EXPECT_EQ(nullptr, FindDialogWindow());
    EXPECT_EQ(text, ConsoleTextNow());
}

TEST_F(Finding, FindNextAndPreviousWrapAndSayWhenNothingIsFound) {
    ASSERT_TRUE(FindInConsole("NEEDLE", 0, true));
    ExpectSelection(phrase, phrase + 6);
    Command(IDM_FINDNEXT);
    ExpectSelection(phrase + 7, phrase + 13);
    Command(IDM_FINDPREVIOUS);
    ExpectSelection(phrase, phrase + 6);
    EXPECT_EQ("Ready", StatusText());
    // Backward from the first match wraps to the last one, in the value shown, and says so.
    Command(IDM_FINDPREVIOUS);
    int last = static_cast<int>(text.rfind("NEEDLE"));
    ExpectSelection(last, last + 6);
    EXPECT_EQ("Passed the top: found from the end", StatusText());
    // From the end of the text, forward wraps to the first.
    PlaceCaret(static_cast<int>(text.size()));
    Command(IDM_FINDNEXT);
    ExpectSelection(phrase, phrase + 6);
    EXPECT_EQ("Passed the end: found from the top", StatusText());
    // Match case from the end finds the last upper-case one.
    ASSERT_TRUE(FindInConsole("NEEDLE", SearchMatchCase, false));
    ExpectSelection(last, last + 6);

    EXPECT_FALSE(FindInConsole("haystack", 0, true));
    EXPECT_EQ("Not found", StatusText());
    ExpectSelection(last, last + 6);
    EXPECT_FALSE(FindInConsole("needl", SearchWholeWord, true)) << "a part of a word only";
    EXPECT_EQ(text, ConsoleTextNow()) << "Find never changes the text";
    EXPECT_EQ(input, InputLines()) << "nor the input";
}

TEST_F(Places, CtrlRFindsAnOlderPhraseAndCtrlGRestoresTheInput) {
    ASSERT_TRUE(EnterPhrase({"let apple = 1;;"})) << ConsoleTextNow();
    ASSERT_TRUE(EnterPhrase({"let banana = 2;;"})) << ConsoleTextNow();
    ASSERT_TRUE(EnterPhrase({"let apricot = 3;;"})) << ConsoleTextNow();
    TypeText("half");
    PressCtrlKey('R');
    EXPECT_EQ("History search: ", StatusText());
    TypeText("ap");
    EXPECT_EQ("let apricot = 3;;", InputAfterPrompt()) << "the newest holding it";
    EXPECT_EQ("History search: ap", StatusText());
    PressCtrlKey('R');
    EXPECT_EQ("let apple = 1;;", InputAfterPrompt()) << "Ctrl+R again goes older";
    PressCtrlKey('G');
    EXPECT_EQ("half", InputAfterPrompt());
    EXPECT_EQ("Ready", StatusText());

    // Enter keeps the phrase found in the input, unsent.
    size_t before = ConsoleTextNow().size();
    PressCtrlKey('R');
    TypeText("ban");
    PressEnter();
    Pump(300);
    EXPECT_EQ("let banana = 2;;", InputAfterPrompt());
    EXPECT_EQ(before - 4 + std::string("let banana = 2;;").size(), ConsoleTextNow().size())
        << "nothing sent: " << ConsoleTextNow();
    TypeText(" (* kept *)");
    EXPECT_EQ("let banana = 2;; (* kept *)", InputAfterPrompt())
        << "typing goes to the input again";
}

} // namespace
