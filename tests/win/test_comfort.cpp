// Everyday comfort with the real toplevel: Escape throws the input away, a change over a
// selection that reaches back into the output acts on the input's part, the view keeps the
// prompt in sight, the completion list stands under the caret inside the frame, a ";;" in a
// string ends no phrase, a paste's last line break leaves no blanks behind, and the Edit and
// Workspace menus' Select All and Clear console.
#include "tests/win/checked_steps.h"
#include "tests/win/dialogs.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/real_toplevel.h"
#include "tests/win/typing.h"

#include "console/kept_text.h"
#include "console/transcript.h"
#include "ground/code_view.h"
#include "input/completion_ui.h"
#include "input/phrase.h"
#include "res/resource.h"

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr DWORD Patience = 30000;

class Comfort : public RealToplevelTest {};

TEST_F(Comfort, EscapeAfterAnErrorsRecallEmptiesTheInputAndTheNextPhraseGoesAlone) {
    EnterAwaitingAnswer("let x = ;;", "Error");
    ASSERT_TRUE(WaitFor([] { return InputAfterPrompt() == "let x = ;;"; }, Patience))
        << InputAfterPrompt();
    std::string transcript = ConsoleTextNow().substr(0, static_cast<size_t>(PromptIndex()) + 2);
    TypeText("\x1b");
    EXPECT_EQ("", InputAfterPrompt());
    EXPECT_EQ(transcript, ConsoleTextNow()) << "the prompt and the transcript stay";
    Command(IDM_UNDO);
    EXPECT_EQ("let x = ;;", InputAfterPrompt()) << "Undo brings the input back";
    TypeText("\x1b");
    EnterAwaitingAnswer("1 + 2;;", "- : int = 3");
    char* sent = PhraseToRecall();
    ASSERT_NE(nullptr, sent);
    EXPECT_STREQ("1 + 2;;", sent) << "the phrase went alone";
    std::free(sent);
}

TEST_F(Comfort, ShiftCtrlHomeThenDeleteEmptiesTheInputAndKeepsTheTranscript) {
    std::string transcript = ConsoleTextNow();
    TypeText("let y =");
    PressEnter();
    TypeText("  2");
    HoldCtrl(true);
    HoldShift(true);
    PressKey(VK_HOME);
    HoldShift(false);
    HoldCtrl(false);
    DWORD start = 0, end = 0;
    ConsoleSelection(&start, &end);
    ASSERT_EQ(0u, start) << "the selection reaches back to the top";
    PressKey(VK_DELETE);
    EXPECT_EQ(transcript, ConsoleTextNow());
    // Typed over such a selection, a character replaces the input's part.
    TypeText("abc");
    SendMessageA(Console(), EM_SETSEL, 0, -1);
    TypeText("z");
    EXPECT_EQ(transcript + "z", ConsoleTextNow());
}

TEST_F(Comfort, AfterAVeryWideLineThePromptsFirstColumnIsInView) {
    EnterAwaitingAnswer("String.make 200000 'x';;", "- : string =");
    EXPECT_EQ(0, SendMessageA(Console(), SCI_GETXOFFSET, 0, 0)) << "the view is at column 0";
    EXPECT_TRUE(CodeViewCaretInView(Console()));
}

TEST_F(Comfort, AfterAFontChangeTheCaretIsInView) {
    EnterAwaitingAnswer("for i = 1 to 60 do print_endline \"a line\" done;;", "- : unit = ()");
    ASSERT_TRUE(CodeViewCaretInView(Console()));
    WhileModal([] { Command(IDM_FONT); },
               [](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   SetDlgItemTextA(dialog, 0x472, "36"); // the size box
                   PostMessageA(dialog, WM_COMMAND, IDOK, 0);
               });
    EXPECT_TRUE(CodeViewCaretInView(Console()));
}

// The screen rectangle of the completion list and the caret's top and line height.
struct ListPlacement {
    RECT list;
    POINT caret;
    int line;
};

ListPlacement PlaceOfList() {
    ListPlacement placed = {};
    HWND list = FindWindowW(L"ListBoxX", nullptr);
    if (list)
        GetWindowRect(list, &placed.list);
    int start = 0, end = 0;
    CodeViewSelection(Console(), &start, &end);
    placed.caret = CodeViewPointOfPosition(Console(), end);
    ClientToScreen(Console(), &placed.caret);
    placed.line = CodeViewLineHeight(Console());
    return placed;
}

void ExpectInsideTheFrame(const RECT& list) {
    RECT area;
    GetWindowRect(GetParent(GetParent(Console())), &area);
    EXPECT_GE(list.left, area.left);
    EXPECT_LE(list.right, area.right);
    EXPECT_GE(list.top, area.top);
    EXPECT_LE(list.bottom, area.bottom) << "the list runs over the status bar";
}

TEST_F(Comfort, TheCompletionListStandsUnderTheCaretInsideTheFrame) {
    TypeText("String.");
    TypeText("\t");
    ASSERT_TRUE(WaitFor([] { return CompletionListShown(); }, Patience));
    ListPlacement placed = PlaceOfList();
    // Its names start just after the dot: the list's edge stands a few pixels before.
    EXPECT_LE(placed.list.left, placed.caret.x);
    EXPECT_GE(placed.list.left + 8, placed.caret.x);
    EXPECT_EQ(placed.caret.y + placed.line, placed.list.top) << "under the caret's line";
    ExpectInsideTheFrame(placed.list);
    TypeText("\x1b");

    // With the caret on the last line of a full window, the list goes above it.
    TypeText("\x1b");
    EnterAwaitingAnswer("for i = 1 to 80 do print_endline \"a line\" done;;", "- : unit = ()");
    TypeText("String.");
    TypeText("\t");
    ASSERT_TRUE(WaitFor([] { return CompletionListShown(); }, Patience));
    placed = PlaceOfList();
    EXPECT_EQ(placed.caret.y, placed.list.bottom) << "above the caret's line";
    ExpectInsideTheFrame(placed.list);
}

TEST_F(Comfort, ADoubleSemicolonInAStringIsNoPhraseEnd) {
    size_t from = ConsoleTextNow().size();
    TypeText("let s = \"x;;y\" in");
    PressEnter();
    Pump(1000);
    EXPECT_EQ(std::string::npos, ConsoleTextNow().find("Error", from)) << "nothing was sent";
    EXPECT_EQ("let s = \"x;;y\" in\r\n  ", InputAfterPrompt()) << "the phrase goes on";
    EnterAwaitingAnswer("String.length s;;", "- : int = 4");
}

TEST_F(Comfort, APastedPhraseEndingWithALineBreakGoesAndLeavesNoBlanksAtTheNextPrompt) {
    size_t from = ConsoleTextNow().size();
    PutTextOnClipboard("1 + 2;;\r\n");
    PressCtrlV();
    ASSERT_TRUE(WaitForPromptAfter("- : int = 3", from, Patience));
    Pump(1000);
    std::string text = ConsoleTextNow();
    EXPECT_EQ("- : int = 3\r\n# ", text.substr(text.size() - 15)) << text.substr(from);
}

TEST_F(Comfort, SelectAllAndClearConsole) {
    EnterAwaitingAnswer("1 + 2;;", "- : int = 3");
    TypeText("abc");
    Command(IDM_SELECTALL);
    DWORD start = 0, end = 0;
    ConsoleSelection(&start, &end);
    EXPECT_EQ(0u, start);
    EXPECT_EQ(ConsoleUnitsNow().size(), end);
    // Ctrl+A, as the keyboard gives it, too.
    PlaceCaret(0);
    HoldCtrl(true);
    TypeText("\x01");
    HoldCtrl(false);
    ConsoleSelection(&start, &end);
    EXPECT_EQ(ConsoleUnitsNow().size(), end - start);

    std::string before = ConsoleTextNow();
    Command(IDM_CLEARCONSOLE);
    EXPECT_EQ("# abc", ConsoleTextNow()) << "the prompt and the input stay";
    std::string saved = SavedSession();
    EXPECT_EQ(before + "\r\n", saved) << "Save still writes the whole session";
    // The input typed before goes on ("abc" is unbound).
    PlaceCaret(static_cast<int>(ConsoleUnitsNow().size()));
    EnterAwaitingAnswer(";;", "Unbound value");
}

} // namespace
