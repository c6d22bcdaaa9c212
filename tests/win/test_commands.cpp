// The menu commands as a user meets them: each command goes to the frame as WM_COMMAND, the
// dialogs it opens are answered from a watcher thread, and the real toplevel answers what
// the commands submit.
#include "tests/win/dialogs.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/typing.h"

#include "appearance/appearance.h"
#include "appearance/style_palette.h"
#include "console/transcript.h"
#include "console/transcript_commands.h"
#include "input/input_editor.h"
#include "input/phrase.h"
#include "finding/finding.h"
#include "res/resource.h"
#include "res/version.h"
#include "shell/commands.h"
#include "ground/app_window.h"
#include "ground/modal_dialog.h"
#include "ground/registry.h"
#include "ground/wide_text.h"
#include "console/transcript_window.h"
#include "shell/frame.h"
#include "shell/key_list.h"
#include "shell/startup.h"

#include "tests/win/real_toplevel.h"

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// The limit for waits that should succeed. Waits that expect nothing to happen run their full
// length, so they are given short spans of their own, such as 300, 1000 or 1500.
constexpr DWORD Patience = 20000;
// Control id of the filter list in the file dialogs. Control ids are unique only within one
// dialog: the font dialog has its face box under the same number.
constexpr int FilterBox = 0x470;

// The dialogs are wide: their CDM_ messages answer in units, whichever call sends them.
std::string FolderOf(HWND dialog) {
    // The size passed with CDM_GETFOLDERPATH counts wide characters, not bytes, so it is the
    // array's length MAX_PATH and not its sizeof. The array starts zeroed, so a failed call gives
    // an empty string.
    wchar_t folder[MAX_PATH] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    return Narrow(folder);
}

// Reads the entries in list order, so callers can compare the whole vector. If the box does not
// exist or the count fails, the count is 0 or negative, the loop does not run and the result is
// empty. CB_GETLBTEXT takes no buffer size, so each filter name has to fit in 128 bytes with its
// terminator.
std::vector<std::string> FilterNames(HWND dialog) {
    std::vector<std::string> names;
    HWND box = GetDlgItem(dialog, FilterBox);
    int count = static_cast<int>(SendMessageA(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char name[128] = {};
        SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        names.push_back(name);
    }
    return names;
}

// Gives the form a path takes inside a #use directive. A backslash starts an escape in an OCaml
// string literal, so C:\tmp\a.ml is expected as C:/tmp/a.ml. The parameter is a copy, and the
// caller's path keeps its backslashes for the file calls.
std::string Unslashed(std::string path) {
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

// Leaves the clipboard with a bitmap and no text: EmptyClipboard has to come first, or text from
// an earlier step would still be there to paste. A bitmap handed to the clipboard belongs to the
// system, so it is not deleted here.
void PutPictureOnClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HDC screen = GetDC(nullptr);
    SetClipboardData(CF_BITMAP, CreateCompatibleBitmap(screen, 4, 4));
    ReleaseDC(nullptr, screen);
    CloseClipboard();
}

// Shared base of the command tests: it adds one round trip through the interpreter to what
// RealToplevelTest sets up.
class Commands : public RealToplevelTest {
  protected:
    // Enters a one-line phrase and waits for the next prompt; the console text it added.
    std::string Answer(const std::string& phrase) {
        // The console ends with the prompt at this moment, so this length is where the typed
        // phrase will begin.
        size_t before = ConsoleTextNow().size();
        TypeText(phrase);
        PressEnter();
        // The position asked for lies just past the echoed phrase and its line end: for "1+2;;" it
        // is before + 5 + 3. The prompt the phrase was typed at is at before - 2 and so cannot end
        // the wait too early.
        EXPECT_TRUE(WaitForPrompt(before + phrase.size() + 3)) << ConsoleTextNow();
        return ConsoleTextNow().substr(before);
    }
};

TEST_F(Commands, OpenOfASourceFileLoadsItIntoTheInterpreter) {
    std::string dir = TempDir();
    std::string source = dir + "\\Defs.ML";
    ASSERT_TRUE(WriteTextFile(source, "let kestrune_answer = 6 * 7;;\n"));
    size_t before = ConsoleTextNow().size();
    std::string title, folder;
    std::vector<std::string> filters;
    WhileModal([] { Command(IDM_OPEN); },
               [&](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   title = WindowText(dialog);
                   folder = FolderOf(dialog);
                   filters = FilterNames(dialog);
                   ChooseFileName(dialog, source);
               });
    EXPECT_EQ("Open file", title);
    EXPECT_STRCASEEQ(LibraryDir(), folder.c_str()) << "opens in the library folder";
    EXPECT_EQ((std::vector<std::string>{"ocaml sources", "bytecode object files", "All files"}),
              filters);
    std::string directive = "#use \"" + Unslashed(source) + "\";;";
    ASSERT_TRUE(WaitForConsole("val kestrune_answer : int = 42", Patience, before))
        << ConsoleTextNow();
    EXPECT_EQ("# " + directive, ConsoleTextNow().substr(before - 2, directive.size() + 2));
    EXPECT_NE(std::string::npos, Answer("kestrune_answer;;").find("- : int = 42"));
}

// The dialog accepts a name that does not exist, and the command does not check it either: the
// directive is submitted and the error the user sees is the toplevel's own.
TEST_F(Commands, OpenOfAMissingFileStillSubmitsTheDirective) {
    std::string missing = TempDir() + "\\missing.ml";
    size_t before = ConsoleTextNow().size();
    WhileModal([] { Command(IDM_OPEN); },
               [&](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   ChooseFileName(dialog, missing);
               });
    EXPECT_TRUE(WaitForConsole("#use \"" + Unslashed(missing) + "\";;", Patience, before));
    EXPECT_TRUE(WaitForConsole("Cannot find file", Patience, before)) << ConsoleTextNow();
}

TEST_F(Commands, OpenSubmitsNothingWhenCancelledOrForAnInterface) {
    std::string dir = TempDir();
    ASSERT_TRUE(WriteTextFile(dir + "\\list.mli", "val x : int\n"));
    const struct {
        const char* name;
        std::string file; // empty: cancel
    } cases[] = {{"cancelled", ""}, {"interface file", dir + "\\list.mli"}};
    // Both cases have to leave the console text and the history untouched. The .mli file does
    // exist, so it is its kind and not its absence that keeps it from being submitted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = ConsoleTextNow();
        WhileModal([] { Command(IDM_OPEN); },
                   [&](HWND dialog) {
                       ASSERT_NE(nullptr, dialog);
                       if (c.file.empty())
                           Cancel(dialog);
                       else
                           ChooseFileName(dialog, c.file);
                   });
        // Messages are handled for a while before comparing. An immediate comparison would pass
        // even if a directive were still on its way.
        Pump(500);
        EXPECT_EQ(before, ConsoleTextNow());
        // A null PhraseHistory means that no phrase has been submitted since the fixture started,
        // which also covers one whose text never reached the console.
        EXPECT_EQ(nullptr, PhraseHistory);
    }
}

TEST_F(Commands, SaveWritesTheConsoleAsItsExactBytes) {
    Answer("1+2;;");
    // An existing file is replaced without a question, and no extension is added.
    std::string target = TempDir() + "\\log";
    ASSERT_TRUE(WriteTextFile(target, std::string(5000, 'z')));
    std::string title, folder;
    std::vector<std::string> filters;
    WhileModal([] { Command(IDM_SAVE); },
               [&](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   title = WindowText(dialog);
                   folder = FolderOf(dialog);
                   filters = FilterNames(dialog);
                   ChooseFileName(dialog, target);
               });
    EXPECT_EQ("Save as", title);
    EXPECT_STRCASEEQ(LibraryDir(), folder.c_str());
    EXPECT_EQ((std::vector<std::string>{"Text files"}), filters);
    EXPECT_EQ(ConsoleTextNow() + "\r\n", ReadTextFile(target));
    EXPECT_EQ("", ReadTextFile(target + ".txt"));
}

TEST_F(Commands, SaveAsSavesLikeSaveAndALongLineWhole) {
    AppendToTranscript(std::string(20000, 'w').c_str());
    std::string target = TempDir() + "\\long.txt";
    WhileModal([] { Command(IDM_SAVEAS); },
               [&](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   ChooseFileName(dialog, target);
               });
    // No line is cut, however long.
    std::string expected = ConsoleTextNow() + "\r\n";
    // The expected text ends with the 20000 letters and a two-byte line end, so the run starts
    // 20002 from the end. Checking it first shows that the console itself holds the whole line, so
    // a later mismatch belongs to the save.
    ASSERT_EQ(std::string(20000, 'w'), expected.substr(expected.size() - 20002, 20000));
    std::string saved = ReadTextFile(target);
    // Compared as a bool so that a failure prints the two sizes and not two texts of more than
    // 20000 characters.
    EXPECT_TRUE(expected == saved)
        << "saved " << saved.size() << " bytes, expected " << expected.size();
}

// Calls SaveTranscript directly with each target, so no file dialog comes first and the one modal
// window to answer is the error box.
TEST_F(Commands, SaveReportsATargetItCannotWrite) {
    std::string dir = TempDir();
    std::string inUse = dir + "\\kept.txt";
    ASSERT_TRUE(WriteTextFile(inUse, "kept"));
    // Held open without sharing, as another program may hold it.
    HANDLE held = CreateFileA(inUse.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const struct {
        const char* name;
        std::string target;
        std::string message;
    } cases[] = {
        {"file in use", inUse, "Impossible to open " + inUse + " for writing"},
        {"a folder", dir, "Impossible to open " + dir + " for writing"},
        // The device takes the open but fails every write, as a full disk does.
        {"full disk", "Z:\\dev\\full", "Impossible to write Z:\\dev\\full: the file is incomplete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string caption, message;
        WhileModal([&] { SaveTranscript(c.target.c_str()); },
                   [&](HWND box) {
                       ASSERT_NE(nullptr, box);
                       caption = WindowText(box);
                       message = MessageBoxText(box);
                       PressButton(box, IDOK);
                   });
        EXPECT_EQ("Error", caption);
        EXPECT_EQ(c.message, message);
    }
    // The handle has to go before the file is read back, as its share mode would refuse that open
    // too.
    CloseHandle(held);
    EXPECT_EQ("kept", ReadTextFile(inUse)) << "nothing is written";
}

TEST_F(Commands, PasteOfAnUnfinishedLineTypesItWithoutSendingIt) {
    PutTextOnClipboard("1 + 1;;");
    size_t before = ConsoleTextNow().size();
    Command(IDM_PASTE);
    EXPECT_EQ("# 1 + 1;;", ConsoleTextNow().substr(before - 2));
    EXPECT_EQ((std::vector<std::string>{"1 + 1;;"}), InputLines());
    Pump(1000);
    EXPECT_EQ(nullptr, PhraseHistory);
    EXPECT_EQ(std::string::npos, ConsoleTextNow().find("- : int = 2")) << "nothing was sent";
}

TEST_F(Commands, PasteWithoutTextLeavesTheConsoleAlone) {
    TypeText("x"); // typed, not yet mirrored
    std::string before = ConsoleTextNow();
    // The order of the rows matters. The picture case expects the mirror still empty although "x"
    // is on screen; the empty text then makes the command read the input back, and the mirror
    // holds "x" from there on.
    const struct {
        const char* name;
        std::function<void()> fill;
        std::vector<std::string> mirror;
    } cases[] = {
        {"picture only: nothing at all", PutPictureOnClipboard, {}},
        {"empty text: the mirror is read back", [] { PutTextOnClipboard(""); }, {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        Command(IDM_PASTE);
        EXPECT_EQ(before, ConsoleTextNow());
        EXPECT_EQ(c.mirror, InputLines());
    }
}

TEST_F(Commands, FontCancelledKeepsTheFontAndConfirmedReplacesIt) {
    HFONT original = ConsoleFont;
    WhileModal([] { Command(IDM_FONT); },
               [](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   Cancel(dialog);
               });
    EXPECT_EQ(original, ConsoleFont);
    EXPECT_EQ(OBJ_FONT, GetObjectType(original));
    EXPECT_EQ(reinterpret_cast<LRESULT>(original), SendMessageA(Console(), WM_GETFONT, 0, 0));

    std::string face;
    WhileModal([] { Command(IDM_FONT); },
               [&](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   char name[LF_FACESIZE] = {};
                   GetDlgItemTextA(dialog, 0x470, name, sizeof name); // the face box
                   face = name;
                   // Underline comes back in the LOGFONTW and takes effect.
                   SendDlgItemMessageA(dialog, 0x411, BM_CLICK, 0, 0);
                   PostMessageA(dialog, WM_COMMAND, IDOK, 0);
               });
    EXPECT_EQ("Courier New", face) << "the dialog opens on the current font";
    EXPECT_NE(original, ConsoleFont);
    EXPECT_EQ(0u, GetObjectType(original)) << "the old font is deleted";
    EXPECT_EQ(reinterpret_cast<LRESULT>(ConsoleFont), SendMessageA(Console(), WM_GETFONT, 0, 0));
    LOGFONTA made = {};
    GetObjectA(ConsoleFont, sizeof made, &made);
    EXPECT_EQ(1, made.lfUnderline);
    EXPECT_EQ(1, ConsoleLogFont.lfUnderline);
    EXPECT_EQ(1, SendMessageA(Console(), SCI_STYLEGETUNDERLINE, 0, 0)) << "the console shows it";
    EXPECT_STREQ(L"Courier New", ConsoleLogFont.lfFaceName);
}

// Runs the same fixture with a window on screen. A hidden window gathers no update region, so
// whether a command repaints the console can only be seen on a shown one.
class ShownCommands : public Commands {
  protected:
    bool Visible() override {
        return true;
    }
    void SetUp() override {
        // The base SetUp has to run first, as it provides the console whose visibility is then
        // asserted. If that fails, the test body does not run.
        Commands::SetUp();
        ASSERT_TRUE(IsWindowVisible(Console()));
    }
};

// The colour dialog's red, green and blue boxes.
void ChooseRgb(HWND dialog, COLORREF colour) {
    const int boxes[] = {706, 707, 708};
    // A COLORREF holds blue in its high byte and red in its low one: 0x336699 gives red 0x99
    // (153), green 0x66 (102) and blue 0x33 (51).
    const int values[] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    for (int i = 0; i < 3; ++i)
        SetDlgItemInt(dialog, boxes[i], static_cast<UINT>(values[i]), FALSE);
    // The three boxes are set by calls that return when the text is in place, so the posted OK
    // finds all of them filled.
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(ShownCommands, ColourCommandsRepaintWithTheNewColourEvenWhenCancelled) {
    const struct {
        const char* name;
        int command;
        COLORREF* colour;
        COLORREF chosen; // CLR_INVALID: cancel
        COLORREF expected;
    } cases[] = {
        {"background cancelled", IDM_BACKCOLOR, &BackColour, CLR_INVALID, 0xFFFFFF},
        {"background chosen", IDM_BACKCOLOR, &BackColour, 0x336699, 0x336699},
        {"text cancelled", IDM_TEXTCOLOR, &TextColour, CLR_INVALID, 0},
        {"text chosen", IDM_TEXTCOLOR, &TextColour, 0x00C000, 0x00C000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COLORREF opened = CLR_INVALID;
        ValidateRect(Console(), nullptr);
        WhileModal([&] { Command(c.command); },
                   [&](HWND dialog) {
                       ASSERT_NE(nullptr, dialog);
                       opened = GetDlgItemInt(dialog, 706, nullptr, FALSE) |
                                GetDlgItemInt(dialog, 707, nullptr, FALSE) << 8 |
                                GetDlgItemInt(dialog, 708, nullptr, FALSE) << 16;
                       if (c.chosen == CLR_INVALID)
                           Cancel(dialog);
                       else
                           ChooseRgb(dialog, c.chosen);
                   });
        EXPECT_EQ(c.expected, *c.colour);
        RECT dirty = {};
        EXPECT_TRUE(GetUpdateRect(Console(), &dirty, FALSE)) << "the console is repainted";
        if (c.command == IDM_BACKCOLOR) {
            EXPECT_EQ(0xFFFFFFu, opened) << "the dialog opens on the current colour";
        }
        // What the console paints with: its text's style and the space past the text, the
        // text colour moved just far enough to be read on the background (black on 0x336699
        // would not be).
        for (int style : {0, STYLE_DEFAULT}) {
            EXPECT_EQ(Readable(TextColour, BackColour),
                      static_cast<COLORREF>(SendMessageA(Console(), SCI_STYLEGETFORE, style, 0)));
            EXPECT_EQ(BackColour,
                      static_cast<COLORREF>(SendMessageA(Console(), SCI_STYLEGETBACK, style, 0)));
        }
    }
}

// The font and colours chosen are kept in the registry and are what the next start-up
// (InitAppearance) applies; a bad or missing value gives its default.
TEST_F(Commands, FontAndColoursChosenComeBackInTheNextRun) {
    WhileModal([] { Command(IDM_FONT); },
               [](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   SendDlgItemMessageA(dialog, 0x411, BM_CLICK, 0, 0); // underline
                   PostMessageA(dialog, WM_COMMAND, IDOK, 0);
               });
    WhileModal([] { Command(IDM_TEXTCOLOR); },
               [](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   ChooseRgb(dialog, 0x00C000);
               });
    WhileModal([] { Command(IDM_BACKCOLOR); },
               [](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   ChooseRgb(dialog, 0x336699);
               });
    LOGFONTW chosen = ConsoleLogFont;
    ASSERT_EQ(1, chosen.lfUnderline);
    char text[RegistryBufferSize];
    ASSERT_TRUE(ReadRegistryString(HKEY_CURRENT_USER, "Software", "Objective Caml",
                                   BackColourSetting, text));
    EXPECT_STREQ("#996633", text);

    InitAppearance(); // as the next run starts
    EXPECT_EQ(0x00C000u, TextColour);
    EXPECT_EQ(0x336699u, BackColour);
    EXPECT_STREQ(chosen.lfFaceName, ConsoleLogFont.lfFaceName);
    EXPECT_EQ(chosen.lfHeight, ConsoleLogFont.lfHeight);
    EXPECT_EQ(chosen.lfWeight, ConsoleLogFont.lfWeight);
    EXPECT_EQ(1, ConsoleLogFont.lfUnderline);
    LOGFONTA made = {};
    GetObjectA(ConsoleFont, sizeof made, &made);
    EXPECT_EQ(1, made.lfUnderline);

    // Bad values, one of each, and one missing: the defaults, silently.
    const char* const bad[][2] = {{FontFaceSetting, ""},
                                  {FontSizeSetting, "huge"},
                                  {FontStyleSetting, "bold"},
                                  {TextColourSetting, "#12345"}};
    for (const auto& value : bad)
        WriteRegistryString(value[1], HKEY_CURRENT_USER, "Software", "Objective Caml", value[0]);
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Objective Caml", 0, KEY_SET_VALUE, &key));
    RegDeleteValueA(key, BackColourSetting);
    RegCloseKey(key);
    InitAppearance();
    EXPECT_EQ(0u, TextColour);
    EXPECT_EQ(0xFFFFFFu, BackColour);
    EXPECT_STREQ(L"Courier New", ConsoleLogFont.lfFaceName);
    EXPECT_EQ(18, ConsoleLogFont.lfHeight);
    EXPECT_EQ(0, ConsoleLogFont.lfUnderline);
}

TEST_F(Commands, EveryWayOfClosingAsksAndNoKeepsEverythingRunning) {
    // Each act starts one way of closing and may return before the question appears, when the
    // close is only posted.
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"Exit", [] { Command(IDM_EXIT); }},
        {"Close", [] { Command(IDM_CLOSE); }},
        {"Close All", [] { Command(IDM_CLOSEALL); }},
        {"Ctrl+Q",
         [] {
             // The message loop hands every key to the frame's accelerator table first.
             MSG key = {Console(), WM_KEYDOWN, 'Q', 0x00100001, 0, {0, 0}};
             // The accelerator functions take Ctrl from the keyboard state and not from the
             // message, so it has to be down during the call. It is let go at once so that later
             // input is not read as Ctrl combinations.
             HoldCtrl(true);
             EXPECT_TRUE(TranslateAcceleratorA(FrameWindow, AcceleratorTable, &key));
             HoldCtrl(false);
         }},
        {"Ctrl+F4 on the transcript",
         [] {
             // The message loop offers the MDI system keys every key the frame's table leaves.
             MSG key = {Console(), WM_KEYDOWN, VK_F4, 0x003E0001, 0, {0, 0}};
             HoldCtrl(true);
             // A nonzero result means that the key was recognised as an MDI system key and acted
             // on for the active child.
             EXPECT_TRUE(TranslateMDISysAccel(MdiClient, &key));
             HoldCtrl(false);
         }},
        // The child's close box and the Close of its system menu.
        {"SC_CLOSE to the transcript",
         [] { SendMessageA(TranscriptWindow, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"WM_CLOSE to the transcript", [] { SendMessageA(TranscriptWindow, WM_CLOSE, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string caption, question;
        WhileModal(
            [&] {
                c.act();
                Pump(300); // the posted WM_CLOSE asks
            },
            [&](HWND box) {
                ASSERT_NE(nullptr, box);
                caption = WindowText(box);
                question = MessageBoxText(box);
                PressButton(box, IDNO);
            });
        EXPECT_EQ("Ocaml", caption);
        EXPECT_EQ("Quit Kestrune?", question);
        // After No, the frame, the transcript and its edit control must all still exist, since the
        // next row uses them again.
        EXPECT_TRUE(IsWindow(FrameWindow));
        EXPECT_TRUE(IsWindow(TranscriptWindow));
        EXPECT_NE(nullptr, GetTranscriptEdit());
    }
    // The windows alone would not show that the interpreter survived. One more phrase is answered
    // after all seven refusals.
    EXPECT_NE(std::string::npos, Answer("1+1;;").find("- : int = 2"));
}

TEST_F(Commands, GarbageCollectIsTypedAndAnswered) {
    size_t before = ConsoleTextNow().size();
    Command(IDM_GC);
    // The command types the phrase itself, so its length is not added here: a position 3 past the
    // old end already rules out the prompt that was there before.
    ASSERT_TRUE(WaitForPrompt(before + 3));
    EXPECT_EQ("# Gc.full_major();;\r\n- : unit = ()\r\n# ", ConsoleTextNow().substr(before - 2));
    // A phrase submitted by the menu enters the history just like one typed by hand.
    ASSERT_NE(nullptr, PhraseHistory);
}

TEST_F(Commands, HistoryResubmitsTheChosenPhraseOnly) {
    Answer("1+2;;");
    Answer("10*10;;");
    const struct {
        const char* name;
        int pick; // -1: closed without a choice
        std::string sent;
    } cases[] = {{"closed", -1, ""}, {"oldest chosen", 0, "1+2;;\r\n- : int = 3\r\n# "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = ConsoleTextNow().size();
        WhileModal([] { Command(IDM_HISTORY); },
                   [&](HWND dialog) {
                       ASSERT_NE(nullptr, dialog);
                       if (c.pick < 0) {
                           PostMessageA(dialog, WM_CLOSE, 0, 0);
                           return;
                       }
                       // Setting the selection from code sends no notification, so the double
                       // click is posted by hand, with the control id in the low word and the code
                       // in the high word. The selection is set first, as it is what the double
                       // click chooses.
                       HWND list = GetDlgItem(dialog, IDC_HISTORY_LIST);
                       SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(c.pick), 0);
                       PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_HISTORY_LIST, LBN_DBLCLK),
                                    reinterpret_cast<LPARAM>(list));
                   });
        if (!c.sent.empty()) {
            ASSERT_TRUE(WaitForPrompt(before + 3));
        }
        // Gives a submission that should not happen time to show: any at all in the closed case, a
        // second one in the chosen case.
        Pump(300);
        EXPECT_EQ(c.sent, ConsoleTextNow().substr(before));
    }
}

TEST_F(Commands, AboutBoxEndsOnlyWhenItsWindowIsClosed) {
    // Starts at a value that differs from the 1 expected on closing and that is also what a dialog
    // that could not be created returns.
    INT_PTR result = -1;
    std::string caption, version;
    bool survivedKeys = false;
    WhileModal([&] { result = ShowModalDialog(AboutDlgProc, IDD_ABOUT); },
               [&](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   caption = WindowText(dialog);
                   version = WindowText(GetDlgItem(dialog, 102));
                   // Esc and Enter reach the box as IDCANCEL and IDOK.
                   SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                   SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                   // This sleeps in the watcher while the dialog's own thread keeps running, so a
                   // box that did end on either key would be gone before its visibility is read.
                   Sleep(300);
                   survivedKeys = IsWindowVisible(dialog) != FALSE;
                   PostMessageA(dialog, WM_CLOSE, 0, 0);
               });
    EXPECT_TRUE(survivedKeys);
    EXPECT_EQ(1, result);
    EXPECT_EQ("About Kestrune", caption);
    EXPECT_NE(std::string::npos, version.find(KESTRUNE_VERSION_NAME));
}

TEST_F(Commands, CutAndDeleteTakeOnlyTypedText) {
    Answer("1+2;;");
    TypeText("let a = 12345");
    int input = PromptIndex() + 2;
    int output = PromptIndex() - 5; // inside "- : int = 3"
    const struct {
        const char* name;
        int command;
        int start, end;
        std::string input; // the input line afterwards
        std::string clipboard;
    } cases[] = {
        {"cut in the input", IDM_CUT, input + 8, input + 11, "let a = 45", "123"},
        {"delete in the input", IDM_DELETE, input + 8, input + 9, "let a = 5", "123"},
        // Over the prompt, only the input's part goes.
        {"cut over the prompt", IDM_CUT, input - 2, input + 3, " a = 5", "let"},
        {"delete over the prompt", IDM_DELETE, input - 1, input + 1, "a = 5", "let"},
        {"cut in the output", IDM_CUT, output, output + 2, "a = 5", "let"},
        {"delete in the output", IDM_DELETE, output, output + 2, "a = 5", "let"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = ConsoleTextNow();
        SendMessageA(Console(), EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        Command(c.command);
        EXPECT_EQ("# " + c.input, ConsoleTextNow().substr(static_cast<size_t>(PromptIndex())));
        EXPECT_EQ(before.substr(0, static_cast<size_t>(PromptIndex())),
                  ConsoleTextNow().substr(0, static_cast<size_t>(PromptIndex())));
        EXPECT_EQ((std::vector<std::string>{c.input}), InputLines());
        EXPECT_EQ(c.clipboard, ClipboardText());
    }
}

TEST_F(Commands, CopyAndUndoActOnTheConsole) {
    Answer("1+2;;");
    // The answer has 11 characters and its line end 2, so it starts 13 before the prompt.
    int output = PromptIndex() - 13; // "- : int = 3"
    SendMessageA(Console(), EM_SETSEL, static_cast<WPARAM>(output), output + 11);
    Command(IDM_COPY);
    EXPECT_EQ("- : int = 3", ClipboardText());
    std::string before = ConsoleTextNow();
    // The selection is still in the output, so the caret is moved to the end for the letters to go
    // into the input line.
    PlaceCaret(static_cast<int>(before.size()));
    TypeText("abc");
    // One Undo has to take back all three letters, not only the last.
    Command(IDM_UNDO);
    EXPECT_EQ(before, ConsoleTextNow());
}

TEST_F(Commands, WindowMenuArrangesAndTheChildsOwnEntriesDoNothing) {
    ASSERT_TRUE(IsZoomed(TranscriptWindow));
    // Without DefFrameProcA these would activate, close, minimize or restore the child.
    for (int id : {IDM_FIRSTCHILD, SC_CLOSE, SC_MINIMIZE, SC_RESTORE}) {
        SCOPED_TRACE(id);
        Command(id);
        Pump(100);
        EXPECT_TRUE(IsWindow(TranscriptWindow));
        EXPECT_TRUE(IsZoomed(TranscriptWindow));
    }
    for (int id : {IDM_TILE, IDM_CASCADE, IDM_ARRANGE}) {
        SCOPED_TRACE(id);
        // Tile and Cascade leave the child restored, so it is maximized again before each command;
        // otherwise the check after Cascade would pass because of Tile.
        SendMessageA(MdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(TranscriptWindow), 0);
        Command(id);
        EXPECT_TRUE(IsWindow(TranscriptWindow));
        if (id != IDM_ARRANGE) {
            EXPECT_FALSE(IsZoomed(TranscriptWindow)) << "tiled or cascaded, not maximized";
        }
    }
}

TEST_F(Commands, PrintSetupAndPrintWithoutAPrinterTellTheUserOnce) {
    const struct {
        const char* name;
        int command;
        const char* caption;
        const char* message;
    } cases[] = {
        // The platform's own box, from the first PageSetupDlgA.
        {"Print Setup", IDM_PRINTSETUP, nullptr, "No default printer defined."},
        {"Print", IDM_PRINT, "Error", "No printer is installed: the transcript cannot be printed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string caption, message;
        HWND second = nullptr;
        // Taken here, on the thread that opens the boxes. Inside the second function it would be
        // the id of the watcher thread.
        DWORD ui = GetCurrentThreadId();
        WhileModal([&] { Command(c.command); },
                   [&](HWND box) {
                       ASSERT_NE(nullptr, box);
                       caption = WindowText(box);
                       message = MessageBoxText(box);
                       PressButton(box, IDOK);
                       // A message box is of the class "#32770" too, so the first one has to be
                       // gone before the search below, or it would be found as the second.
                       WaitFor([&] { return !IsWindow(box); }, Patience);
                       // Nothing else opens after the answer.
                       second = WaitForThreadWindow(ui, "#32770", 1000);
                       if (second)
                           Cancel(second);
                   });
        EXPECT_EQ(c.message, message);
        // The caption is compared only for the program's own box; the platform's box has none
        // listed.
        if (c.caption) {
            EXPECT_EQ(c.caption, caption);
        }
        EXPECT_EQ(nullptr, second);
    }
}

// Interrupt in kestrune.exe whose interpreter never started (a folder given as its path):
// the status bar says so, no box opens, and the program stays.
TEST(InterruptCommand, WithoutAnInterpreterOnlyTheStatusBarSpeaks) {
    std::string folder = TempDir();
    // Both recorded paths and the folder are set up before the program starts, because they are
    // what it finds at its start-up.
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, folder);
    Child program;
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    HWND failed = WaitForWindow(program.Id(), "#32770", "Error", Patience);
    ASSERT_NE(nullptr, failed);
    PressButton(failed, IDOK);
    // Waits for the start-up error to disappear, as the later check looks for any dialog of this
    // process and would otherwise find this one.
    WaitFor([&] { return !IsWindow(failed); }, Patience);
    HWND frame = WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience);
    ASSERT_NE(nullptr, frame);
    HWND status = FindWindowExA(frame, nullptr, STATUSCLASSNAMEA, nullptr);
    ASSERT_NE(nullptr, status);
    PostMessageA(frame, WM_COMMAND, IDM_INTERRUPT, 0);
    EXPECT_TRUE(WaitFor(
        [&] { return WindowText(status) == "No toplevel is running: nothing to interrupt."; },
        Patience))
        << WindowText(status);
    EXPECT_EQ(nullptr, WaitForWindow(program.Id(), "#32770", nullptr, 1500));
    // STILL_ACTIVE is what the wait gives for a process that has not ended within the time.
    EXPECT_EQ(STILL_ACTIVE, WaitForExit(&program, 100));
    PostMessageA(frame, WM_CLOSE, 0, 0);
    HWND question = WaitForWindow(program.Id(), "#32770", "Ocaml", Patience);
    ASSERT_NE(nullptr, question);
    // Yes ends the program, and the exit code 0 shows that it leaves in the normal way even though
    // no interpreter ever ran.
    PressButton(question, IDYES);
    EXPECT_EQ(0u, WaitForExit(&program, Patience));
    // The paths are kept in the registry and outlive this program, so the folder is removed before
    // other tests start.
    ClearInterpreterPaths();
}

} // namespace

namespace {

// Gives the raw text, with the tab and key name an item may carry. An entry without text gives an
// empty string.
std::string MenuText(HMENU menu, int position) {
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The name a menu gives an accelerator's key: "Ctrl+F", "Shift+F3".
std::string KeyName(const ACCEL& entry) {
    std::string name;
    if (entry.fVirt & FCONTROL)
        name += "Ctrl+";
    if (entry.fVirt & FSHIFT)
        name += "Shift+";
    if (entry.fVirt & FALT)
        name += "Alt+";
    if (entry.key >= VK_F1 && entry.key <= VK_F24)
        return name + "F" + std::to_string(entry.key - VK_F1 + 1);
    if (entry.key == VK_TAB)
        return name + "Tab";
    if (entry.key == VK_RETURN)
        return name + "Enter";
    return name + static_cast<char>(entry.key);
}

// A key the menu shows after an item's tab does that item, and every key of the table does
// an item of the menu that names it and stands in Help > Keys: a user finds the commands by
// the menu, and its keys by their names.
TEST(Resources, EveryKeyTheMenuNamesDoesItsItemAndEveryKeyDoesAnItem) {
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINMENU));
    ASSERT_NE(nullptr, bar);
    std::map<UINT, std::string> named; // item id: the key its text names ("" for none)
    for (int p = 0; p < GetMenuItemCount(bar); ++p) {
        HMENU popup = GetSubMenu(bar, p);
        ASSERT_NE(nullptr, popup) << MenuText(bar, p);
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            if (GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
                continue;
            std::string text = MenuText(popup, i);
            size_t tab = text.find('\t');
            named[GetMenuItemID(popup, i)] = tab == std::string::npos ? "" : text.substr(tab + 1);
        }
    }
    DestroyMenu(bar);
    // The frame's keys, and those of an editor window only.
    std::set<std::pair<UINT, std::string>> keys;
    for (const char* tableName : {"BARMDI", "EDITORKEYS"}) {
        SCOPED_TRACE(tableName);
        HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), tableName);
        ASSERT_NE(nullptr, table);
        ACCEL entries[32] = {};
        int count = CopyAcceleratorTableA(table, entries, 32);
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i) {
            std::string key = KeyName(entries[i]);
            SCOPED_TRACE(key);
            EXPECT_TRUE(entries[i].fVirt & FVIRTKEY);
            EXPECT_EQ(1u, named.count(entries[i].cmd)) << "the key does no item of the menu";
            EXPECT_EQ(key, named[entries[i].cmd]) << "its item does not name it";
            EXPECT_NE(std::string::npos, std::string(KeysText()).find(key + "\t"))
                << "not in the Keys window";
            keys.insert({entries[i].cmd, key});
        }
    }
    int shown = 0;
    for (const auto& item : named) {
        if (item.second.empty())
            continue;
        ++shown;
        EXPECT_EQ(1u, keys.count(item)) << item.first << " names " << item.second;
    }
    EXPECT_GT(shown, 0) << "no item names its key";
}

// The About box as the user sees it: a small captioned window with a close box and no
// buttons, its five texts each whole (not cut by its control) inside the box, none drawn over
// another.
struct ShownText {
    std::string text;
    RECT rect;  // the control, in the box's client area
    RECT drawn; // where its text stands, wrapped and aligned as the control draws it
    bool whole; // the text fits its control
};

BOOL CALLBACK CollectText(HWND control, LPARAM parameter) {
    auto* texts = reinterpret_cast<std::vector<ShownText>*>(parameter);
    char className[64] = {};
    GetClassNameA(control, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0 || !IsWindowVisible(control))
        return TRUE;
    ShownText shown = {WindowText(control), {}, {}, false};
    GetWindowRect(control, &shown.rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&shown.rect), 2);
    // Measured on a screen DC of this thread's own, not the control's: this runs beside the
    // dialog's thread, which may be painting the control through its own DC meanwhile.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    std::wstring wide = WideWindowText(control);
    RECT needed = {0, 0, shown.rect.right - shown.rect.left, 0};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    int width = shown.rect.right - shown.rect.left;
    shown.whole = needed.right <= width && needed.bottom <= shown.rect.bottom - shown.rect.top;
    bool centred = (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_CENTER;
    shown.drawn.left = shown.rect.left + (centred ? (width - needed.right) / 2 : 0);
    shown.drawn.top = shown.rect.top;
    shown.drawn.right = shown.drawn.left + needed.right;
    shown.drawn.bottom = shown.rect.top + needed.bottom;
    texts->push_back(shown);
    return TRUE;
}

TEST(Resources, AboutBoxShowsItsTextsWholeInsideIt) {
    std::vector<ShownText> texts;
    RECT client = {};
    LONG style = 0;
    LONG exStyle = 0;
    HWND button = nullptr;
    WhileModal(
        [] {
            DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUT), nullptr,
                            AboutDlgProc, 0);
        },
        [&](HWND dialog) {
            ASSERT_NE(nullptr, dialog);
            GetClientRect(dialog, &client);
            style = GetWindowLongW(dialog, GWL_STYLE);
            exStyle = GetWindowLongW(dialog, GWL_EXSTYLE);
            button = FindWindowExA(dialog, nullptr, "Button", nullptr);
            EnumChildWindows(dialog, CollectText, reinterpret_cast<LPARAM>(&texts));
            PostMessageA(dialog, WM_CLOSE, 0, 0);
        });
    EXPECT_TRUE((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU)) << "a close box";
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW) << "a small caption";
    EXPECT_EQ(nullptr, button) << "no buttons";
    ASSERT_EQ(5u, texts.size());
    EXPECT_EQ("Kestrune", texts[0].text);
    EXPECT_NE(std::string::npos, texts[1].text.find(KESTRUNE_VERSION_NAME));
    EXPECT_EQ("A console for the OCaml toplevel", texts[2].text);
    for (size_t i = 0; i < texts.size(); ++i) {
        const ShownText& shown = texts[i];
        SCOPED_TRACE(shown.text);
        EXPECT_FALSE(shown.text.empty());
        EXPECT_TRUE(shown.whole) << "cut by its control";
        EXPECT_TRUE(shown.rect.left >= 0 && shown.rect.top >= 0 &&
                    shown.rect.right <= client.right && shown.rect.bottom <= client.bottom)
            << "outside the box";
        for (size_t j = 0; j < i; ++j) {
            RECT both = {};
            EXPECT_FALSE(IntersectRect(&both, &shown.drawn, &texts[j].drawn))
                << "over " << texts[j].text;
        }
    }
}

} // namespace

namespace {

TEST_F(Commands, CopyCodeTakesTheSelectionsPhrasesWithoutPromptsAndAnswers) {
    Answer("let x = 1;;");
    size_t before = ConsoleTextNow().size();
    TypeText("let f y =");
    PressEnter();
    TypeText("y + x;;");
    PressEnter();
    ASSERT_TRUE(WaitForPrompt(before + 10)) << ConsoleTextNow();
    TypeText("f 2");
    Command(IDM_SELECTALL);
    Command(IDM_COPYCODE);
    EXPECT_EQ("let x = 1;;\r\nlet f y =\r\n  y + x;;\r\nf 2\r\n", UnicodeClipboardText());
    // Only the answers selected: nothing is copied, the clipboard stays.
    std::string text = ConsoleTextNow();
    size_t answer = text.find("val x");
    CodeViewSetSelection(Console(), static_cast<int>(answer), static_cast<int>(answer + 5));
    Command(IDM_COPYCODE);
    EXPECT_EQ("let x = 1;;\r\nlet f y =\r\n  y + x;;\r\nf 2\r\n", UnicodeClipboardText());
}

} // namespace
