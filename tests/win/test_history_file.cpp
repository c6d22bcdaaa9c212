// The history kept between runs: what one run sent is there in the next, two runs ending one
// after the other both keep theirs, the file keeps the newest thousand, and a damaged file is
// set aside with a line in the console. Each run is the program in a child process with the
// test's APPDATA.
#include "tests/win/children.h"
#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "console/transcript.h"
#include "input/history.h"
#include "input/history_file.h"
#include "input/input_editor.h"
#include "input/line_list.h"
#include "input/phrase.h"
#include "interp/interp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

constexpr DWORD Patience = 30000;

std::string AppData() {
    char path[MAX_PATH] = {};
    GetEnvironmentVariableA("APPDATA", path, sizeof path);
    return path;
}

std::string HistoryPath() {
    return AppData() + "\\Kestrune\\history.ml";
}

// One run of the program with the real toplevel, at its first prompt; `dump` receives the
// history it loaded, newest first, one entry a line.
struct ProgramRun {
    Child program;
    HWND edit = nullptr;
    std::string dump;

    // Says on the test's output what it waited for when it gives up.
    bool Start() {
        dump = TempDir() + "\\history.txt";
        if (!StartTestChild(&program, "kestrune-history", {"KESTRUNE_TEST_HISTORY_OUT=" + dump}))
            return Fails("the program did not start");
        if (!WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience))
            return Fails("no console within 30 s");
        if (!WaitForConsolePrompt(edit, Patience))
            return Fails("no first prompt within 30 s of the console: " + ConsoleText(edit));
        return WaitFor([&] { return FileExists(dump.c_str()); }, Patience) ||
               Fails("no history written within 30 s of the prompt");
    }
    static bool Fails(const std::string& why) {
        std::printf("start: %s\n", why.c_str());
        return false;
    }
    std::string Loaded() {
        return ReadTextFile(dump);
    }
    // Types the phrase (UTF-8) and Enter as the keyboard does, and waits for the answer's
    // prompt.
    bool Send(const std::string& phrase) {
        size_t from = ConsoleText(edit).size();
        PostCharacters(edit, phrase + "\r");
        return WaitFor(
            [&] {
                std::string text = ConsoleText(edit);
                return text.size() > from + phrase.size() + 2 && EndsWithPromptMark(text);
            },
            Patience);
    }
    // Exit, and Yes to the question.
    bool Close() {
        HWND frame = WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience);
        PostMessageA(frame, WM_CLOSE, 0, 0);
        HWND box = WaitForWindow(program.Id(), "#32770", "Ocaml", Patience);
        if (!box)
            return false;
        PressButton(box, IDYES);
        return WaitForExit(&program, Patience) != STILL_ACTIVE;
    }
};

class HistoryFile : public testing::Test {
  protected:
    void SetUp() override {
        ClearInterpreterPaths();
        SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    }
    void TearDown() override {
        ClearInterpreterPaths();
    }
};

TEST_F(HistoryFile, NextRunsReachThePhrasesOfEarlierOnesAndBothOfTwoRunsKeepTheirs) {
    ProgramRun first;
    ASSERT_TRUE(first.Start());
    EXPECT_EQ("", first.Loaded());
    ASSERT_TRUE(first.Send("let f x =\rx + 1;;"));
    ASSERT_TRUE(first.Send("f 1;;"));
    ASSERT_TRUE(first.Close());
    EXPECT_EQ(std::string(HistoryFileHeader) + "\r\nlet f x =\r\n  x + 1;;\r\n\r\nf 1;;\r\n\r\n",
              ReadTextFile(HistoryPath()));

    // Two runs at once, each from the same file, ending one after the other.
    ProgramRun a, b;
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    EXPECT_EQ("f 1;;\nlet f x =   x + 1;;\n", a.Loaded());
    ASSERT_TRUE(a.Send("\"from a\";;"));
    ASSERT_TRUE(b.Send("\"from b\";;"));
    ASSERT_TRUE(a.Close());
    ASSERT_TRUE(b.Close());

    ProgramRun last;
    ASSERT_TRUE(last.Start());
    EXPECT_EQ("\"from b\";;\n\"from a\";;\nf 1;;\nlet f x =   x + 1;;\n", last.Loaded());
    ASSERT_TRUE(last.Close());
}

TEST_F(HistoryFile, KeepsTheNewestThousand) {
    HistoryPhrases phrases;
    for (int i = 0; i < 1000; ++i)
        phrases.push_back({std::to_string(i) + ";;"});
    CreateDirectoryA((AppData() + "\\Kestrune").c_str(), nullptr);
    ASSERT_TRUE(WriteTextFile(HistoryPath(), FormatHistoryFile(phrases)));
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(0u, run.Loaded().find("999;;\n998;;\n"));
    ASSERT_TRUE(run.Send("1000;;"));
    ASSERT_TRUE(run.Close());
    HistoryPhrases back;
    ASSERT_TRUE(ParseHistoryFile(ReadTextFile(HistoryPath()), &back));
    ASSERT_EQ(1000u, back.size());
    EXPECT_EQ("1;;", back.front()[0]);
    EXPECT_EQ("1000;;", back.back()[0]);
}

TEST_F(HistoryFile, DamagedFileIsSetAsideAndNeverFatal) {
    const std::string damaged = std::string(HistoryFileHeader) + "\r\nlet cut = ";
    CreateDirectoryA((AppData() + "\\Kestrune").c_str(), nullptr);
    ASSERT_TRUE(WriteTextFile(HistoryPath(), damaged));
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_EQ("", run.Loaded());
    std::string aside = HistoryPath() + ".damaged";
    EXPECT_EQ(0u, ConsoleText(run.edit).find("--- the history file could not be read; it was set "
                                             "aside as " +
                                             aside + " ---\r\n"))
        << ConsoleText(run.edit);
    EXPECT_EQ(damaged, ReadTextFile(aside));
    ASSERT_TRUE(run.Send("1+2;;"));
    ASSERT_TRUE(run.Close());
    EXPECT_EQ(std::string(HistoryFileHeader) + "\r\n1+2;;\r\n\r\n", ReadTextFile(HistoryPath()));
    EXPECT_EQ(damaged, ReadTextFile(aside)) << "the damaged file was overwritten";
}

// Another run renaming its saved file into place holds it open for delete for a moment: the
// file is read, not taken for damaged and set aside.
TEST_F(HistoryFile, FileHeldOpenForDeleteIsLoadedNotSetAside) {
    CreateDirectoryA((AppData() + "\\Kestrune").c_str(), nullptr);
    ASSERT_TRUE(WriteTextFile(HistoryPath(), FormatHistoryFile({{"held;;"}})));
    HANDLE held = CreateFileA(HistoryPath().c_str(), GENERIC_READ | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ProgramRun run;
    bool started = run.Start();
    CloseHandle(held);
    ASSERT_TRUE(started);
    EXPECT_EQ("held;;\n", run.Loaded());
    EXPECT_FALSE(FileExists((HistoryPath() + ".damaged").c_str()));
    ASSERT_TRUE(run.Close());
}

HANDLE Reader;

DWORD WINAPI CloseReaderSoon(LPVOID) {
    Sleep(400);
    CloseHandle(Reader);
    return 0;
}

// A reader that does not share delete keeps the saved file from being renamed into place
// until it lets go: the save waits for it instead of dropping this run's phrases.
TEST_F(HistoryFile, SaveWaitsForAReaderToLetGo) {
    CreateDirectoryA((AppData() + "\\Kestrune").c_str(), nullptr);
    ASSERT_TRUE(WriteTextFile(HistoryPath(), FormatHistoryFile({{"old;;"}})));
    Reader = CreateFileA(HistoryPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, Reader);
    HANDLE letGo = CreateThread(nullptr, 0, CloseReaderSoon, nullptr, 0, nullptr);
    LineList* phrase = NewLineList();
    AppendLine(phrase, "new;;");
    ASSERT_TRUE(PushHistory(&PhraseHistory, phrase));
    SaveHistoryFile();
    WaitForSingleObject(letGo, INFINITE);
    CloseHandle(letGo);
    HistoryPhrases back;
    ASSERT_TRUE(ParseHistoryFile(ReadTextFile(HistoryPath()), &back));
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ("old;;", back[0][0]);
    EXPECT_EQ("new;;", back[1][0]);
}

// A file another program holds at start-up, sharing nothing, is tried again by a timer of the
// window's thread instead of being waited for there: nothing is loaded at first, and once it
// is let go its phrases come, under the phrases this run sent meanwhile.
TEST_F(HistoryFile, ABusyFileAtStartUpIsLoadedLaterUnderThisRunsPhrases) {
    CreateDirectoryA((AppData() + "\\Kestrune").c_str(), nullptr);
    ASSERT_TRUE(WriteTextFile(HistoryPath(), FormatHistoryFile({{"old;;"}})));
    HANDLE holder = CreateFileA(HistoryPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    LoadHistoryFile();
    EXPECT_EQ(0, HistoryCount(PhraseHistory)) << "not read yet";
    LineList* mine = NewLineList();
    AppendLine(mine, "mine;;");
    ASSERT_TRUE(PushHistory(&PhraseHistory, mine));
    Pump(300);
    CloseHandle(holder);
    ASSERT_TRUE(WaitFor([] { return HistoryCount(PhraseHistory) == 2; }, 10000))
        << HistoryCount(PhraseHistory);
    EXPECT_STREQ("mine;;", HistoryEntry(PhraseHistory, 0)->lines->first->text);
    EXPECT_STREQ("old;;", HistoryEntry(PhraseHistory, 1)->lines->first->text);
    EXPECT_FALSE(FileExists((HistoryPath() + ".damaged").c_str()));
}

// In the program itself: a loaded phrase is what Ctrl+P brings back.
TEST_F(HistoryFile, CtrlPRecallsALoadedPhrase) {
    CreateDirectoryA((AppData() + "\\Kestrune").c_str(), nullptr);
    ASSERT_TRUE(WriteTextFile(HistoryPath(), FormatHistoryFile({{"let g y =", "  y * 2;;"}})));
    LoadHistoryFile();
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    PressCtrlKey('P');
    EXPECT_EQ("let g y =\r\n  y * 2;;", ConsoleTextNow().substr(static_cast<size_t>(OutputEnd)));
    StopProgram();
}

// Phrases beyond ASCII go to the file as UTF-8 and come back exactly: in the next run's
// history and through Ctrl+P.
TEST_F(HistoryFile, UnicodePhrasesAreKeptAsUtf8AndRecalledExactly) {
    ProgramRun first;
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(first.Send("let s = \"été λ 天 😀\";;"));
    ASSERT_TRUE(first.Send("let t =\r\"Привет\" ^ s;;"));
    ASSERT_TRUE(first.Close());
    EXPECT_EQ(
        std::string(HistoryFileHeader) +
            "\r\nlet s = \"\xc3\xa9t\xc3\xa9 \xce\xbb \xe5\xa4\xa9 \xf0\x9f\x98\x80\";;\r\n\r\n"
            "let t =\r\n  \"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\" ^ s;;\r\n\r\n",
        ReadTextFile(HistoryPath()));

    ProgramRun second;
    ASSERT_TRUE(second.Start());
    EXPECT_EQ("let t =   \"Привет\" ^ s;;\nlet s = \"été λ 天 😀\";;\n", second.Loaded());
    ASSERT_TRUE(second.Close());

    LoadHistoryFile();
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    const std::wstring prompt = ConsoleUnitsNow();
    PressCtrlKey('P');
    EXPECT_EQ("let t =\r\n  \"Привет\" ^ s;;",
              Utf8FromWide(ConsoleUnitsNow().substr(prompt.size())));
    PressCtrlKey('P');
    EXPECT_EQ("let s = \"été λ 天 😀\";;", Utf8FromWide(ConsoleUnitsNow().substr(prompt.size())));
    StopProgram();
}

// A line an earlier version wrote in the ANSI code page is read by Windows-1252.
TEST_F(HistoryFile, UnicodeRecallOfAnEarlierFilesLatin1Line) {
    CreateDirectoryA((AppData() + "\\Kestrune").c_str(), nullptr);
    ASSERT_TRUE(
        WriteTextFile(HistoryPath(), FormatHistoryFile({{"\"caf\xe9 \x80\";;"}, {"\"λ\";;"}})));
    LoadHistoryFile();
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    const std::wstring prompt = ConsoleUnitsNow();
    PressCtrlKey('P');
    EXPECT_EQ("\"λ\";;", Utf8FromWide(ConsoleUnitsNow().substr(prompt.size())));
    PressCtrlKey('P');
    EXPECT_EQ("\"café €\";;", Utf8FromWide(ConsoleUnitsNow().substr(prompt.size())));
    StopProgram();
}

} // namespace
