// Run file and the reports of files in the running program: every warning and error of a run
// is marked in the file's window and a corrected run takes the marks away; a relative name in
// the report of a #use typed in the console counts from the folder of the file run last.
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/real_toplevel.h"

#include "console/transcript_window.h"
#include "editor/editor.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "input/input_editor.h"
#include "input/phrase.h"
#include "res/resource.h"
#include "shell/frame.h"

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class RunFile : public RealToplevelTest {};

// The marks at a byte of line `line` (from 1) of the window's view: "error", "warning" or "".
std::string MarkAt(HWND editor, int line, int column) {
    HWND view = EditorControl(editor);
    LRESULT at =
        SendMessageW(view, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line - 1), 0) + column;
    if (SendMessageW(view, SCI_INDICATORVALUEAT, ErrorMarkIndicator, at))
        return "error";
    return SendMessageW(view, SCI_INDICATORVALUEAT, WarningMarkIndicator, at) ? "warning" : "";
}

int CaretLine(HWND editor) {
    HWND view = EditorControl(editor);
    return static_cast<int>(SendMessageW(view, SCI_LINEFROMPOSITION,
                                         SendMessageW(view, SCI_GETCURRENTPOS, 0, 0), 0)) +
           1;
}

HWND ActiveChild() {
    return reinterpret_cast<HWND>(SendMessageW(MdiClient, WM_MDIGETACTIVE, 0, 0));
}

TEST_F(RunFile, EveryPlaceOfARunIsMarkedAndACorrectedRunTakesTheMarksAway) {
    std::string file = TempDir() + "\\shapes.ml";
    ASSERT_TRUE(WriteTextFile(file, "let f x = let unused = 1 in x\n"
                                    "let side = 3\n"
                                    "let area = side *. 2.0\n"));
    // F5 at once, while the file is still read: the run waits for its text.
    HWND editor = OpenEditorFile(WideFromUtf8(file).c_str());
    ASSERT_NE(nullptr, editor);
    size_t from = ConsoleTextNow().size();
    Command(IDM_RUNFILE);
    ASSERT_TRUE(WaitForPromptAfter("Error", from)) << ConsoleTextNow().substr(from);
    PumpPending();
    EXPECT_EQ("warning", MarkAt(editor, 1, 14)); // unused
    EXPECT_EQ("error", MarkAt(editor, 3, 11));   // side, an int where a float is wanted
    EXPECT_EQ("", MarkAt(editor, 2, 4));
    EXPECT_EQ(3, CaretLine(editor)); // the error's line, not the warning's
    EXPECT_EQ(editor, ActiveChild());

    // Corrected and run again: the file is saved and nothing stays marked.
    HWND view = EditorControl(editor);
    CodeViewSetSelection(view, 0, CodeViewTextLength(view));
    CodeViewReplaceSelection(view, "let side = 3\nlet area = side * 2\n", true);
    from = ConsoleTextNow().size();
    Command(IDM_RUNFILE);
    ASSERT_TRUE(WaitForPromptAfter("val area : int = 6", from)) << ConsoleTextNow().substr(from);
    PumpPending();
    EXPECT_EQ("let side = 3\nlet area = side * 2\n", ReadTextFile(file));
    EXPECT_EQ("", MarkAt(editor, 2, 11));
    EXPECT_EQ("", MarkAt(editor, 1, 4));
}

TEST_F(RunFile, ARelativeNameCountsFromTheFolderOfTheFileRun) {
    std::string folder = TempDir();
    std::string main = folder + "\\main.ml", helper = folder + "\\helper.ml";
    ASSERT_TRUE(WriteTextFile(main, "let base = 2\n"));
    ASSERT_TRUE(WriteTextFile(helper, "let h = base\nlet i = h +. 1.0\n"));
    HWND helperWindow = OpenEditorFileWhole(helper);
    HWND mainWindow = OpenEditorFileWhole(main);
    ASSERT_TRUE(helperWindow && mainWindow);
    size_t from = ConsoleTextNow().size();
    Command(IDM_RUNFILE);
    ASSERT_TRUE(WaitForPromptAfter("val base : int = 2", from)) << ConsoleTextNow().substr(from);
    EXPECT_EQ(TranscriptWindow, ActiveChild()); // the console in front for the answers

    // Typed in the console: the report says "helper.ml", which is the one beside main.ml.
    from = ConsoleTextNow().size();
    SubmitText("#use \"helper.ml\";;");
    ASSERT_TRUE(WaitForPromptAfter("File \"helper.ml\", line 2", from))
        << ConsoleTextNow().substr(from);
    PumpPending();
    EXPECT_EQ("error", MarkAt(helperWindow, 2, 8));
    EXPECT_EQ(2, CaretLine(helperWindow));
    EXPECT_EQ(helperWindow, ActiveChild());
}

// The folder is said once: a second run from the same folder is its #use alone, which answers
// as a #use typed does; after a #cd typed elsewhere, the next run says the folder again.
TEST_F(RunFile, TheFolderChangesOnlyWhenTheSessionIsElsewhere) {
    std::string file = TempDir() + "\\once.ml";
    ASSERT_TRUE(WriteTextFile(file, "let once = 1\n"));
    HWND editor = OpenEditorFileWhole(file);
    ASSERT_NE(nullptr, editor);
    auto run = [&] {
        SendMessageW(MdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(editor), 0);
        size_t from = ConsoleTextNow().size();
        Command(IDM_RUNFILE);
        EXPECT_TRUE(WaitForPromptAfter("val once : int = 1", from))
            << ConsoleTextNow().substr(from);
        return ConsoleTextNow().substr(from);
    };
    std::string first = run();
    EXPECT_EQ(0u, first.find("#cd \"")) << first;
    EXPECT_NE(std::string::npos, first.find("\";;\r\n# #use \"")) << first;
    std::string second = run();
    EXPECT_EQ(std::string::npos, second.find("#cd")) << second;
    EXPECT_NE(std::string::npos, second.find("#use \"")) << second;

    size_t from = ConsoleTextNow().size();
    SubmitText("#cd \"..\";;");
    ASSERT_TRUE(WaitForPromptAfter("#cd \"..\";;", from)) << ConsoleTextNow().substr(from);
    std::string third = run();
    EXPECT_EQ(first, third);
}

FILETIME LastWritten(const std::string& file) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(WideFromUtf8(file).c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// Run file saves what the window shows: a file without unsaved changes that is on disk as the
// window read it is run as it is, not written again; one another program changed meanwhile is
// written with the window's text, as before.
TEST_F(RunFile, AnUnchangedFileRunsAsItIsAndOneChangedOnDiskIsWrittenFirst) {
    std::string file = TempDir() + "\\kept.ml";
    ASSERT_TRUE(WriteTextFile(file, "let kept = 1\n"));
    FILETIME before = LastWritten(file);
    HWND editor = OpenEditorFileWhole(file);
    ASSERT_NE(nullptr, editor);
    size_t from = ConsoleTextNow().size();
    Command(IDM_RUNFILE);
    ASSERT_TRUE(WaitForPromptAfter("val kept : int = 1", from)) << ConsoleTextNow().substr(from);
    FILETIME after = LastWritten(file);
    EXPECT_EQ(0, CompareFileTime(&before, &after));

    ASSERT_TRUE(WriteTextFile(file, "let kept = 22\n"));
    SendMessageW(MdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(editor), 0);
    from = ConsoleTextNow().size();
    Command(IDM_RUNFILE);
    ASSERT_TRUE(WaitForPromptAfter("val kept : int = 1", from)) << ConsoleTextNow().substr(from);
    EXPECT_EQ("let kept = 1\n", ReadTextFile(file));
}

// The selection goes alone, with the ";;" it lacks; its error is marked where the selection
// stands in the file, its first line's columns counted from the selection's start.
TEST_F(RunFile, ASelectionIsSentAloneAndItsErrorMarkedWhereItStands) {
    std::string file = TempDir() + "\\sel.ml";
    ASSERT_TRUE(WriteTextFile(file, "let side = 3\nlet z = side +. 1.0\n"));
    HWND editor = OpenEditorFileWhole(file);
    ASSERT_NE(nullptr, editor);
    HWND view = EditorControl(editor);
    int line2 = static_cast<int>(SendMessageW(view, SCI_POSITIONFROMLINE, 1, 0));
    CodeViewSetSelection(view, 0, 12); // "let side = 3"
    size_t from = ConsoleTextNow().size();
    Command(IDM_SENDPHRASE);
    ASSERT_TRUE(WaitForPromptAfter("# let side = 3;;\r\nval side : int = 3", from - 2))
        << ConsoleTextNow().substr(from);
    // Kept in the history as if typed.
    ASSERT_NE(nullptr, PhraseHistory);
    char* newest = JoinLinesWithCrLf(PhraseHistory->lines);
    EXPECT_STREQ("let side = 3;;", newest);
    std::free(newest);
    CodeViewSetSelection(view, line2 + 19, line2 + 8); // "side +. 1.0", selected backwards
    from = ConsoleTextNow().size();
    Command(IDM_SENDPHRASE);
    ASSERT_TRUE(WaitForPromptAfter("Error", from)) << ConsoleTextNow().substr(from);
    PumpPending();
    EXPECT_NE(std::string::npos, ConsoleTextNow().find("# side +. 1.0;;", from - 2));
    EXPECT_EQ("error", MarkAt(editor, 2, 8));
    EXPECT_EQ("error", MarkAt(editor, 2, 11));
    EXPECT_EQ("", MarkAt(editor, 2, 12));
    EXPECT_EQ("", MarkAt(editor, 1, 4));
}

// An editor window is made maximized over the maximized console, and Run file brings the
// console back, both with the frame's painting held meanwhile: a shown frame and its windows
// are shown and painted after, a hidden frame stays hidden.
class FrameShown : public testing::TestWithParam<bool> {};

TEST_P(FrameShown, AFileOpenedAndRunComesAndGoesMaximizedAndTheFrameStaysAsItWas) {
    bool shown = GetParam();
    ASSERT_TRUE(StartProgram(OcamlExe(), shown));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    std::string file = TempDir() + "\\shown.ml";
    ASSERT_TRUE(WriteTextFile(file, "let shown = 42\n"));
    HWND editor = OpenEditorFile(WideFromUtf8(file).c_str());
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(editor, ActiveChild());
    EXPECT_TRUE(IsZoomed(editor));
    EXPECT_EQ("shown.ml", WindowText(editor));
    EXPECT_EQ(shown, IsWindowVisible(FrameWindow) != FALSE);
    EXPECT_EQ(shown, IsWindowVisible(EditorControl(editor)) != FALSE);

    size_t from = ConsoleTextNow().size();
    Command(IDM_RUNFILE);
    ASSERT_TRUE(WaitForPromptAfter("val shown : int = 42", from)) << ConsoleTextNow().substr(from);
    PumpPending();
    EXPECT_EQ(TranscriptWindow, ActiveChild());
    EXPECT_TRUE(IsZoomed(TranscriptWindow));
    EXPECT_EQ(shown, IsWindowVisible(FrameWindow) != FALSE);
    EXPECT_EQ(shown, IsWindowVisible(GetTranscriptEdit()) != FALSE);
    // Painted since: nothing of the console waits for a paint.
    if (shown) {
        EXPECT_FALSE(GetUpdateRect(GetTranscriptEdit(), nullptr, FALSE));
    }
    StopProgram();
}

INSTANTIATE_TEST_SUITE_P(RunFile, FrameShown, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Shown") : std::string("Hidden");
                         });

} // namespace
