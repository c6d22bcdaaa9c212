// Start-up as the user meets it: kestrune.exe finds the real interpreter through the
// registry or the Open dialog, reports bad paths, starts ocaml.exe, and ends cleanly.
#include "tests/win/checked_steps.h"
#include "tests/win/children.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr DWORD Patience = 30000;

class StartUp : public StoredPathTest {
  protected:
    // Starts kestrune.exe and waits for the banner's prompt in its console.
    HWND StartAndWaitForPrompt() {
        EXPECT_TRUE(StartChild(&program, KestruneExe()));
        return WaitForBanner();
    }

    // Waits for the banner's prompt in the console of the started program.
    HWND WaitForBanner() {
        HWND edit = nullptr;
        WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience);
        EXPECT_NE(nullptr, edit) << "no console window";
        if (edit) {
            EXPECT_TRUE(WaitForConsoleText(edit, "OCaml version " + OcamlVersion(), Patience))
                << ConsoleText(edit);
        }
        return edit;
    }

    // Expects an error box with `text`, answers it.
    void ExpectError(const std::string& text) {
        HWND box = WaitForWindow(program.Id(), "#32770", "Error", Patience);
        ASSERT_NE(nullptr, box) << "no error box for: " << text;
        EXPECT_EQ(text, MessageBoxText(box));
        PressButton(box, IDOK);
        WaitFor([&] { return !IsWindow(box); }, Patience);
    }

    HWND WaitForOpenDialog() {
        return WaitForWindow(program.Id(), "#32770", "Open Ocaml interpreter|ocaml.exe", Patience);
    }

    Child program;
};

// Copies the toplevel's bin\ocaml.exe under `root`, and with `library` its standard library
// in the same layout (lib for 4.13, lib\ocaml for 5.3); without it, an empty lib.
bool CopyToplevel(const std::string& root, bool library = true) {
    std::string source = OcamlExe();
    std::string sourceRoot = source.substr(0, source.rfind("\\bin\\"));
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA((root + "\\bin").c_str(), nullptr);
    CreateDirectoryA((root + "\\lib").c_str(), nullptr);
    if (!CopyFileA(source.c_str(), (root + "\\bin\\ocaml.exe").c_str(), FALSE))
        return false;
    if (!library)
        return true;
    const char* layout =
        FileExists((sourceRoot + "\\lib\\stdlib.cma").c_str()) ? "\\lib" : "\\lib\\ocaml";
    return CopyFolderFiles(sourceRoot + layout, root + layout);
}

TEST_F(StartUp, InterpreterPathWithBlanksStartsThatFileWithItsLibrary) {
    std::string root = TempDir() + "\\Program Files\\Objective Caml";
    CreateDirectoryA(root.substr(0, root.rfind('\\')).c_str(), nullptr);
    ASSERT_TRUE(CopyToplevel(root));
    SetInterpreterPath(HKEY_CURRENT_USER, root + "\\bin\\ocaml.exe");
    HWND edit = StartAndWaitForPrompt();
    ASSERT_NE(nullptr, edit);
    // The banner needs the standard library: it came from the sibling "lib".
    EXPECT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
    EXPECT_EQ(std::string::npos, ConsoleText(edit).find("Unbound module"));
    CloseWithYes(&program);
}

TEST_F(StartUp, AnswerNoToQuitKeepsRunning) {
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    ASSERT_NE(nullptr, StartAndWaitForPrompt());
    HWND frame = WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    HWND box = WaitForWindow(program.Id(), "#32770", "Ocaml", Patience);
    ASSERT_NE(nullptr, box);
    PressButton(box, IDNO);
    EXPECT_EQ(STILL_ACTIVE, WaitForExit(&program, 1000));
    EXPECT_TRUE(IsWindow(frame));
    CloseWithYes(&program);
}

TEST_F(StartUp, TheTranscriptsCloseBoxAsksAndYesEndsTheProgram) {
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    HWND edit = StartAndWaitForPrompt();
    ASSERT_NE(nullptr, edit);
    HWND transcript = GetParent(edit);
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        PostMessageA(transcript, WM_SYSCOMMAND, SC_CLOSE, 0);
        HWND box = WaitForWindow(program.Id(), "#32770", "Ocaml", Patience);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ("Quit Kestrune?", MessageBoxText(box));
        PressButton(box, answer);
        if (answer == IDNO) {
            WaitFor([&] { return !IsWindow(box); }, Patience);
            EXPECT_EQ(STILL_ACTIVE, WaitForExit(&program, 500));
            EXPECT_TRUE(IsWindow(transcript));
            EXPECT_EQ(edit, FindConsoleEdit(program.Id()));
        }
    }
    EXPECT_EQ(0u, WaitForExit(&program, Patience));
}

TEST_F(StartUp, AsksWhenNoPathIsStoredAndStoresTheAnswer) {
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    HWND dialog = WaitForOpenDialog();
    ASSERT_NE(nullptr, dialog) << "no Open dialog";
    HWND name = GetDlgItem(dialog, 0x47c);
    if (!name)
        name = GetDlgItem(dialog, 0x480);
    ASSERT_NE(nullptr, name);
    std::string path = OcamlExe();
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PressButton(dialog, IDOK);
    HWND edit = nullptr;
    WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience);
    ASSERT_NE(nullptr, edit);
    EXPECT_TRUE(WaitForConsoleText(edit, "OCaml version", Patience));
    std::string stored;
    EXPECT_TRUE(GetInterpreterPath(HKEY_CURRENT_USER, &stored));
    EXPECT_EQ(path, stored);
    CloseWithYes(&program);
}

// How many children of process `parent` started from ocaml.exe still run.
int RunningToplevels(DWORD parent) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ParentProcessID == parent && lstrcmpiA(entry.szExeFile, "ocaml.exe") == 0)
            ++count;
    CloseHandle(snapshot);
    return count;
}

TEST_F(StartUp, ToplevelEndingAtStartUpShowsItsOutputThenTheProgramEnds) {
    // No standard library anywhere it looks: the toplevel reports it and ends at once.
    std::string root = TempDir() + "\\bare";
    ASSERT_TRUE(CopyToplevel(root, false));
    SetInterpreterPath(HKEY_CURRENT_USER, root + "\\bin\\ocaml.exe");
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    HWND box = WaitForWindow(program.Id(), "#32770", "Error", Patience);
    ASSERT_NE(nullptr, box) << "the program ended without a word";
    std::string text = MessageBoxText(box);
    EXPECT_EQ(0u, text.find("The OCaml toplevel ended at start-up:\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Unbound module")) << text;
    EXPECT_EQ(0, RunningToplevels(program.Id()));
    PressButton(box, IDOK);
    EXPECT_EQ(0u, WaitForExit(&program, Patience));
}

// Each place the interpreter's path is found starts the toplevel without a question; only
// the user's own answer is ever written, so what the user's value holds afterwards tells.
TEST_F(StartUp, FindsTheInterpreterWithoutAsking) {
    const std::string exe = OcamlExe();
    const std::string bin = exe.substr(0, exe.rfind('\\'));
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::string pathAdded; // put first on the PATH for the start
        bool userValueAfter;   // the user's value is there afterwards
    } ways[] = {
        {"the current user's value", [&] { SetInterpreterPath(HKEY_CURRENT_USER, exe); }, "", true},
        {"the local machine's, not copied to the user",
         [&] { SetInterpreterPath(HKEY_LOCAL_MACHINE, exe); }, "", false},
        {"a user's value without its NUL counts as none, so the machine's",
         [&] {
             // The path's bytes alone, no terminator: not taken, whatever follows them.
             HKEY key;
             RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Objective Caml", 0, nullptr, 0,
                             KEY_SET_VALUE, nullptr, &key, nullptr);
             RegSetValueExA(key, "InterpreterPath", 0, REG_BINARY,
                            reinterpret_cast<const BYTE*>(exe.data()),
                            static_cast<DWORD>(exe.size()));
             RegCloseKey(key);
             SetInterpreterPath(HKEY_LOCAL_MACHINE, exe);
         },
         "", true},
        {"ocaml.exe on the PATH", [] {}, bin, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ClearInterpreterPaths();
        way.arrange();
        char own[32767];
        DWORD length = GetEnvironmentVariableA("PATH", own, sizeof own);
        ASSERT_TRUE(length > 0 && length < sizeof own);
        if (!way.pathAdded.empty())
            SetEnvironmentVariableA("PATH", (way.pathAdded + ";" + own).c_str());
        bool started = StartChild(&program, KestruneExe());
        SetEnvironmentVariableA("PATH", own);
        ASSERT_TRUE(started);
        HWND edit = WaitForBanner();
        ASSERT_NE(nullptr, edit);
        EXPECT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
        EXPECT_EQ(nullptr, FindWindowA("#32770", "Open Ocaml interpreter|ocaml.exe"));
        std::string stored;
        EXPECT_EQ(way.userValueAfter, GetInterpreterPath(HKEY_CURRENT_USER, &stored)) << stored;
        CloseWithYes(&program);
    }
}

// A stored path that cannot be the interpreter is said, the user's value emptied, and the
// Open dialog asks (the machine's value never stands in for the user's); cancelled, the
// program ends.
TEST_F(StartUp, AStoredPathThatCannotBeTheInterpreterIsSaidAndTheDialogAsks) {
    const std::string missing = TempDir() + "\\nothing\\ocaml.exe";
    const std::string overlong = "C:\\" + std::string(850, 'x') + "\\ocaml.exe";
    const struct {
        const char* name;
        std::string stored;
        std::string said; // how the box's text begins
    } cases[] = {
        // Read whole from the registry, but longer than the interpreter's path may be: the
        // box shows the start of the message.
        {"empty", "", "Incorrect path for ocaml.exe:\n"},
        {"a missing file", missing, "Incorrect path for ocaml.exe:\n" + missing},
        {"longer than a path may be", overlong, "Incorrect path for ocaml.exe:\nC:\\xxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearInterpreterPaths();
        SetInterpreterPath(HKEY_CURRENT_USER, c.stored);
        SetInterpreterPath(HKEY_LOCAL_MACHINE, OcamlExe());
        ASSERT_TRUE(StartChild(&program, KestruneExe()));
        HWND box = WaitForWindow(program.Id(), "#32770", "Error", Patience);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(0u, MessageBoxText(box).rfind(c.said, 0)) << MessageBoxText(box);
        PressButton(box, IDOK);
        HWND dialog = WaitForOpenDialog();
        ASSERT_NE(nullptr, dialog) << "the local machine's value was used instead of asking";
        std::string stored = "unchanged";
        EXPECT_TRUE(GetInterpreterPath(HKEY_CURRENT_USER, &stored));
        EXPECT_EQ("", stored);
        PressButton(dialog, IDCANCEL);
        ExpectError("Impossible to find ocaml.exe. I quit");
        EXPECT_EQ(0u, WaitForExit(&program, Patience));
    }
}

TEST_F(StartUp, UnstartablePathIsReportedAndTheFrameStays) {
    std::string folder = TempDir();
    SetInterpreterPath(HKEY_CURRENT_USER, folder);
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    ExpectError("Impossible to start ocaml.exe in:\n" + folder);
    EXPECT_NE(nullptr, WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience));
    EXPECT_EQ(STILL_ACTIVE, WaitForExit(&program, 500));
    CloseWithYes(&program);
}

TEST_F(StartUp, QuitDirectiveFromTheInterpreterClosesWithoutQuestion) {
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    ASSERT_TRUE(StartTestChild(&program, "kestrune-quit"));
    EXPECT_EQ(0u, WaitForExit(&program, Patience));
}

TEST(SharedOperations, CheckedAllocOfMinusOneShowsTheSizeAndEndsWithMinusOne) {
    Child child;
    ASSERT_TRUE(StartTestChild(&child, "checked-alloc"));
    HWND box = WaitForWindow(child.Id(), "#32770", "Ocaml", Patience);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Can't allocate -1 bytes", MessageBoxText(box));
    PressButton(box, IDOK);
    EXPECT_EQ(static_cast<DWORD>(-1), WaitForExit(&child, Patience));
}

} // namespace
