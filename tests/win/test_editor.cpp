// The editor windows in the running program: files opened, edited and saved in their own
// encoding, the boxes of files that cannot be read or written, the questions of closing, the
// recent files, and the code view's colours, indentation, marks and places.
#include "tests/win/dialogs.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/real_toplevel.h"

#include "appearance/style_palette.h"
#include "console/code_style.h"
#include "console/transcript_window.h"
#include "editor/editor.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "input/completion_ui.h"
#include "input/type_tip.h"
#include "res/resource.h"
#include "shell/find.h"
#include "shell/frame.h"

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <commdlg.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class Editor : public RealToplevelTest {};

void Type(HWND editor, const std::string& utf8) {
    HWND view = EditorControl(editor);
    std::wstring wide = WideFromUtf8(utf8);
    for (wchar_t unit : wide) {
        // Enter as the keyboard gives it: the key, which the view takes, then its character.
        if (unit == L'\r')
            SendMessageW(view, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        SendMessageW(view, WM_CHAR, unit, 1);
        if (unit == L'\r')
            SendMessageW(view, WM_KEYUP, VK_RETURN, 0xC01C0001);
    }
}

void CaretToEnd(HWND editor) {
    HWND view = EditorControl(editor);
    CodeViewSetSelection(view, CodeViewTextLength(view), CodeViewTextLength(view));
}

// Runs `act` while a watcher reads the message box it opens and presses `button`; the box's
// text, or "" when none came.
std::string AnswerBox(const std::function<void()>& act, int button) {
    std::string text;
    WhileModal(act, [&](HWND box) {
        if (!box)
            return;
        text = MessageBoxText(box);
        PressButton(box, button);
    });
    return text;
}

TEST_F(Editor, EachEncodingOpensAsItsTextAndAnEditSavedWithCtrlSKeepsItAndClearsTheMark) {
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
        std::string typed;
        std::string saved;
    } cases[] = {
        {"lf.ml", "let a = 1\nlet b = 2\n", "let a = 1\nlet b = 2\n", "z",
         "let a = 1\nlet b = 2\nz"},
        {"marked.ml", "\xEF\xBB\xBFlet s = \"\xC3\xA9\"\r\n", "let s = \"\xC3\xA9\"\r\n",
         "\xCE\xBB", "\xEF\xBB\xBFlet s = \"\xC3\xA9\"\r\n\xCE\xBB"},
        // Windows-1252 "café": opened as its characters, saved back as Windows-1252.
        {"legacy.ml", "(* caf\xE9 *)\r\n", "(* caf\xC3\xA9 *)\r\n", "\xC3\xA8",
         "(* caf\xE9 *)\r\n\xE8"},
        // A NUL byte is text like any other: nothing after it is lost.
        {"zero.ml", std::string("a\0b\n", 4), std::string("a\0b\n", 4), "c",
         std::string("a\0b\nc", 5)},
    };
    std::string dir = TempDir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "\\" + c.name;
        ASSERT_TRUE(WriteTextFile(path, c.bytes));
        HWND editor = OpenEditorFileWhole(path);
        ASSERT_NE(nullptr, editor);
        EXPECT_EQ(editor, ActiveEditorWindow());
        EXPECT_EQ(c.name, WindowText(editor));
        EXPECT_EQ(c.text, EditorText(editor));
        CaretToEnd(editor);
        Type(editor, c.typed);
        EXPECT_EQ(std::string(c.name) + " *", WindowText(editor));
        EXPECT_EQ(c.bytes, ReadTextFile(path)) << "nothing is written before Save";
        Command(IDM_SAVE);
        ASSERT_TRUE(WaitForEditorFile(editor));
        EXPECT_EQ(c.saved, ReadTextFile(path));
        EXPECT_EQ(c.name, WindowText(editor));
    }
}

TEST_F(Editor, ANewFileAsksForANameOnceThenSavesWithoutAsking) {
    Command(IDM_NEWFILE);
    HWND editor = ActiveEditorWindow();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ("Untitled 1", WindowText(editor));
    Type(editor, "let x = 1\r");
    std::string path = TempDir() + "\\fresh.ml";
    WhileModal([] { Command(IDM_SAVE); },
               [&](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   ChooseFileName(dialog, path);
               });
    ASSERT_TRUE(WaitForEditorFile(editor));
    EXPECT_EQ("let x = 1\r\n", ReadTextFile(path));
    EXPECT_EQ("fresh.ml", WindowText(editor));
    Type(editor, "y");
    Command(IDM_SAVE); // no dialog: a watcher would wait for one in vain
    ASSERT_TRUE(WaitForEditorFile(editor));
    EXPECT_EQ("let x = 1\r\ny", ReadTextFile(path));
}

TEST_F(Editor, AnOpenFileComesForwardAndAFileThatCannotBeReadGetsABoxNamingIt) {
    std::string dir = TempDir();
    std::string a = dir + "\\a.ml", b = dir + "\\b.ml";
    ASSERT_TRUE(WriteTextFile(a, "let a = 1\n"));
    ASSERT_TRUE(WriteTextFile(b, "let b = 2\n"));
    HWND first = OpenEditorFileWhole(a);
    HWND second = OpenEditorFileWhole(b);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(first, second);
    EXPECT_EQ(second, ActiveEditorWindow());
    std::string other = dir + "/A.ML"; // the same file as Windows names it
    EXPECT_EQ(first, OpenEditorFileWhole(other));
    EXPECT_EQ(first, ActiveEditorWindow());

    std::string missing = dir + "\\missing.ml";
    HWND none = first;
    std::string text = AnswerBox([&] { none = OpenEditorFileWhole(missing); }, IDOK);
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(0u, text.find("Cannot read " + missing + ":\n")) << text;
    EXPECT_GT(text.size(), ("Cannot read " + missing + ":\n").size()) << "the system's reason";

    // Over 64 MB: refused whole, no window made.
    std::string huge = dir + "\\huge.ml";
    HANDLE file = CreateFileW(WideFromUtf8(huge).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    LARGE_INTEGER size;
    size.QuadPart = 64LL * 1024 * 1024 + 1;
    ASSERT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
    text = AnswerBox([&] { none = OpenEditorFileWhole(huge); }, IDOK);
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ("Cannot edit " + huge + ":\nThe file is larger than 64 MB.", text);
    EXPECT_EQ(first, ActiveEditorWindow());
}

// A long file loads and saves while the window goes on answering: its title at once, no edit
// taken until the text is in, the same window for the same file meanwhile, then the text whole,
// and its save written whole. A watcher on another thread asks the window as another program
// would, every few milliseconds, once the window is made.
TEST_F(Editor, ALongFileLoadsAndSavesWhileTheWindowAnswers) {
    std::string path = TempDir() + "\\long.ml";
    std::string text;
    for (int i = 0; text.size() < 20 * 1024 * 1024; ++i)
        text += "let v" + std::to_string(i) + " = \"\xC3\xA9\" (* " + std::to_string(i) + " *)\r\n";
    ASSERT_TRUE(WriteTextFile(path, text));
    HWND editor = OpenEditorFile(WideFromUtf8(path).c_str());
    ASSERT_NE(nullptr, editor);
    bool wasLoading = EditorLoading(editor);
    std::string title = WindowText(editor);
    // Held no longer than 50 ms of the window's own time, as the NeverWaits tests count it.
    AnswerClock clock;
    ASSERT_TRUE(StartOwnAnswerClock(&clock));
    std::atomic<bool> watching(true), asking(true);
    std::atomic<int> asked(0), missed(0);
    double worst = 0, worstRaw = 0, worstRan = 0;
    HWND frame = FrameWindow;
    std::thread watcher([&] {
        while (watching) {
            double raw = 0, ran = 0;
            double held = HeldMilliseconds(clock, frame, 5000, &raw, &ran);
            if (held > 50)
                ++missed;
            if (held > worst)
                worst = held, worstRaw = raw, worstRan = ran;
            ++asked;
            Sleep(5);
        }
        asking = false;
    });
    CaretToEnd(editor);
    Type(editor, "x");
    HWND again = OpenEditorFile(WideFromUtf8(path).c_str());
    bool loaded = WaitForEditorFile(editor, 60000);
    // At the top: the caret at the end would colour the whole file first.
    CodeViewSetSelection(EditorControl(editor), 0, 0);
    Type(editor, "y");
    std::string changedTitle = WindowText(editor);
    PumpPending(); // the key's turn of the message loop, then the save's
    bool saved = SaveEditorFile(editor) && WaitForEditorFile(editor, 60000);
    watching = false;
    WaitFor([&] { return !asking; }, 5000); // its last question answered as it came
    watcher.join();
    EXPECT_TRUE(wasLoading);
    EXPECT_EQ("long.ml", title);
    EXPECT_EQ(editor, again);
    ASSERT_TRUE(loaded);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(0, missed) << "of " << asked << " questions; the longest held " << worst << " ms of "
                         << worstRaw << " ms, while the window's thread ran " << worstRan << " ms";
    EXPECT_TRUE(EditorText(editor) == "y" + text)
        << "the text whole, nothing typed into it while it loaded, then the y";
    EXPECT_EQ("long.ml *", changedTitle);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(ReadTextFile(path) == "y" + text);
    EXPECT_EQ("long.ml", WindowText(editor));
}

TEST_F(Editor, ASaveThatFailsKeepsTheTextItsMarkAndTheFile) {
    std::string path = TempDir() + "\\locked.ml";
    ASSERT_TRUE(WriteTextFile(path, "let v = 1\n"));
    HWND editor = OpenEditorFileWhole(path);
    ASSERT_NE(nullptr, editor);
    CaretToEnd(editor);
    Type(editor, "let w = 2");
    // Another program holds the file open and shares it with no one.
    HANDLE holder = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    bool saved = true;
    std::string text = AnswerBox(
        [&] {
            SaveEditorFile(editor, [&](HWND, bool written) { saved = written; });
            WaitForEditorFile(editor);
        },
        IDOK);
    CloseHandle(holder);
    EXPECT_FALSE(saved);
    EXPECT_EQ(0u, text.find("Cannot save " + path + ":\n")) << text;
    EXPECT_EQ("locked.ml *", WindowText(editor));
    EXPECT_EQ("let v = 1\nlet w = 2", EditorText(editor));
    EXPECT_EQ("let v = 1\n", ReadTextFile(path));
    EXPECT_FALSE(FileExists((path + ".kestrune-save").c_str()));
    // Released, the same Save goes through.
    ASSERT_TRUE(SaveEditorFile(editor, [&](HWND, bool written) { saved = written; }));
    ASSERT_TRUE(WaitForEditorFile(editor));
    EXPECT_TRUE(saved);
    EXPECT_EQ("let v = 1\nlet w = 2", ReadTextFile(path));
    EXPECT_EQ("locked.ml", WindowText(editor));
}

TEST_F(Editor, ClosingAChangedWindowAsksAndCancelKeepsItAndQuittingAsksFirst) {
    std::string dir = TempDir();
    std::string path = dir + "\\asked.ml";
    ASSERT_TRUE(WriteTextFile(path, "let q = 1\n"));
    HWND editor = OpenEditorFileWhole(path);
    ASSERT_NE(nullptr, editor);
    CaretToEnd(editor);
    Type(editor, "x");

    auto close = [] {
        Command(IDM_CLOSE);
        Pump(300); // the posted WM_CLOSE asks
    };
    EXPECT_EQ("Save changes to asked.ml?", AnswerBox(close, IDCANCEL));
    ASSERT_TRUE(IsWindow(editor));
    EXPECT_EQ("let q = 1\nx", EditorText(editor));
    // Quitting asks for the file before the quit question; Cancel there keeps all running.
    std::string asked = AnswerBox(
        [] {
            PostMessageW(FrameWindow, WM_CLOSE, 0, 0);
            Pump(300);
        },
        IDCANCEL);
    EXPECT_EQ("Save changes to asked.ml?", asked);
    ASSERT_TRUE(IsWindow(editor));
    ASSERT_TRUE(IsWindow(FrameWindow));
    // Don't save: the window goes, the file stays as it was.
    EXPECT_EQ("Save changes to asked.ml?", AnswerBox(close, IDNO));
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ("let q = 1\n", ReadTextFile(path));

    // Close All: Save writes each changed file; an unchanged one closes without a question.
    HWND changed = OpenEditorFileWhole(path);
    std::string still = dir + "\\still.ml";
    ASSERT_TRUE(WriteTextFile(still, "let s = 1\n"));
    HWND unchanged = OpenEditorFileWhole(still);
    CaretToEnd(changed);
    Type(changed, "y");
    EXPECT_EQ("Save changes to asked.ml?", AnswerBox([] { Command(IDM_CLOSEALL); }, IDYES));
    EXPECT_FALSE(IsWindow(changed));
    EXPECT_FALSE(IsWindow(unchanged));
    EXPECT_EQ("let q = 1\ny", ReadTextFile(path));
    EXPECT_TRUE(IsWindow(TranscriptWindow));
}

std::vector<std::string> RecentItems() {
    std::vector<std::string> items;
    HMENU bar = GetMenu(FrameWindow);
    for (int p = 0; p < GetMenuItemCount(bar); ++p) {
        HMENU popup = GetSubMenu(bar, p);
        for (int i = 0; popup && i < GetMenuItemCount(popup); ++i) {
            UINT id = GetMenuItemID(popup, i);
            if (id >= IDM_RECENT_FIRST && id < IDM_RECENT_FIRST + 8) {
                wchar_t text[512] = {};
                GetMenuStringW(popup, static_cast<UINT>(i), text, 512, MF_BYPOSITION);
                items.push_back(Utf8FromWide(text));
            }
        }
    }
    return items;
}

TEST_F(Editor, FilesOpenedAndSavedAreListedNewestFirstAndOpenFromTheMenu) {
    std::string dir = TempDir();
    std::string a = dir + "\\one.ml", b = dir + "\\two & more.ml";
    ASSERT_TRUE(WriteTextFile(a, "let one = 1\n"));
    ASSERT_TRUE(WriteTextFile(b, "let two = 2\n"));
    HWND first = OpenEditorFileWhole(a);
    ASSERT_NE(nullptr, OpenEditorFileWhole(b));
    EXPECT_EQ((std::vector<std::string>{"&1 " + dir + "\\two && more.ml", "&2 " + a}),
              RecentItems());
    // Kept with the settings for the next run.
    char kept[1024] = {};
    DWORD size = sizeof kept;
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, "Software\\Objective Caml",
                                          "RecentFile2", RRF_RT_REG_SZ, nullptr, kept, &size));
    EXPECT_EQ(a, kept);
    SendMessageW(first, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(first));
    Command(IDM_RECENT_FIRST + 1);
    HWND again = ActiveEditorWindow();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ("one.ml", WindowText(again));
    EXPECT_EQ("&1 " + a, RecentItems().front());
}

// What the view's own styling gives equals StyleCode over the whole file, after edits at the
// end and at a comment's opening, far from the top.
void ExpectStyledAsAWhole(HWND view) {
    SendMessageW(view, SCI_COLOURISE, 0, -1);
    std::string text;
    ASSERT_TRUE(CodeViewText(view, 0, -1, &text));
    std::vector<uint8_t> whole(text.size(), 0);
    StyleCode(text.data(), static_cast<int32_t>(text.size()), whole.data());
    std::string styles;
    CodeViewStyles(view, 0, static_cast<int>(text.size()), &styles);
    ASSERT_EQ(text.size(), styles.size());
    for (size_t i = 0; i < text.size(); ++i)
        ASSERT_EQ(whole[i], static_cast<uint8_t>(styles[i])) << "byte " << i << " of\n" << text;
}

TEST_F(Editor, TheViewColoursAsOneFileWhereverItIsEdited) {
    std::string path = TempDir() + "\\styled.ml";
    std::string body;
    for (int i = 0; i < 200; ++i)
        body += "let f" + std::to_string(i) + " x =\n  (x + " + std::to_string(i) + ")\n";
    ASSERT_TRUE(WriteTextFile(path, "(* a comment\nlet inside = \"*)\"\n*)\n" + body));
    HWND editor = OpenEditorFileWhole(path);
    ASSERT_NE(nullptr, editor);
    HWND view = EditorControl(editor);
    ExpectStyledAsAWhole(view);
    EXPECT_EQ(static_cast<int>(ConsoleStyle::Comment), CodeViewStyleAt(view, 20));
    // At the end: a string opened there.
    CaretToEnd(editor);
    Type(editor, "let s = \"(* not a comment");
    ExpectStyledAsAWhole(view);
    // Far down: a comment opened in the middle takes every line after it.
    int middle = CodeViewLineIndex(view, 200);
    CodeViewSetSelection(view, middle, middle);
    Type(editor, "(*");
    ExpectStyledAsAWhole(view);
    // And closed again.
    Type(editor, "*)");
    ExpectStyledAsAWhole(view);
}

// Ctrl+End in a long file: the view shows its end at once and styles what is above a piece
// at a time, the window answering between pieces; the colours are those of the whole file,
// a string and a comment opened far above included.
TEST_F(Editor, AJumpToTheEndOfALongFileColoursItAsAWholeAPieceAtATime) {
    std::string path = TempDir() + "\\long_styled.ml";
    std::string text = "let top = 1\nlet s = \"\n";
    for (int i = 0; i < 40000; ++i)
        text += "(* not a comment *) let fake = " + std::to_string(i) + "\n";
    text += "\"\n(* a comment opened far above\n";
    for (int i = 0; i < 40000; ++i)
        text += "let inside = \"*)\" (* nested *) " + std::to_string(i) + "\n";
    text += "*)\nlet last = {id|raw|id} ^ \"end\"\n";
    ASSERT_TRUE(WriteTextFile(path, text));
    HWND editor = OpenEditorFileWhole(path);
    ASSERT_NE(nullptr, editor);
    HWND view = EditorControl(editor);
    ASSERT_EQ(static_cast<int>(text.size()), CodeViewTextLength(view));
    SendMessageW(view, SCI_DOCUMENTEND, 0, 0);
    UpdateWindow(view);
    // One paint styled one piece of what is above the end, not all of it.
    EXPECT_LT(SendMessageW(view, SCI_GETENDSTYLED, 0, 0), static_cast<LRESULT>(text.size() / 2));
    int lastLine = CodeViewLineCount(view) - 1;
    EXPECT_TRUE(WaitFor(
        [&] {
            return SendMessageW(view, SCI_GETENDSTYLED, 0, 0) >= CodeViewLineIndex(view, lastLine);
        },
        30000));
    std::vector<uint8_t> whole(text.size(), 0);
    StyleCode(text.data(), static_cast<int32_t>(text.size()), whole.data());
    std::string styles;
    CodeViewStyles(view, 0, static_cast<int>(text.size()), &styles);
    ASSERT_EQ(text.size(), styles.size());
    size_t shownFrom = static_cast<size_t>(CodeViewLineIndex(view, lastLine - 3));
    size_t styledEnd = static_cast<size_t>(CodeViewLineIndex(view, lastLine));
    for (size_t i = 0; i < styledEnd; ++i)
        ASSERT_EQ(whole[i], static_cast<uint8_t>(styles[i]))
            << "byte " << i << ": " << text.substr(i < 40 ? 0 : i - 40, 80);
    EXPECT_EQ(static_cast<uint8_t>(ConsoleStyle::Comment), static_cast<uint8_t>(styles[shownFrom]));
    EXPECT_EQ(static_cast<uint8_t>(ConsoleStyle::Keyword),
              static_cast<uint8_t>(styles[CodeViewLineIndex(view, lastLine - 1)]));
}

TEST_F(Editor, EnterFollowsTheIndentationAndFindGoToLineAndMarksActOnTheFile) {
    Command(IDM_NEWFILE);
    HWND editor = ActiveEditorWindow();
    ASSERT_NE(nullptr, editor);
    HWND view = EditorControl(editor);
    Type(editor, "let f x =\r    x + 1\rlet g = f 2\r");
    EXPECT_EQ("let f x =\r\n    x + 1\r\n    let g = f 2\r\n    ", EditorText(editor));

    // Find searches the editor's file, not the console.
    CodeViewSetSelection(view, 0, 0);
    EXPECT_TRUE(FindInConsole("f 2", 0, true));
    EXPECT_EQ("f 2", EditorSelection(editor));

    // A place: line 2, bytes 4 to 5.
    ShowEditorPlace(editor, 2, 4, 5);
    EXPECT_EQ("x", EditorSelection(editor));
    EXPECT_EQ(static_cast<size_t>(CodeViewLineIndex(view, 1) + 5), EditorCaretByte(editor));

    // A squiggle stays until its line is edited; the others stay.
    MarkEditorSpan(editor, 1, 4, 5, false);
    MarkEditorSpan(editor, 2, 4, 9, true);
    EXPECT_TRUE(CodeViewIsMarked(view, TextMark::Error, 4));
    EXPECT_TRUE(CodeViewIsMarked(view, TextMark::Warning, CodeViewLineIndex(view, 1) + 6));
    CodeViewSetSelection(view, CodeViewLineIndex(view, 1) + 9, CodeViewLineIndex(view, 1) + 9);
    Type(editor, "0");
    ASSERT_NE(std::string::npos, EditorText(editor).find("x + 10"));
    EXPECT_FALSE(CodeViewIsMarked(view, TextMark::Warning, CodeViewLineIndex(view, 1) + 6));
    EXPECT_TRUE(CodeViewIsMarked(view, TextMark::Error, 4));
    ClearEditorMarks(editor);
    EXPECT_FALSE(CodeViewIsMarked(view, TextMark::Error, 4));

    // Undo and Redo of the Edit menu act on the file.
    Command(IDM_UNDO);
    EXPECT_EQ(std::string::npos, EditorText(editor).find("x + 10"));
    Command(IDM_REDO);
    EXPECT_NE(std::string::npos, EditorText(editor).find("x + 10"));
}

} // namespace

namespace {

// kestrune.exe /edit FILE: the file waits for the frame, then opens in an editor window.
TEST(EditorStart, FilesGivenToEditOpenOnceTheFrameIsMade) {
    std::string path = TempDir() + "\\given.ml";
    ASSERT_TRUE(WriteTextFile(path, "let given = 1\n"));
    EditFileLater(WideFromUtf8(path).c_str());
    ASSERT_TRUE(StartProgram(OcamlExe(), true));
    Pump(500);
    HWND editor = ActiveEditorWindow();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ("given.ml", WindowText(editor));
    EXPECT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    StopProgram();
}

} // namespace

namespace {

// Tab as the message loop gets it from the keyboard: a key for the view.
bool PressTab(HWND view) {
    MSG key = {view, WM_KEYDOWN, VK_TAB, 0x000F0001, 0, {0, 0}};
    return TakeEditorKey(&key);
}

TEST_F(Editor, TabCompletesTheFilesOwnNamesAndTheLibrarysAndIndentsElsewhere) {
    Command(IDM_NEWFILE);
    HWND editor = ActiveEditorWindow();
    ASSERT_NE(nullptr, editor);
    HWND view = EditorControl(editor);
    Type(editor, "let area_of_circle r = r *. r\rlet x = are");
    EXPECT_TRUE(PressTab(view));
    EXPECT_EQ("let area_of_circle r = r *. r\r\nlet x = area_of_circle", EditorText(editor));
    // After a blank nothing is completed: Tab is the view's own.
    Type(editor, " ");
    EXPECT_FALSE(PressTab(view));
    // A library module's member, once the assistant has answered.
    Type(editor, "(List.fold_le");
    EXPECT_TRUE(WaitFor(
        [&] {
            PressTab(view);
            Pump(100);
            return EditorText(editor).find("List.fold_left") != std::string::npos;
        },
        30000))
        << EditorText(editor);
    // Several names: the list at the caret.
    Type(editor, " List.ma");
    EXPECT_TRUE(WaitFor(
        [&] {
            PressTab(view);
            Pump(100);
            return SendMessageW(view, SCI_AUTOCACTIVE, 0, 0) != 0;
        },
        30000));
}

// A key as the message loop gets it: the editor's own keys first, else the view's; Esc with
// its character, as the keyboard gives it.
void PressEditorKey(HWND view, WPARAM key) {
    MSG down = {view, WM_KEYDOWN, key, 1, 0, {0, 0}};
    if (!TakeEditorKey(&down))
        SendMessageW(view, WM_KEYDOWN, key, 1);
    if (key == VK_ESCAPE) {
        MSG character = {view, WM_CHAR, 27, 1, 0, {0, 0}};
        if (!TakeEditorKey(&character))
            SendMessageW(view, WM_CHAR, 27, 1);
    }
    SendMessageW(view, WM_KEYUP, key, 0xC0000001);
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

TEST_F(Editor, F1AndTheListsTipSayOfALibrarysNameWhatTheConsoleSays) {
    Command(IDM_NEWFILE);
    HWND editor = ActiveEditorWindow();
    ASSERT_NE(nullptr, editor);
    HWND view = EditorControl(editor);
    Type(editor, "let sorted = List.sort");
    // The type, then the first paragraph of the doc once the interface is read.
    std::string tip;
    EXPECT_TRUE(WaitFor(
        [&] {
            if (TypeTipShown(view).empty())
                PressEditorKey(view, VK_F1);
            Pump(100);
            tip = TypeTipShown(view);
            return tip.find("Sort a list in increasing order") != std::string::npos;
        },
        30000))
        << tip;
    EXPECT_EQ(0u, tip.find("val sort : ('a -> 'a -> int) -> 'a list -> 'a list\n")) << tip;
    EXPECT_EQ(std::string::npos, tip.find("Merge Sort")) << tip;
    EXPECT_NE(std::string::npos, tip.find("(F1: more)")) << tip;
    // F1 again: the whole comment.
    PressEditorKey(view, VK_F1);
    tip = TypeTipShown(view);
    EXPECT_NE(std::string::npos, OneLine(tip).find("The current implementation uses Merge Sort."))
        << tip;
    // Esc closes it and types nothing.
    PressEditorKey(view, VK_ESCAPE);
    EXPECT_EQ("", TypeTipShown(view));
    EXPECT_EQ("let sorted = List.sort", EditorText(editor));
    // A name the file only defines has no known type: said so, as in the console.
    Type(editor, "\rlet x = sorted");
    PressEditorKey(view, VK_F1);
    EXPECT_TRUE(WaitFor([&] { return !TypeTipShown(view).empty(); }, 30000));
    EXPECT_EQ("No type or signature is known for sorted.", TypeTipShown(view));
    PressEditorKey(view, VK_ESCAPE);

    // Tab's list: beside it the highlighted name's type and the first sentence of its doc.
    Type(editor, "\rlet m = List.ma");
    EXPECT_TRUE(WaitFor(
        [&] {
            if (SendMessageW(view, SCI_AUTOCACTIVE, 0, 0) == 0)
                PressTab(view);
            Pump(100);
            tip = CompletionTipShown();
            return tip.find("applies function") != std::string::npos;
        },
        30000))
        << tip;
    EXPECT_EQ(0u, tip.find("val map : ('a -> 'b) -> 'a list -> 'b list\n")) << tip;
    EXPECT_EQ(std::string::npos, tip.find("Not tail-recursive")) << "the first sentence only";
    // It follows the highlight, and goes with the list.
    SendMessageW(view, WM_KEYDOWN, VK_DOWN, 1);
    std::string next = CodeViewHighlightedChoice(view);
    EXPECT_NE("map", next);
    EXPECT_EQ(0u, CompletionTipShown().find("val " + next + " :")) << CompletionTipShown();
    PressEditorKey(view, VK_ESCAPE);
    EXPECT_EQ(0, SendMessageW(view, SCI_AUTOCACTIVE, 0, 0));
    EXPECT_EQ("", CompletionTipShown());
}

} // namespace

namespace {

std::string DialogFolder(HWND dialog) {
    wchar_t folder[MAX_PATH] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    return Utf8FromWide(folder);
}

TEST_F(Editor, EditFileStartsInTheActiveFilesFolderAndOpensEveryFileChosen) {
    std::string dir = TempDir();
    std::string first = dir + "\\first.ml";
    ASSERT_TRUE(WriteTextFile(first, "let first = 1\n"));
    ASSERT_TRUE(WriteTextFile(dir + "\\second.ml", "let second = 2\n"));
    ASSERT_TRUE(WriteTextFile(dir + "\\third.mli", "val third : int\n"));
    ASSERT_NE(nullptr, OpenEditorFileWhole(first));
    std::string folder, title;
    WhileModal([] { Command(IDM_EDITFILE); },
               [&](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   folder = DialogFolder(dialog);
                   title = WindowText(dialog);
                   ChooseFileName(dialog, "\"second.ml\" \"third.mli\"");
               });
    EXPECT_EQ("Edit file", title);
    EXPECT_STRCASEEQ(dir.c_str(), folder.c_str());
    HWND second = EditorWindowOfFile(WideFromUtf8(dir + "\\second.ml").c_str());
    HWND third = EditorWindowOfFile(WideFromUtf8(dir + "\\third.mli").c_str());
    ASSERT_NE(nullptr, second);
    ASSERT_NE(nullptr, third);
    ASSERT_TRUE(WaitForEditorFile(third));
    EXPECT_EQ("val third : int\n", EditorText(third));
    EXPECT_EQ(third, ActiveEditorWindow());
}

} // namespace
