// Steps of several Windows tests; see checked_steps.h.
#include "tests/win/checked_steps.h"

#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "input/completion_ui.h"

#include <gtest/gtest.h>

void EnterAwaitingPrompt(const std::string& phrase) {
    size_t before = ConsoleTextNow().size();
    TypeText(phrase);
    PressEnter();
    ASSERT_TRUE(WaitForPrompt(before + phrase.size() + 2)) << ConsoleTextNow();
}

void EnterAwaitingAnswer(const std::string& phrase, const std::string& answer) {
    size_t from = ConsoleTextNow().size();
    TypeText(phrase);
    PressEnter();
    ASSERT_TRUE(WaitForPromptAfter(answer, from)) << ConsoleTextNow().substr(from);
}

void PressConsoleTab() {
    SendMessageA(Console(), WM_KEYDOWN, VK_TAB, 1);
    SendMessageA(Console(), WM_CHAR, '\t', 1);
    SendMessageA(Console(), WM_KEYUP, VK_TAB, 0xC0000001);
    EXPECT_TRUE(WaitFor([] { return !NameQuestionWaits(); }, 30000)) << "the Tab still waits";
}

void CloseWithYes(Child* program) {
    constexpr DWORD Patience = 30000;
    HWND frame = WaitForWindow(program->Id(), "vastiWndClass", nullptr, Patience);
    ASSERT_NE(nullptr, frame);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    HWND box = WaitForWindow(program->Id(), "#32770", "Ocaml", Patience);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Quit Kestrune?", MessageBoxText(box));
    PressButton(box, IDYES);
    EXPECT_EQ(0u, WaitForExit(program, Patience));
}
