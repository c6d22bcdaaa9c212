// Start-up as the user meets it: kestrune.exe finds the real interpreter through the
// registry or the Open dialog, reports bad paths, starts ocaml.exe, and ends cleanly.
#include "tests/win/children.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

namespace {

constexpr DWORD Patience = 30000;

class StartUp : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(OcamlExe().empty()) << "KESTRUNE_OCAML names no interpreter";
        ClearInterpreterPaths();
    }
    void TearDown() override {
        ClearInterpreterPaths();
    }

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

    // Answers the close question with Yes and expects a clean end.
    void CloseWithYes() {
        HWND frame = WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience);
        ASSERT_NE(nullptr, frame);
        PostMessageA(frame, WM_CLOSE, 0, 0);
        HWND box = WaitForWindow(program.Id(), "#32770", "Ocaml", Patience);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ("Quit Kestrune?", MessageBoxText(box));
        PressButton(box, IDYES);
        EXPECT_EQ(0u, WaitForExit(&program, Patience));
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

TEST_F(StartUp, FindsInterpreterThroughCurrentUser) {
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    HWND edit = StartAndWaitForPrompt();
    ASSERT_NE(nullptr, edit);
    EXPECT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
    CloseWithYes();
}

// Copies the files (not the folders) of `from` into the new folder `to`.
bool CopyFolderFiles(const std::string& from, const std::string& to) {
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool copied = true;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            copied &= CopyFileA((from + "\\" + found.cFileName).c_str(),
                                (to + "\\" + found.cFileName).c_str(), FALSE) != 0;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return copied;
}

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
    CloseWithYes();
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
    CloseWithYes();
}

TEST_F(StartUp, FallsBackToLocalMachineWithoutWriting) {
    SetInterpreterPath(HKEY_LOCAL_MACHINE, OcamlExe());
    ASSERT_NE(nullptr, StartAndWaitForPrompt());
    std::string stored;
    EXPECT_FALSE(GetInterpreterPath(HKEY_CURRENT_USER, &stored)) << stored;
    CloseWithYes();
}

TEST_F(StartUp, CurrentUserValueWithoutNulCountsAsNotFound) {
    // The path's bytes alone, no terminator: they are not taken, whatever follows them.
    std::string exe = OcamlExe();
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Objective Caml", 0,
                                             nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
    RegSetValueExA(key, "InterpreterPath", 0, REG_BINARY, reinterpret_cast<const BYTE*>(exe.data()),
                   static_cast<DWORD>(exe.size()));
    RegCloseKey(key);
    SetInterpreterPath(HKEY_LOCAL_MACHINE, exe);
    HWND edit = StartAndWaitForPrompt();
    ASSERT_NE(nullptr, edit);
    EXPECT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
    CloseWithYes();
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
    CloseWithYes();
}

TEST_F(StartUp, EmptyCurrentUserValueIsIncorrectAndLocalMachineIsIgnored) {
    SetInterpreterPath(HKEY_CURRENT_USER, "");
    SetInterpreterPath(HKEY_LOCAL_MACHINE, OcamlExe());
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    ExpectError("Incorrect path for ocaml.exe:\n");
    HWND dialog = WaitForOpenDialog();
    ASSERT_NE(nullptr, dialog) << "the local machine's value was used instead of asking";
    PressButton(dialog, IDCANCEL);
    ExpectError("Impossible to find ocaml.exe. I quit");
    EXPECT_EQ(0u, WaitForExit(&program, Patience));
}

TEST_F(StartUp, MissingFileIsReportedAndTheStoredValueEmptied) {
    std::string missing = TempDir() + "\\nothing\\ocaml.exe";
    SetInterpreterPath(HKEY_CURRENT_USER, missing);
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    ExpectError("Incorrect path for ocaml.exe:\n" + missing);
    HWND dialog = WaitForOpenDialog();
    ASSERT_NE(nullptr, dialog);
    std::string stored = "unchanged";
    EXPECT_TRUE(GetInterpreterPath(HKEY_CURRENT_USER, &stored));
    EXPECT_EQ("", stored);
    PressButton(dialog, IDCANCEL);
    ExpectError("Impossible to find ocaml.exe. I quit");
    EXPECT_EQ(0u, WaitForExit(&program, Patience));
}

TEST_F(StartUp, OverlongStoredPathIsRefused) {
    // Read whole from the registry, but longer than the interpreter's path may be.
    std::string longPath = "C:\\" + std::string(850, 'x') + "\\ocaml.exe";
    SetInterpreterPath(HKEY_CURRENT_USER, longPath);
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    HWND box = WaitForWindow(program.Id(), "#32770", "Error", Patience);
    ASSERT_NE(nullptr, box);
    // The box shows the start of the message; the program goes on to ask.
    EXPECT_EQ(0u, MessageBoxText(box).rfind("Incorrect path for ocaml.exe:\nC:\\xxx", 0));
    PressButton(box, IDOK);
    HWND dialog = WaitForOpenDialog();
    ASSERT_NE(nullptr, dialog);
    PressButton(dialog, IDCANCEL);
    ExpectError("Impossible to find ocaml.exe. I quit");
    EXPECT_EQ(0u, WaitForExit(&program, Patience));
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

TEST_F(StartUp, FindsInterpreterOnThePathWithoutAskingOrStoring) {
    std::string exe = OcamlExe();
    char own[32767];
    DWORD length = GetEnvironmentVariableA("PATH", own, sizeof own);
    ASSERT_TRUE(length > 0 && length < sizeof own);
    std::string path = exe.substr(0, exe.rfind('\\')) + ";" + own;
    SetEnvironmentVariableA("PATH", path.c_str());
    bool started = StartChild(&program, KestruneExe());
    SetEnvironmentVariableA("PATH", own);
    ASSERT_TRUE(started);
    ASSERT_NE(nullptr, WaitForBanner());
    EXPECT_EQ(nullptr, FindWindowA("#32770", "Open Ocaml interpreter|ocaml.exe"));
    std::string stored;
    EXPECT_FALSE(GetInterpreterPath(HKEY_CURRENT_USER, &stored)) << stored;
    EXPECT_FALSE(GetInterpreterPath(HKEY_LOCAL_MACHINE, &stored)) << stored;
    CloseWithYes();
}

TEST_F(StartUp, UnstartablePathIsReportedAndTheFrameStays) {
    std::string folder = TempDir();
    SetInterpreterPath(HKEY_CURRENT_USER, folder);
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    ExpectError("Impossible to start ocaml.exe in:\n" + folder);
    EXPECT_NE(nullptr, WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience));
    EXPECT_EQ(STILL_ACTIVE, WaitForExit(&program, 500));
    CloseWithYes();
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
