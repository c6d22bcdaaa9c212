// Typing into the real console with the real toplevel behind it: the prompt guard on every
// path, phrases read whole at Enter, program input, pastes, lines of any length, and the
// history with its keys and dialog.
#include "tests/win/dialogs.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "console/transcript.h"
#include "input/completion_ui.h"
#include "input/input_editor.h"
#include "input/phrase.h"
#include "input/type_tip.h"

#include "tests/win/real_toplevel.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The length check has to come first: with a shorter `text` the subtraction would wrap round and
// compare would throw on a start beyond the end.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// With nothing selected both ends are equal, so this is the caret's offset, on the same scale as
// PromptIndex().
int SelectionStart() {
    DWORD start = 0;
    DWORD end = 0;
    ConsoleSelection(&start, &end);
    return static_cast<int>(start);
}

// The tests rely on starting at a standing prompt with an empty PhraseHistory: several check it
// against nullptr or count its entries exactly.
class Typing : public RealToplevelTest {
  protected:
    // Enters a phrase line by line and waits for the next prompt.
    // With no lines, Enter alone sends what stands in the input; the text from the input's
    // start is returned.
    std::string Answer(const std::vector<std::string>& lines) {
        // With lines to type, the answer starts at the present end of the text. With none, the
        // input already stands there, so the start goes back to just after the two characters "#
        // ". Either way the returned text opens with the phrase itself, as in "1+2;;\r\n- : int =
        // 3\r\n# ".
        size_t before =
            lines.empty() ? static_cast<size_t>(PromptIndex() + 2) : ConsoleTextNow().size();
        if (lines.empty())
            PressEnter();
        for (const std::string& line : lines) {
            TypeText(line);
            PressEnter();
        }
        // The margin past `before` keeps the prompt already standing from passing for the
        // answer's. This is an EXPECT because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WaitForPrompt(before + 3)) << ConsoleTextNow();
        return ConsoleTextNow().substr(before);
    }

    // The lines of History entry `index` (0 the newest).
    std::vector<std::string> HistoryLines(int index) {
        std::vector<std::string> lines;
        // An index with no entry gives an empty list, so a comparison fails plainly instead of
        // reading through null.
        HistoryNode* entry = HistoryEntry(PhraseHistory, index);
        for (LineNode* node = entry ? entry->lines->first : nullptr; node; node = node->next)
            lines.push_back(node->text ? node->text : "");
        return lines;
    }
};

TEST_F(Typing, OneLineAndTwoLinePhrasesGetTheirAnswers) {
    EXPECT_EQ("1+2;;\r\n- : int = 3\r\n# ", Answer({"1+2;;"}));
    // The continuation line starts with the two blanks the console writes.
    EXPECT_EQ("let x =\r\n  1;;\r\nval x : int = 1\r\n# ", Answer({"let x =", "1;;"}));
    ASSERT_NE(nullptr, PhraseHistory);
    // The two blanks written by the console are part of the kept line, not just its display.
    EXPECT_EQ((std::vector<std::string>{"let x =", "  1;;"}),
              (std::vector<std::string>{PhraseHistory->lines->first->text,
                                        PhraseHistory->lines->first->next->text}));
}

TEST_F(Typing, EnterInsideTheLastLineNeitherSplitsItNorPostsTwice) {
    TypeText("1+2;;");
    // From the end of "1+2;;" three back is between "+" and "2", where an ordinary Enter would
    // break the line.
    PlaceCaret(SelectionStart() - 3);
    PressEnter();
    ASSERT_TRUE(WaitForConsole("- : int = 3\r\n# "));
    // A second post would be answered only after the first prompt, so the test gives it time to
    // show before looking for it.
    Pump(300);
    EXPECT_NE(std::string::npos, ConsoleTextNow().find("# 1+2;;\r\n- : int = 3\r\n# "));
    EXPECT_EQ(1, HistoryCount(PhraseHistory));
    // The answer to a phrase posted twice would follow the new prompt directly, with no typed text
    // between them.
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
    // Neither line is broken at the caret. Enter opens a third line at the end, holding only its
    // two blanks, and the "+ 1;;" typed next completes "let x = 1 + 1".
    EXPECT_EQ("# let x =\r\n  1\r\n  ", text.substr(static_cast<size_t>(firstLine)));
    EXPECT_EQ((std::vector<std::string>{"let x =", "  1"}), InputLines());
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
    // An edit control erases on the character message, not on the key press, so Backspace is
    // tested through WM_CHAR.
    SendMessageA(Console(), WM_CHAR, '\b', 1);
    EXPECT_EQ(before, ConsoleTextNow());
    EXPECT_EQ(afterPrompt, SelectionStart());
    // Columns 0 and 1 are the "#" and its blank. Right must not step through them into the input.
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

TEST_F(Typing, OutputAboveThePromptRefusesEditingKeysAndSendsCharactersToTheEnd) {
    Answer({"1+2;;"});
    // Back from the prompt come LF, CR, "3", a blank and "=", so five back puts the caret just
    // before the "=".
    int inOutput = PromptIndex() - 5; // inside "- : int = 3"
    std::string before = ConsoleTextNow();
    for (WPARAM key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_DELETE}) {
        // The caret is put back for each key, so that one key's result does not depend on the key
        // before it.
        PlaceCaret(inOutput);
        PressKey(key);
        EXPECT_EQ(inOutput, SelectionStart()) << "key " << key;
    }
    SendMessageA(Console(), WM_CHAR, '\b', 1);
    EXPECT_EQ(before, ConsoleTextNow());
    PlaceCaret(inOutput);
    TypeText("z");
    EXPECT_EQ(before + "z", ConsoleTextNow()) << "the output stays, the letter ends the input";
}

TEST_F(Typing, BackspaceJoinsLinesAndEnterSendsWhatIsShown) {
    TypeText("let y =");
    PressEnter();
    TypeText("2");
    PressEnter();
    TypeText("+ 3;;");
    // Caret to the start of the second line and join it to the first.
    PlaceCaret(CodeViewLineIndex(Console(), CodeViewLineFromChar(Console(), OutputEnd) + 1));
    SendMessageA(Console(), WM_CHAR, '\b', 1);
    EXPECT_NE(std::string::npos, ConsoleTextNow().find("# let y =  2\r\n  + 3;;"));
    PressEnter();
    ASSERT_TRUE(WaitForConsole("val y : int = 5")) << ConsoleTextNow();
    EXPECT_EQ((std::vector<std::string>{"let y =  2", "  + 3;;"}), HistoryLines(0));
}

TEST_F(Typing, PasteIsReadBackWithoutSending) {
    ASSERT_TRUE(PutTextOnClipboard("let z =\r\n  4;;"));
    SendMessageA(Console(), WM_PASTE, 0, 0);
    // The pasted phrase ends in ";;", so time is allowed for a wrongly sent one to show up in the
    // history.
    Pump(300);
    EXPECT_EQ((std::vector<std::string>{"let z =", "  4;;"}), InputLines());
    EXPECT_EQ(nullptr, PhraseHistory);
    EXPECT_NE(std::string::npos, ConsoleTextNow().find("# let z =\r\n  4;;"));
}

TEST_F(Typing, ShiftInsertAndCtrlVPasteATwoLinePhraseThatEnterSends) {
    // The lambda captures nothing, so it converts to the same plain function pointer type as
    // PressCtrlV.
    const struct {
        const char* name;
        void (*paste)();
    } cases[] = {
        {"Shift+Insert", [] { PressShiftKey(VK_INSERT); }},
        {"Ctrl+V", PressCtrlV},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clipboard text has a bare LF, while the console must show CR LF.
        ASSERT_TRUE(PutTextOnClipboard("let p =\n  7;;"));
        c.paste();
        EXPECT_EQ((std::vector<std::string>{"let p =", "  7;;"}), InputLines());
        EXPECT_TRUE(EndsWith(ConsoleTextNow(), "# let p =\r\n  7;;")) << ConsoleTextNow();
        EXPECT_EQ("let p =\r\n  7;;\r\nval p : int = 7\r\n# ", Answer({}));
    }
    // The same phrase sent twice makes two entries; equal neighbours are not merged.
    EXPECT_EQ(2, HistoryCount(PhraseHistory));
}

TEST_F(Typing, CtrlEnterMakesALineOfThePhraseSentWhole) {
    TypeText("let a =");
    // Ctrl is held for this one character only, so the text after it arrives as plain typing.
    HoldCtrl(true);
    SendMessageA(Console(), WM_CHAR, '\n', 1); // what Ctrl+Enter types
    HoldCtrl(false);
    TypeText("  5 in a * 2;;");
    EXPECT_EQ(nullptr, PhraseHistory) << "a line break alone sends nothing";
    EXPECT_EQ("let a =\r\n  5 in a * 2;;\r\n- : int = 10\r\n# ", Answer({}));
    // The second line has just the two blanks typed in the test: a break made by Ctrl+Enter adds
    // none of its own, unlike Enter.
    EXPECT_EQ((std::vector<std::string>{"let a =", "  5 in a * 2;;"}), HistoryLines(0));
}

TEST_F(Typing, AnEarlierLineEditedAfterASelectionIsSentAsShown) {
    TypeText("let q =");
    PressEnter();
    TypeText("1;;");
    // As a click does: a selection over the "q" of the first line, then a letter over it.
    SendMessageA(Console(), EM_SETSEL, PromptIndex() + 6, PromptIndex() + 7);
    TypeText("r");
    EXPECT_EQ(nullptr, PhraseHistory);
    // The caret is still in the first line here, so Enter must send the whole phrase from there
    // too.
    std::string answer = Answer({});
    EXPECT_NE(std::string::npos, answer.find("val r : int = 1")) << answer;
    EXPECT_EQ((std::vector<std::string>{"let r =", "  1;;"}), HistoryLines(0));
}

TEST_F(Typing, HomeStopsAfterThePromptAndShiftHomeSelectsTheInput) {
    TypeText("+2;;");
    PressKey(VK_HOME);
    // Stopping after the prompt is what lets the "1" typed next turn "+2;;" into "1+2;;".
    EXPECT_EQ(PromptIndex() + 2, SelectionStart());
    TypeText("1");
    EXPECT_EQ("1+2;;\r\n- : int = 3\r\n# ", Answer({}));
    TypeText("9;;");
    // The selection must leave out the prompt: typing over it replaces "9;;" alone, and the phrase
    // sent is "4;;".
    PressShiftKey(VK_HOME);
    TypeText("4;;");
    EXPECT_EQ("4;;\r\n- : int = 4\r\n# ", Answer({}));
}

// A change over a selection that reaches back into the prompt or the output takes only the
// input's part of it: the transcript stays whole.
TEST_F(Typing, ASelectionIntoThePromptOrTheOutputChangesOnlyTheInputsPart) {
    std::string transcript = ConsoleTextNow();
    auto selectFrom = [&](int start) {
        SendMessageA(Console(), EM_SETSEL, start, static_cast<LPARAM>(transcript.size() + 2));
    };
    const struct {
        const char* name;
        void (*remove)();
    } removals[] = {
        {"Backspace", [] { SendMessageA(Console(), WM_CHAR, '\b', 1); }},
        {"Delete", [] { PressKey(VK_DELETE); }},
        {"Shift+Delete", [] { PressShiftKey(VK_DELETE); }},
        {"WM_CUT", [] { SendMessageA(Console(), WM_CUT, 0, 0); }},
        {"WM_CLEAR", [] { SendMessageA(Console(), WM_CLEAR, 0, 0); }},
    };
    for (int start : {PromptIndex(), 3}) {
        for (const auto& removal : removals) {
            SCOPED_TRACE(std::string(removal.name) + " from " + std::to_string(start));
            TypeText("12");
            selectFrom(start);
            removal.remove();
            EXPECT_EQ(transcript, ConsoleTextNow());
        }
    }
    // Typed over such a selection, a character replaces the input's part; pasted, the text
    // goes to the end of the input.
    TypeText("12");
    selectFrom(PromptIndex());
    TypeText("3");
    EXPECT_EQ(transcript + "3", ConsoleTextNow());
    ASSERT_TRUE(PutTextOnClipboard("4;;"));
    selectFrom(0);
    PressCtrlV();
    EXPECT_EQ(transcript + "34;;", ConsoleTextNow());
    EXPECT_EQ("34;;\r\n- : int = 34\r\n# ", Answer({}));
}

TEST_F(Typing, ProgramInputGoesToAProgramThatReadsIt) {
    // The first case has ";;" inside the typed line: while a program is reading, those marks do
    // not end a phrase and the line is passed on as it is.
    const struct {
        const char* phrase;
        const char* typed;
        const char* answer;
    } cases[] = {
        {"let s = read_line ();;", "hello ;; world", "val s : string = \"hello ;; world\""},
        {"let t = input_line stdin;;", "a line", "val t : string = \"a line\""},
        {"let n = Scanf.scanf \" %d\" (fun n -> n);;", "42", "val n : int = 42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase);
        TypeText(c.phrase);
        PressEnter();
        Pump(300);
        EXPECT_FALSE(PromptShown) << "the program waits for its input";
        TypeText(c.typed);
        // Taken after the typing and before Enter, so the search for the answer covers only what
        // the program's reading brought.
        size_t before = ConsoleTextNow().size();
        PressEnter();
        ASSERT_TRUE(WaitForPrompt(before)) << ConsoleTextNow();
        EXPECT_NE(std::string::npos, ConsoleTextNow().find(c.answer, before)) << ConsoleTextNow();
    }
    EXPECT_EQ("1+2;;\r\n- : int = 3\r\n# ", Answer({"1+2;;"}));
    // Three phrases that read input and "1+2;;" make four; the three lines typed for the programs
    // are left out.
    EXPECT_EQ(4, HistoryCount(PhraseHistory)) << "program input is not a phrase";
}

TEST_F(Typing, CtrlPAndCtrlNWalkTheHistory) {
    Answer({"1;;"});
    Answer({"2;;"});
    Answer({"3;;"});
    auto input = [&] { return ConsoleTextNow().substr(static_cast<size_t>(PromptIndex())); };
    // The fourth press finds nothing older than "1;;" and leaves it standing.
    const char* older[] = {"# 3;;", "# 2;;", "# 1;;", "# 1;;"};
    for (const char* expected : older) {
        PressCtrlKey('P');
        EXPECT_EQ(expected, input());
    }
    EXPECT_EQ(PromptIndex() + 2, SelectionStart()) << "the caret stands after the prompt";
    PressCtrlKey('N');
    EXPECT_EQ("# 2;;", input());
    PressCtrlKey('N');
    // The second of these presses is already at "3;;", the newest, and must neither clear the
    // input nor wrap round to the oldest.
    PressCtrlKey('N');
    EXPECT_EQ("# 3;;", input()) << "no further than the newest, input kept";
    // After Ctrl is released a plain P is a letter.
    PressKey(VK_END);
    // The key press alone, without Ctrl, must not recall anything; the letter comes from the
    // character message after it.
    SendMessageA(Console(), WM_KEYDOWN, 'P', 1);
    SendMessageA(Console(), WM_CHAR, 'P', 1);
    EXPECT_EQ("# 3;;P", input());
    // After a send, Ctrl+P starts from the phrase just sent.
    SendMessageA(Console(), WM_CHAR, '\b', 1);
    EXPECT_EQ("# 3;;", input());
    size_t before = ConsoleTextNow().size();
    PressEnter();
    ASSERT_TRUE(WaitForPrompt(before + 3));
    // Sending ends the walk, so this starts again at the newest entry, which is the "3;;" just
    // resent.
    PressCtrlKey('P');
    EXPECT_EQ("# 3;;", input());
}

TEST_F(Typing, AHundredThousandCharacterPhraseIsSentRecalledAndResentWhole) {
    const std::string letters(100000, 'a');
    const std::string phrase = "String.length \"" + letters + "\";;";
    // The text goes in as one replacement, which spares a hundred thousand separate key messages.
    SendMessageA(Console(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(phrase.c_str()));
    std::string answer = Answer({});
    // On failure only the first 200 characters are printed, not the whole phrase.
    EXPECT_TRUE(EndsWith(answer, "\";;\r\n- : int = 100000\r\n# ")) << answer.substr(0, 200);
    ASSERT_EQ((std::vector<std::string>{phrase}), HistoryLines(0));
    PressCtrlKey('P');
    EXPECT_TRUE(EndsWith(ConsoleTextNow(), "# " + phrase));
    answer = Answer({});
    EXPECT_TRUE(EndsWith(answer, "\";;\r\n- : int = 100000\r\n# ")) << answer.substr(0, 200);
    // Sending a recalled phrase adds a new entry rather than moving the old one.
    EXPECT_EQ(2, HistoryCount(PhraseHistory));
    EXPECT_EQ((std::vector<std::string>{phrase}), HistoryLines(0));
}

TEST_F(Typing, AHundredKilobytePasteWithoutAPhraseEndStandsWholeAndSendsNothing) {
    std::string text;
    for (int i = 0; text.size() < 100000; ++i)
        text += "let v" + std::to_string(i) + " = " + std::to_string(i) + " (* pasted *) in\n";
    ASSERT_TRUE(PutTextOnClipboard(text));
    size_t before = ConsoleTextNow().size();
    PressShiftKey(VK_INSERT);
    std::vector<std::string> lines = InputLines();
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1, lines.size());
    EXPECT_EQ("let v0 = 0 (* pasted *) in", lines.front());
    Pump(300);
    EXPECT_EQ(nullptr, PhraseHistory);
    EXPECT_EQ(before + text.size() + lines.size() - 1, ConsoleTextNow().size()) << "CR LF each";
}

TEST_F(Typing, HistoryDialogListsOldestFirstAndReturnsTheChoice) {
    int result = -1;
    WhileModal([&] { result = ShowHistoryDialog(); },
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
    WhileModal([&] { result = ShowHistoryDialog(); },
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

TEST_F(Typing, HistoryDialogFilterNarrowsTheList) {
    Answer({"1;;"});
    Answer({"let x =", "2;;"});
    Answer({"let xs = [3];;"});
    int result = 0;
    WhileModal([&] { result = ShowHistoryDialog(); },
               [](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   HWND filter = GetDlgItem(dialog, IDC_HISTORY_FILTER);
                   HWND list = GetDlgItem(dialog, IDC_HISTORY_LIST);
                   ASSERT_NE(nullptr, filter);
                   SendMessageA(filter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("LET X"));
                   ASSERT_EQ(2, SendMessageA(list, LB_GETCOUNT, 0, 0));
                   SendMessageA(filter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("X ="));
                   ASSERT_EQ(1, SendMessageA(list, LB_GETCOUNT, 0, 0));
                   char line[64] = {};
                   SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
                   EXPECT_STREQ("let x =   2;;", line);
                   EXPECT_EQ(0, SendMessageA(list, LB_GETCURSEL, 0, 0));
                   PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_HISTORY_LIST, LBN_DBLCLK),
                                reinterpret_cast<LPARAM>(list));
               });
    EXPECT_EQ(2, result) << "the entry's own index, whatever the filter left out";
}

TEST_F(Typing, F1ShowsTheWordUnderTheCaret) {
    TypeText("f (bar x)");
    PlaceCaret(PromptIndex() + 2 + 5); // inside "bar"
    PressKey(VK_F1);
    WaitFor([] { return !NameQuestionWaits(); }, 30000);
    // The tip names the name, without the bracket, and says that it is unknown.
    EXPECT_EQ("No type or signature is known for bar.", TypeTipShown(Console()));
}

} // namespace
