// Files given to the program: named on kestrune.exe's command line, or dropped on its window,
// each is loaded as Open loads it, in order, once the first prompt has arrived; a missing one
// gets an error box and the others still load.
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "ground/app_window.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>

namespace {

constexpr DWORD Patience = 30000;

std::string Slashed(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

TEST(GivenFiles, CommandLineFilesLoadInOrderAndAMissingOneGetsABox) {
    std::string dir = TempDir();
    std::string a = dir + "\\a.ml", b = dir + "\\b b.ml", missing = dir + "\\missing.ml";
    ASSERT_TRUE(WriteTextFile(a, "let from_a = 1;;\r\n"));
    ASSERT_TRUE(WriteTextFile(b, "let from_b = from_a + 1;;\r\n"));
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    Child program;
    ASSERT_TRUE(
        StartChild(&program, KestruneExe(), "\"" + a + "\" \"" + missing + "\" \"" + b + "\""));
    HWND box = WaitForWindow(program.Id(), "#32770", "Error", Patience);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(missing + "\nFile not found.", MessageBoxText(box));
    PressButton(box, IDOK);
    HWND edit = FindConsoleEdit(program.Id());
    ASSERT_NE(nullptr, edit);
    std::string expected = "#use \"" + Slashed(a) + "\";;\r\nval from_a : int = 1\r\n# " +
                           "#use \"" + Slashed(b) + "\";;\r\nval from_b : int = 2\r\n# ";
    EXPECT_TRUE(WaitForConsoleText(edit, expected, Patience)) << ConsoleText(edit);
    EXPECT_TRUE(WaitFor([&] { return EndsWithPromptMark(ConsoleText(edit)); }, Patience));
    ClearInterpreterPaths();
}

// "Open with" on an interface or a lexer: the toplevel reads neither, so the implementation
// beside each loads in its place (ocamllex's output beside the lexer); one without gets a box.
TEST(GivenFiles, InterfaceAndLexerLoadTheImplementationBesideThem) {
    std::string dir = TempDir();
    std::string lexer = dir + "\\lexer.mll", stack = dir + "\\Stack.MLI",
                lonely = dir + "\\lonely.mli";
    ASSERT_TRUE(WriteTextFile(lexer, "{ }\r\nrule token = parse eof { () }\r\n"));
    ASSERT_TRUE(WriteTextFile(dir + "\\lexer.ml", "let lexed = 1;;\r\n"));
    ASSERT_TRUE(WriteTextFile(stack, "val pushed : int\r\n"));
    ASSERT_TRUE(WriteTextFile(dir + "\\Stack.ml", "let pushed = lexed + 1;;\r\n"));
    ASSERT_TRUE(WriteTextFile(lonely, "val alone : int\r\n"));
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    Child program;
    ASSERT_TRUE(StartChild(&program, KestruneExe(),
                           "\"" + lexer + "\" \"" + lonely + "\" \"" + stack + "\""));
    HWND box = WaitForWindow(program.Id(), "#32770", "Error", Patience);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(lonely + "\nThere is no " + dir + "\\lonely.ml beside it to load.",
              MessageBoxText(box));
    PressButton(box, IDOK);
    HWND edit = FindConsoleEdit(program.Id());
    ASSERT_NE(nullptr, edit);
    std::string expected = "#use \"" + Slashed(dir) + "/lexer.ml\";;\r\nval lexed : int = 1\r\n# " +
                           "#use \"" + Slashed(dir) + "/Stack.ML\";;\r\nval pushed : int = 2\r\n# ";
    EXPECT_TRUE(WaitForConsoleText(edit, expected, Patience)) << ConsoleText(edit);
    ClearInterpreterPaths();
}

// A drop as the shell makes it: a DROPFILES record and the names, each ended by a NUL, and
// one more NUL.
HGLOBAL MakeDrop(const std::vector<std::string>& files) {
    std::string names;
    for (const std::string& file : files)
        names += file + '\0';
    names += '\0';
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(memory);
    return memory;
}

TEST(GivenFiles, DroppedFileIsLoaded) {
    std::string dir = TempDir();
    std::string source = dir + "\\dropped.ml", object = dir + "\\notes.txt";
    ASSERT_TRUE(WriteTextFile(source, "let dropped = \"here\";;\r\n"));
    ASSERT_TRUE(WriteTextFile(object, "not for the toplevel"));
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    size_t from = ConsoleTextNow().size();
    // The text file is skipped as Open skips it.
    PostMessageA(FrameWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({object, source})),
                 0);
    EXPECT_TRUE(WaitForConsole("#use \"" + Slashed(source) +
                                   "\";;\r\nval dropped : string = \"here\"\r\n# ",
                               Patience, from - 2))
        << ConsoleTextNow().substr(from);
    EXPECT_EQ(std::string::npos, ConsoleTextNow().find("notes.txt"));
    StopProgram();
}

} // namespace
