// What a user finds again and finds out: the frame's size, place and maximized state and the
// line wrap come back in the next run (kestrune.exe started, changed and closed from outside,
// twice), a place off the screen comes back inside it, and Help > Keys lists the keys.
#include "tests/win/harness.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <Scintilla.h>

#include <string>

namespace {

constexpr DWORD Patience = 30000;

struct Running {
    Child program;
    HWND frame = nullptr;
    HWND edit = nullptr;
};

// kestrune.exe with the real toplevel, at its first prompt.
bool Start(Running* run) {
    if (!StartChild(&run->program, KestruneExe()))
        return false;
    if (!WaitFor([&] { return (run->edit = FindConsoleEdit(run->program.Id())) != nullptr; },
                 Patience))
        return false;
    run->frame = WaitForWindow(run->program.Id(), "vastiWndClass", nullptr, Patience);
    return run->frame && WaitForConsolePrompt(run->edit, Patience);
}

// Closed as the user does: the close box, then Yes.
void Close(Running* run) {
    PostMessageA(run->frame, WM_CLOSE, 0, 0);
    HWND box = WaitForWindow(run->program.Id(), "#32770", "Ocaml", Patience);
    ASSERT_NE(nullptr, box);
    PressButton(box, IDYES);
    EXPECT_EQ(0u, WaitForExit(&run->program, Patience));
}

void Command(HWND frame, int id) {
    PostMessageA(frame, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

int WrapMode(HWND edit) {
    return static_cast<int>(SendMessageA(edit, SCI_GETWRAPMODE, 0, 0));
}

TEST(KeptAcrossRuns, TheFramesPlaceAndStateAndTheLineWrapComeBack) {
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    {
        Running run;
        ASSERT_TRUE(Start(&run));
        EXPECT_EQ(SC_WRAP_NONE, WrapMode(run.edit)) << "off by default";
        EXPECT_FALSE(IsZoomed(run.frame));
        SetWindowPos(run.frame, nullptr, 123, 87, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(WaitFor(
            [&] {
                RECT r;
                GetWindowRect(run.frame, &r);
                return r.left == 123 && r.top == 87;
            },
            Patience));
        Command(run.frame, IDM_WRAPLINES);
        EXPECT_TRUE(WaitFor([&] { return WrapMode(run.edit) == SC_WRAP_WORD; }, Patience));
        Close(&run);
    }
    {
        Running run;
        ASSERT_TRUE(Start(&run));
        RECT r;
        GetWindowRect(run.frame, &r);
        EXPECT_EQ(123, r.left);
        EXPECT_EQ(87, r.top);
        EXPECT_EQ(640, r.right - r.left);
        EXPECT_EQ(480, r.bottom - r.top);
        EXPECT_FALSE(IsZoomed(run.frame));
        EXPECT_EQ(SC_WRAP_WORD, WrapMode(run.edit)) << "the wrap was kept";
        // Maximized, and the wrap off again.
        PostMessageA(run.frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(WaitFor([&] { return IsZoomed(run.frame) != FALSE; }, Patience));
        Command(run.frame, IDM_WRAPLINES);
        EXPECT_TRUE(WaitFor([&] { return WrapMode(run.edit) == SC_WRAP_NONE; }, Patience));
        Close(&run);
    }
    {
        Running run;
        ASSERT_TRUE(Start(&run));
        EXPECT_TRUE(IsZoomed(run.frame)) << "maximized as it was left";
        EXPECT_EQ(SC_WRAP_NONE, WrapMode(run.edit));
        // Its place before it was maximized is where a restore takes it.
        PostMessageA(run.frame, WM_SYSCOMMAND, SC_RESTORE, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsZoomed(run.frame); }, Patience));
        RECT r;
        EXPECT_TRUE(WaitFor(
            [&] {
                GetWindowRect(run.frame, &r);
                return r.left == 123 && r.top == 87;
            },
            Patience))
            << r.left << "," << r.top;
        EXPECT_EQ(640, r.right - r.left);
        Close(&run);
    }
    ClearInterpreterPaths();
}

// A place kept on a screen that is no longer there (or larger than this one) is put back
// inside the screen.
TEST(KeptAcrossRuns, APlaceOffTheScreenComesBackInsideIt) {
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Objective Caml", 0,
                                             nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
    const char place[] = "5000 4000 5640 4480";
    RegSetValueExA(key, "FramePlace", 0, REG_SZ, reinterpret_cast<const BYTE*>(place),
                   sizeof place);
    RegCloseKey(key);
    Running run;
    ASSERT_TRUE(Start(&run));
    RECT r;
    GetWindowRect(run.frame, &r);
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_GE(r.left, screen.left);
    EXPECT_GE(r.top, screen.top);
    EXPECT_LE(r.right, screen.right);
    EXPECT_LE(r.bottom, screen.bottom);
    EXPECT_EQ(640, r.right - r.left) << "its size kept";
    Close(&run);
    ClearInterpreterPaths();
}

// Help > Keys: a window listing the console's keys and the program's, each with what it does;
// Esc closes it and the console goes on.
TEST(Keys, TheKeysWindowOpensFromHelpAndListsTheKeys) {
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    Running run;
    ASSERT_TRUE(Start(&run));
    Command(run.frame, IDM_KEYS);
    HWND keys = WaitForWindow(run.program.Id(), "#32770", "Keys", Patience);
    ASSERT_NE(nullptr, keys);
    std::string text = WindowText(GetDlgItem(keys, IDC_KEYS_TEXT));
    for (const char* line :
         {"Tab\tCompletes", "F1\tShows the type", "Ctrl+P\tThe older phrase", "Ctrl+R\tSearches",
          "Esc\t", "Ctrl+Break\tInterrupts", "Ctrl+F6\tRestart toplevel", "Ctrl+F\tFind",
          "Ctrl+Q\tExit", "Ctrl+L\tClear console"})
        EXPECT_NE(std::string::npos, text.find(line)) << line << " in:\n" << text;
    HWND focus = GetDlgItem(keys, IDOK);
    PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageA(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(keys); }, Patience)) << "Esc closes it";
    PostCharacters(run.edit, "20 + 22;;\r");
    EXPECT_TRUE(WaitForConsoleText(run.edit, "- : int = 42", Patience));
    Close(&run);
    ClearInterpreterPaths();
}

} // namespace
