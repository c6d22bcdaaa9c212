// Text beyond ASCII from end to end, against the real toplevel: phrases typed as UTF-16 units
// reach the toplevel as UTF-8 and are answered as the bare toplevel answers the same bytes;
// output is shown as UTF-8 however the pipe splits it, other bytes by Windows-1252; error
// spans land on the right characters after multi-byte text; files in folders named with any
// characters load; the clipboard and Save carry the text unchanged.
#include "tests/win/dialogs.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "bench/bare_toplevel.h"
#include "console/kept_text.h"
#include "console/output_scan.h"
#include "console/transcript.h"
#include "ground/app_window.h"
#include "res/resource.h"

#include "tests/win/real_toplevel.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD Patience = 30000;

// Where `shown` first differs from `expected`, with a little of each from there.
std::string FirstDifference(const std::string& expected, const std::string& shown) {
    size_t at = 0;
    while (at < expected.size() && at < shown.size() && expected[at] == shown[at])
        ++at;
    return "from byte " + std::to_string(at) + ": expected \"" + expected.substr(at, 24) +
           "\", shown \"" + shown.substr(at, 24) + "\"";
}

// Waits until the console holds `needle` after `from` and a prompt after it; the console's
// text from `from` on.
std::string AnswerFrom(size_t from, const std::string& needle) {
    EXPECT_TRUE(WaitForPromptAfter(needle, from, Patience)) << ConsoleTextNow().substr(from);
    Pump(200); // nothing more may follow
    return ConsoleTextNow().substr(from);
}

// Types the phrase, Enter, and returns what the console shows from the phrase on, once the
// answer's prompt has come.
std::string Answer(const std::string& phrase) {
    size_t from = ConsoleTextNow().size();
    TypeText(phrase);
    PressEnter();
    return AnswerFrom(from, phrase + "\r\n");
}

// The bare toplevel's output up to and with its next prompt.
std::string ReadBareAnswer(BareToplevel* bare) {
    std::string got;
    char chunk[4096];
    DWORD n = 0;
    while ((got.size() < 4 || got.compare(got.size() - 4, 4, "\r\n# ") != 0) &&
           ReadFile(bare->outRead, chunk, sizeof chunk, &n, nullptr) && n > 0)
        got.append(chunk, n);
    return got;
}

// What the bare toplevel answers `phrase` (its UTF-8 bytes and a line feed, as the console
// sends it), after its banner, up to and with its next prompt.
std::string BareAnswer(const std::string& phrase) {
    BareToplevel bare;
    if (!StartBare(&bare, OcamlExe()))
        return "<bare toplevel not started>";
    ReadBareAnswer(&bare);
    std::string line = phrase + "\n";
    DWORD written = 0;
    WriteFile(bare.inWrite, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    std::string answer = ReadBareAnswer(&bare);
    StopBare(&bare);
    CloseHandle(bare.outRead);
    CloseHandle(bare.inWrite);
    CloseHandle(bare.process.hProcess);
    CloseHandle(bare.process.hThread);
    return answer;
}

struct PhraseCase {
    const char* name;
    const char* phrase;
};

// Test lists name the case, not its bytes.
void PrintTo(const PhraseCase& c, std::ostream* out) {
    *out << c.name;
}

class UnicodePhrase : public RealToplevelTest, public testing::WithParamInterface<PhraseCase> {};

// The console shows the phrase as typed, then exactly the bare toplevel's answer: the
// toplevel got the same bytes and its answer was read back unchanged. (What follows the
// prompt, a refused phrase recalled, is the error marking's.)
TEST_P(UnicodePhrase, IsAnsweredAsTheBareToplevelAnswersIt) {
    const std::string phrase = GetParam().phrase;
    std::string expected = phrase + "\r\n" + BareAnswer(phrase);
    std::string shown = Answer(phrase);
    EXPECT_EQ(expected, shown.substr(0, expected.size()));
}

const PhraseCase PhraseCases[] = {
    {"AccentedString", "\"café crème\";;"},
    {"GreekString", "\"Ελληνικά\";;"},
    {"CyrillicString", "\"Привет, мир\";;"},
    {"CjkString", "\"天地人\";;"},
    {"DevanagariString", "\"नमस्ते\";;"},
    {"EmojiString", "\"😀👍\";;"},
    {"CombiningAccent", "\"e\xcc\x81\";;"},
    {"EveryScriptInOneString", "\"a é λ Ж 天 ह 😀 z\";;"},
    {"PrintEndlineAccents", "print_endline \"été\";;"},
    {"PrintEndlineGreek", "print_endline \"λ → μ\";;"},
    {"PrintEndlineCyrillic", "print_endline \"Жёлтый\";;"},
    {"PrintEndlineCjk", "print_endline \"日本語の文\";;"},
    {"PrintEndlineEmoji", "print_endline \"🐫 OCaml 🐪\";;"},
    {"PrintStringWithoutLineBreak", "print_string \"λ\";;"},
    {"LengthOfAccent", "String.length \"é\";;"},
    {"LengthOfCjk", "String.length \"天\";;"},
    {"LengthOfEmoji", "String.length \"😀\";;"},
    {"LengthOfDevanagari", "String.length \"नमस्ते\";;"},
    {"LengthsInAList", "List.map String.length [\"a\"; \"é\"; \"天\"; \"😀\"];;"},
    {"FirstByteOfAccent", "String.get \"é\" 0;;"},
    {"LastByteOfEmoji", "String.get \"😀\" 3;;"},
    {"SubOfCjk", "String.sub \"天地人\" 3 3;;"},
    {"PrintfString", "Printf.printf \"%s\\n\" \"Ünïcødé\";;"},
    {"PrintfStringAndNumber", "Printf.printf \"%s = %d\\n\" \"λ\" 1;;"},
    {"Sprintf", "Printf.sprintf \"[%s]\" \"天\";;"},
    {"Concatenation", "\"é\" ^ \"λ\" ^ \"😀\";;"},
    {"UppercaseAscii", "String.uppercase_ascii \"café\";;"},
    {"Escaped", "String.escaped \"é\";;"},
    {"EscapeInTheSource", "\"\\u{1F600}\";;"},
    {"EncodedByTheProgram", "let b = Buffer.create 8 in Buffer.add_utf_8_uchar b (Uchar.of_int "
                            "0x1F42B); Buffer.contents b;;"},
    {"CyrillicComment", "(* комментарий *) 1;;"},
    {"NamedString", "let s = \"Ωμέγα\";;"},
    // OCaml 5 takes it; 4.13 refuses it with an alert and an illegal character.
    {"AccentedIdentifier", "let café = 1;;"},
};

INSTANTIATE_TEST_SUITE_P(Unicode, UnicodePhrase, testing::ValuesIn(PhraseCases),
                         [](const testing::TestParamInfo<PhraseCase>& info) {
                             return std::string(info.param.name);
                         });

// What reaches the toplevel, byte for byte: the stand-in logs what it reads.
TEST(UnicodeInput, PhraseGoesToTheToplevelAsUtf8) {
    std::string log = TempDir() + "\\input.log";
    SetEnvironmentVariableA("KESTRUNE_STANDIN_LOG", log.c_str());
    UseStandinScript("out OCaml version 4.13.1\\r\\n\\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt());
    const std::string phrase = "\"é λ 天 😀\";;";
    TypeText(phrase);
    PressEnter();
    EXPECT_TRUE(WaitFor([&] { return ReadTextFile(log) == phrase + "\n"; }, Patience))
        << ReadTextFile(log);
    StopProgram();
    SetEnvironmentVariableA("KESTRUNE_STANDIN_LOG", nullptr);
}

class UnicodeToplevel : public RealToplevelTest {};

TEST_F(UnicodeToplevel, ProgramInputGoesAsUtf8) {
    size_t from = ConsoleTextNow().size();
    TypeText("let s = read_line () in (s, String.length s);;");
    PressEnter();
    Pump(300);
    TypeText("été 😀");
    PressEnter();
    EXPECT_NE(std::string::npos,
              AnswerFrom(from, "- : string * int").find("- : string * int = (\"été 😀\", 10)\r\n# "))
        << ConsoleTextNow().substr(from);
}

struct MarkCase {
    const char* name;
    std::vector<std::string> phrase; // its lines
    std::string selected;            // the offending token
    std::string selected413;         // where OCaml 4.13 reports another span; empty: the same
};

void PrintTo(const MarkCase& c, std::ostream* out) {
    *out << c.name;
}

class UnicodeErrorMark : public RealToplevelTest, public testing::WithParamInterface<MarkCase> {};

// The toplevel counts bytes; the selection must hold exactly the offending token, read back
// from the control's units.
TEST_P(UnicodeErrorMark, SelectsTheOffendingCharacters) {
    const MarkCase& c = GetParam();
    size_t from = ConsoleTextNow().size();
    std::string recalled = "# ";
    for (size_t i = 0; i < c.phrase.size(); ++i) {
        TypeText(c.phrase[i]);
        PressEnter();
        recalled += (i ? "\r\n  " : "") + c.phrase[i];
    }
    ASSERT_TRUE(WaitForPromptAfter("Error", from, Patience)) << ConsoleTextNow().substr(from);
    Pump(300);
    bool old = OcamlVersion()[0] == '4' && !c.selected413.empty();
    EXPECT_EQ(old ? c.selected413 : c.selected, ConsoleSelectedText())
        << ConsoleTextNow().substr(from);
    EXPECT_EQ(recalled, Utf8FromWide(ConsoleUnitsNow().substr(static_cast<size_t>(PromptIndex()))));
}

const MarkCase MarkCases[] = {
    {"SyntaxErrorAfterAccent", {"let s = \"é\" ^ ;;"}, ";;", ""},
    {"SyntaxErrorAfterGreek", {"let s = \"λλ\" ^ ;;"}, ";;", ""},
    {"SyntaxErrorAfterCjk", {"let s = \"天\" ^ ;;"}, ";;", ""},
    {"SyntaxErrorAfterEmoji", {"let s = \"😀👍\" ^ ;;"}, ";;", ""},
    {"UnboundValueAfterAccent", {"\"é\" ^ foo;;"}, "foo", ""},
    {"UnboundValueAfterGreek", {"\"λ\" ^ foo;;"}, "foo", ""},
    {"UnboundValueAfterCjk", {"\"天\" ^ foo;;"}, "foo", ""},
    {"UnboundValueAfterEmoji", {"\"😀\" ^ foo;;"}, "foo", ""},
    {"UnboundValueAfterEveryScript", {"\"é\" ^ \"λ\" ^ \"天\" ^ \"😀\" ^ foo;;"}, "foo", ""},
    {"UnboundValueOnASecondLine", {"let s = \"é天\" ^", "\"λ😀\" ^ foo;;"}, "foo", ""},
    {"SyntaxErrorOnASecondLine", {"let s = \"😀\" ^", "\"天\" ^ ;;"}, ";;", ""},
    // OCaml 5 reports the unbound name; 4.13 its illegal character by its second byte.
    {"UnboundAccentedName", {"1 + café;;"}, "café", "é"},
};

INSTANTIATE_TEST_SUITE_P(Unicode, UnicodeErrorMark, testing::ValuesIn(MarkCases),
                         [](const testing::TestParamInfo<MarkCase>& info) {
                             return std::string(info.param.name);
                         });

class UnicodeOutput : public RealToplevelTest {
  protected:
    // A moment's work the toplevel can print between, so that its output spans several polls:
    // a fixed amount, a few milliseconds, not a time of Sys.time's, which a busy machine
    // stretched past the console's second of waiting for a character's last byte.
    void DefineWait() {
        Answer("let spin () = for _ = 1 to 500_000 do ignore (Sys.opaque_identity ()) done;;");
    }
};

TEST_F(UnicodeOutput, CharactersPrintedByteByByteAcrossPollsAreShownWhole) {
    DefineWait();
    // The three gaps inside a character stay well within the second the console holds its
    // first bytes, on a busy machine too.
    std::string shown = Answer("String.iter (fun c -> print_char c; flush stdout; spin ()) "
                               "\"天地😀👍éλ\";;");
    EXPECT_NE(std::string::npos, shown.find(";;\r\n天地😀👍éλ- : unit = ()\r\n# ")) << shown;
}

TEST_F(UnicodeOutput, LongStringSplitByThePipeIsShownWhole) {
    // 70,000 bytes of 3- and 4-byte characters, more than the toplevel's buffer and the pipe
    // hold: the reads end inside characters.
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "天😀";
    const std::string phrase = "print_string (String.concat \"\" (List.init 10000 (fun _ -> "
                               "\"天😀\"))); print_newline ();;";
    std::string shown = Answer(phrase);
    std::string expected = phrase + "\r\n" + text + "\r\n- : unit = ()\r\n# ";
    EXPECT_TRUE(expected == shown) << FirstDifference(expected, shown);
}

TEST_F(UnicodeOutput, BytesThatAreNotUtf8AreShownByWindows1252) {
    std::string c1;
    std::string c1Escaped;
    for (int b = 0x80; b <= 0x9F; ++b) {
        c1 += static_cast<char>(b);
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02x", b);
        c1Escaped += code;
    }
    const struct {
        const char* name;
        std::string printed; // an OCaml string literal's contents
        std::string shown;
    } cases[] = {
        {"Latin-1 accent", "caf\\xe9", "café"},
        {"euro sign", "\\x80", "€"},
        {"every byte from 0x80 to 0x9F", c1Escaped, Windows1252AsUtf8(c1)},
        {"cut sequence before ASCII", "\\xe5\\xa4!", Windows1252AsUtf8("\xe5\xa4!")},
        {"encoded surrogate", "\\xed\\xa0\\x80", "í\xc2\xa0€"},
        {"overlong slash", "\\xc0\\xaf", "À¯"},
        {"beyond U+10FFFF", "\\xf4\\x90\\x80\\x80", "ô\xc2\x90€€"},
        {"well-formed between others", "\\xe9\\xc3\\xa9\\xe9", "ééé"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown = Answer("print_string \"" + c.printed + "\\n\";;");
        EXPECT_NE(std::string::npos, shown.find(";;\r\n" + c.shown + "\r\n- : unit = ()\r\n# "))
            << shown;
    }
}

TEST_F(UnicodeOutput, NulAmongMultiByteCharactersIsDropped) {
    std::string shown = Answer("print_string \"é\\x00λ\\x00😀\\x00\\n\";;");
    EXPECT_NE(std::string::npos, shown.find(";;\r\néλ😀\r\n- : unit = ()\r\n# ")) << shown;
}

// The stand-in splits where it is told: inside a character, and before a prompt.
TEST(UnicodeOutputSplit, CharacterCutBetweenTwoReadsIsHeldBackAndACutOneBeforeAPrompt) {
    UseStandinScript("out OCaml version 4.13.1\\r\\n\\r\\n# \n"
                     "expect ;;\nout \\xf0\\x9f\nsleep 300\nout \\x98\\x80 \\xe5\nsleep 300\n"
                     "out \\xa4\\xa9\\r\\n# \n"
                     "expect ;;\nout \\xe5\\xa4\nsleep 300\nout \\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt());
    std::string shown = Answer("1;;");
    EXPECT_EQ("1;;\r\n😀 天\r\n# ", shown);
    shown = Answer("2;;");
    EXPECT_EQ("2;;\r\n" + Windows1252AsUtf8("\xe5\xa4") + "\r\n# ", shown);
    EXPECT_TRUE(PromptShown);
    StopProgram();
}

// Chooses `name` in a file dialog. A box the dialog raises instead of closing (a name it
// cannot take) is read into *complaint and answered, and the dialog cancelled.
void ChooseOrGiveUp(HWND dialog, const std::string& name, std::string* complaint) {
    ChooseFileName(dialog, name);
    if (WaitFor([&] { return !IsWindow(dialog); }, 5000))
        return;
    HWND box = GetWindow(dialog, GW_ENABLEDPOPUP);
    *complaint = box ? MessageBoxText(box) : "the dialog stayed open";
    if (box) {
        PressButton(box, IDOK);
        WaitFor([&] { return !IsWindow(box); }, 5000);
    }
    Cancel(dialog);
}

// While it lives, answers with OK every box that the thread `ui` raises (an error box would
// otherwise hold the test in its modal loop), keeping the last one's text.
class BoxWatch {
  public:
    explicit BoxWatch(DWORD ui)
        : watcher([this, ui] {
              while (!done) {
                  if (HWND box = WaitForThreadWindow(ui, "#32770", 100)) {
                      std::string text = MessageBoxText(box);
                      PressButton(box, IDOK);
                      WaitFor([&] { return !IsWindow(box); }, 5000);
                      seen = text.empty() ? "a box" : text;
                  }
              }
          }) {}
    // Stops watching: the text of the last box seen, "" for none.
    std::string Stop() {
        done = true;
        if (watcher.joinable())
            watcher.join();
        return seen;
    }
    ~BoxWatch() {
        Stop();
    }

  private:
    std::atomic<bool> done{false};
    std::string seen;
    std::thread watcher;
};

class UnicodePaths : public RealToplevelTest {
  protected:
    void SetUp() override {
        RealToplevelTest::SetUp();
        if (HasFatalFailure())
            return;
        folder = TempDir() + "\\Ünïcødé λ 天";
        ASSERT_TRUE(MakeFolder(folder));
        source = folder + "\\défs 😀.ml";
        ASSERT_TRUE(WriteTextFile(source, "let unicode_defs = \"天\";;\n"));
    }
    // The directive and its answer as the console shows them, then the definition used.
    void ExpectLoaded(size_t from) {
        std::string loaded = "#use \"" + Slashed(source) +
                             "\";;\r\nval unicode_defs : string = "
                             "\"天\"\r\n# ";
        ASSERT_TRUE(WaitForConsole(loaded, Patience, from - 2)) << ConsoleTextNow().substr(from);
        ASSERT_TRUE(WaitForPrompt(from));
        EXPECT_NE(std::string::npos,
                  Answer("unicode_defs ^ \"!\";;").find("- : string = \"天!\"\r\n# "));
    }
    std::string folder;
    std::string source;
};

TEST_F(UnicodePaths, FileOpenedThroughTheDialogLoads) {
    size_t from = ConsoleTextNow().size();
    std::string complaint;
    WhileModal([] { Command(IDM_OPEN); },
               [&](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   ChooseOrGiveUp(dialog, source, &complaint);
               });
    EXPECT_EQ("", complaint);
    ExpectLoaded(from);
}

// A drop as the shell makes it: a DROPFILES record, then the names in UTF-16, each ended by a
// NUL, and one more NUL.
HGLOBAL MakeWideDrop(const std::string& file) {
    std::wstring names = WideFromUtf8(file) + L'\0' + L'\0';
    size_t size = names.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), size);
    GlobalUnlock(memory);
    return memory;
}

TEST_F(UnicodePaths, DroppedFileLoads) {
    size_t from = ConsoleTextNow().size();
    BoxWatch boxes(GetCurrentThreadId());
    PostMessageW(FrameWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeWideDrop(source)), 0);
    ExpectLoaded(from);
    EXPECT_EQ("", boxes.Stop());
}

TEST_F(UnicodePaths, SessionSavedAsIntoTheFolderIsUtf8) {
    Answer("\"λ\";;");
    std::string target = folder + "\\séance λ.txt";
    std::string complaint;
    DWORD ui = GetCurrentThreadId();
    WhileModal([] { Command(IDM_SAVEAS); },
               [&](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   ChooseOrGiveUp(dialog, target, &complaint);
                   // The file, or the box of a save that failed.
                   HWND box = nullptr;
                   WaitFor(
                       [&] {
                           return FileExists(target.c_str()) ||
                                  (box = WaitForThreadWindow(ui, "#32770", 0)) != nullptr;
                       },
                       Patience);
                   if (box) {
                       complaint = MessageBoxText(box);
                       PressButton(box, IDOK);
                   }
               });
    EXPECT_EQ("", complaint);
    EXPECT_TRUE(FileExists(target.c_str()));
    EXPECT_EQ(ConsoleTextNow() + "\r\n", ReadTextFile(target));
}

// kestrune.exe itself, the file named on its command line.
TEST(UnicodeGivenFiles, FileNamedOnTheCommandLineLoads) {
    std::string folder = TempDir() + "\\Ünïcødé λ 天";
    ASSERT_TRUE(MakeFolder(folder));
    std::string source = folder + "\\défs 😀.ml";
    ASSERT_TRUE(WriteTextFile(source, "let unicode_defs = \"天\";;\n"));
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    Child program;
    ASSERT_TRUE(StartChild(&program, KestruneExe(), "\"" + source + "\""));
    HWND edit = nullptr;
    ASSERT_TRUE(
        WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience));
    std::string loaded =
        "#use \"" + Slashed(source) + "\";;\r\nval unicode_defs : string = \"天\"\r\n# ";
    bool shown = WaitFor(
        [&] {
            return ConsoleText(edit).find(loaded) != std::string::npos ||
                   WaitForWindow(program.Id(), "#32770", nullptr, 0);
        },
        Patience);
    HWND box = WaitForWindow(program.Id(), "#32770", nullptr, 0);
    EXPECT_EQ("", box ? MessageBoxText(box) : "") << "an error box";
    EXPECT_TRUE(shown && !box) << ConsoleText(edit);
    ClearInterpreterPaths();
}

class UnicodeClipboard : public RealToplevelTest {};

TEST_F(UnicodeClipboard, PastedPhraseStandsAsCopiedAndIsAnswered) {
    ASSERT_TRUE(PutUnicodeTextOnClipboard("let g = \"λ天😀\" ^\r\n  \"é\";;"));
    size_t from = ConsoleTextNow().size();
    PressCtrlV();
    EXPECT_EQ("let g = \"λ天😀\" ^\r\n  \"é\";;", ConsoleTextNow().substr(from));
    EXPECT_EQ((std::vector<std::string>{"let g = \"λ天😀\" ^", "  \"é\";;"}), InputLines());
    PressEnter();
    EXPECT_NE(std::string::npos,
              AnswerFrom(from, "val g").find("val g : string = \"λ天😀é\"\r\n# "));
}

TEST_F(UnicodeClipboard, CopiedSelectionIsTheUnicodeTextShown) {
    Answer("\"é λ 天 😀\";;");
    const std::wstring answer = WideFromUtf8("- : string = \"é λ 天 😀\"");
    const struct {
        const char* name;
        void (*copy)();
    } cases[] = {
        {"Copy", [] { Command(IDM_COPY); }},
        {"Ctrl+C",
         [] {
             // As the keyboard gives it: the key and the character 3, with Ctrl held.
             HoldCtrl(true);
             SendMessageW(Console(), WM_KEYDOWN, 'C', 1);
             SendMessageW(Console(), WM_CHAR, 3, 1);
             SendMessageW(Console(), WM_KEYUP, 'C', 0xC0000001);
             HoldCtrl(false);
         }},
        {"WM_COPY", [] { SendMessageW(Console(), WM_COPY, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutUnicodeTextOnClipboard("before");
        size_t at = ConsoleUnitsNow().rfind(answer);
        ASSERT_NE(std::wstring::npos, at);
        SendMessageW(Console(), EM_SETSEL, at, static_cast<LPARAM>(at + answer.size()));
        c.copy();
        EXPECT_EQ(Utf8FromWide(answer), UnicodeClipboardText());
    }
}

class UnicodeSave : public RealToplevelTest {};

TEST_F(UnicodeSave, SessionIsWrittenAsUtf8WithoutAMark) {
    Answer("\"é λ 天 😀\";;");
    Answer("print_endline \"Привет\";;");
    std::string session = SavedSession();
    EXPECT_EQ(ConsoleTextNow() + "\r\n", session);
    EXPECT_NE(0u, session.find("\xef\xbb\xbf")) << "a byte-order mark";
    EXPECT_NE(std::string::npos,
              session.find("# \"\xc3\xa9 \xce\xbb \xe5\xa4\xa9 \xf0\x9f\x98\x80\";;\r\n"
                           "- : string = \"\xc3\xa9 \xce\xbb \xe5\xa4\xa9 \xf0\x9f\x98\x80\"\r\n"))
        << session;
}

TEST_F(UnicodeSave, KeptTextIsWrittenAsUtf8Too) {
    // More lines than the console holds.
    const int lines = ConsoleLineLimit + 50000;
    std::string expected;
    for (int i = 1; i <= lines; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%06d λ天😀é\r\n", i);
        expected += line;
    }
    size_t from = ConsoleTextNow().size();
    TypeText("for i = 1 to " + std::to_string(lines) +
             " do Printf.printf \"%06d λ天😀é\\n\" i done;;");
    PressEnter();
    // The prompt shows with the newest part of the output; the older part goes in behind it
    // in pieces, and the console is trimmed as they go in: until the lines are all in.
    ASSERT_TRUE(WaitFor(
        [&] {
            std::string text = ConsoleTextNow();
            return PromptShown && text.find("- : unit = ()\r\n# ", from) != std::string::npos &&
                   KeptTextBytes() + static_cast<int64_t>(text.size()) >
                       static_cast<int64_t>(expected.size());
        },
        60000));
    ASSERT_GT(KeptTextBytes(), 0) << "the console was never trimmed";
    std::string session = SavedSession();
    size_t start = session.find(";;\r\n000001 ");
    ASSERT_NE(std::string::npos, start) << session.substr(0, 200);
    EXPECT_TRUE(session.compare(start + 4, expected.size(), expected) == 0)
        << "lines lost or damaged";
    EXPECT_EQ(0u, session.find(OcamlBanner().substr(0, 13))) << "no mark before the banner";
}

} // namespace
