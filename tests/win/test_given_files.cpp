// Files given to the program: named on kestrune.exe's command line, or dropped on its window,
// each is loaded as Open loads it, in order, once the first prompt has arrived; a missing one
// gets an error box and the others still load.
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "ground/app_window.h"
#include "input/input_editor.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>

namespace {

constexpr DWORD Patience = 30000;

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

// An interface dropped or given with its implementation: the implementation loads once,
// whichever of the two comes first; dropped on the in-process window, and named on
// kestrune.exe's command line.
int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(GivenFiles, AnInterfaceWithItsImplementationLoadsItOnce) {
    std::string dir = TempDir();
    std::string ml = dir + "\\pair.ml", mli = dir + "\\pair.mli";
    ASSERT_TRUE(WriteTextFile(ml, "let paired = 1;;\r\n"));
    ASSERT_TRUE(WriteTextFile(mli, "val paired : int\r\n"));
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    size_t from = ConsoleTextNow().size();
    PostMessageA(FrameWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({ml, mli})), 0);
    const std::string loaded = "#use \"" + Slashed(ml) + "\";;\r\nval paired : int = 1\r\n# ";
    EXPECT_TRUE(WaitForConsole(loaded, Patience, from - 2)) << ConsoleTextNow().substr(from);
    SubmitText("let after = 2;;");
    EXPECT_TRUE(WaitForConsole("val after : int = 2", Patience, from));
    EXPECT_EQ(1, Count(ConsoleTextNow(), "#use \"" + Slashed(ml))) << ConsoleTextNow().substr(from);
    StopProgram();

    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    Child program;
    ASSERT_TRUE(StartChild(&program, KestruneExe(), "\"" + mli + "\" \"" + ml + "\""));
    HWND edit = nullptr;
    ASSERT_TRUE(
        WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience));
    EXPECT_TRUE(WaitForConsoleText(edit, loaded, Patience)) << ConsoleText(edit);
    PostCharacters(edit, "let after = 2;;\r");
    EXPECT_TRUE(WaitForConsoleText(edit, "val after : int = 2", Patience)) << ConsoleText(edit);
    EXPECT_EQ(1, Count(ConsoleText(edit), "#use \"" + Slashed(ml))) << ConsoleText(edit);
    ClearInterpreterPaths();
}

} // namespace
