// Tab completion and F1 against the real toplevel: names of the library and of the session,
// the list under the caret, a name's type, the assistant toplevel that answers them (and never
// the user's toplevel, whose input is logged through the relay), and an assistant that hangs,
// is killed mid-question, or cannot start.
#include "tests/win/dialogs.h"
#include "tests/win/checked_steps.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/real_toplevel.h"
#include "tests/win/typing.h"

#include "console/transcript.h"
#include "ground/utf8.h"
#include "ground/wide_text.h"
#include "input/completion_ui.h"
#include "input/input_editor.h"
#include "input/phrase.h"
#include "input/type_tip.h"
#include "shell/find.h"
#include "assistant/assistant.h"
#include "finding/finding.h"
#include "res/resource.h"

#include <Scintilla.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <thread>
#include <vector>

namespace {

// The control's list: the list box of its popup, while one shows.
HWND CompletionList() {
    HWND popup = FindWindowW(L"ListBoxX", nullptr);
    return popup && IsWindowVisible(popup) ? GetWindow(popup, GW_CHILD) : nullptr;
}

// The names the list shows, as many as its rows.
std::vector<std::string> ListedNames() {
    HWND list = CompletionList();
    std::vector<std::string> names = list ? CompletionListNames() : std::vector<std::string>();
    LRESULT rows = list ? SendMessageW(list, LB_GETCOUNT, 0, 0) : 0;
    EXPECT_EQ(static_cast<size_t>(rows), names.size()) << "the list's own rows";
    return names;
}

bool Holds(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The input area's text: from just after the prompt (a position in UTF-16 units) to the end.
std::string InputText() {
    return Utf8FromWide(ConsoleUnitsNow().substr(static_cast<size_t>(PromptIndex()) + 2));
}

// F1's tip for the caret's name: its text, and where the control shows it. The tip shows once
// the assistant's answer has come, while the messages are dispatched.
std::string NameHelp(LRESULT* shownAt) {
    PressKey(VK_F1);
    WaitFor([] { return !NameQuestionWaits(); }, 30000);
    *shownAt = SendMessageW(Console(), SCI_CALLTIPACTIVE, 0, 0)
                   ? SendMessageW(Console(), SCI_CALLTIPPOSSTART, 0, 0)
                   : -1;
    return TypeTipShown(Console());
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Suspends every thread of process `id`: a toplevel that no longer answers.
void Suspend(DWORD id) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != id)
            continue;
        HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
        if (thread) {
            SuspendThread(thread);
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
}

bool ProcessEnded(DWORD id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process)
        return true;
    bool ended = WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

class Completion : public RealToplevelTest {
  protected:
    // Types `text` after the prompt and presses Tab.
    void TypeAndTab(const std::string& text) {
        TypeText(text);
        PressConsoleTab();
    }
};

TEST_F(Completion, ListDotMaListsMapAndMapiAndTheArrowsAndEnterTakeOne) {
    TypeAndTab("List.ma");
    std::vector<std::string> names = ListedNames();
    ASSERT_TRUE(Holds(names, "map")) << names.size();
    ASSERT_TRUE(Holds(names, "mapi"));
    EXPECT_FALSE(Holds(names, "length"));
    EXPECT_EQ("List.map", InputText()) << "the part all the names share goes in first";
    // Down, Down, Up: the second name.
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_UP);
    SendMessageA(Console(), WM_KEYDOWN, VK_RETURN, 1);
    PressEnter();
    EXPECT_EQ(nullptr, CompletionList());
    EXPECT_EQ("List." + names[1], InputText());
    EXPECT_EQ(nullptr, PhraseHistory) << "Enter in the list sends nothing";
    // Esc dismisses, changing nothing; a character typed goes on as usual.
    TypeText(" List.");
    PressConsoleTab();
    ASSERT_NE(nullptr, CompletionList());
    PressKey(VK_ESCAPE);
    EXPECT_EQ(nullptr, CompletionList());
    PressConsoleTab();
    ASSERT_NE(nullptr, CompletionList());
    TypeText("x");
    EXPECT_EQ(nullptr, CompletionList());
    EXPECT_EQ("List." + names[1] + " List.x", InputText());
}

TEST_F(Completion, SessionValuesAndModulesCompleteAndTabWithNothingIndents) {
    EnterAwaitingPrompt("let twice_it x = 2 * x;;");
    EnterAwaitingPrompt("module Geo = struct let origin = 0 let offset = 1 end;;");
    TypeAndTab("twice_");
    EXPECT_EQ("twice_it", InputText()) << "a unique completion goes in";
    TypeAndTab(" (Geo.o");
    EXPECT_EQ((std::vector<std::string>{"offset", "origin"}), ListedNames());
    PressConsoleTab(); // Tab takes the first
    EXPECT_EQ("twice_it (Geo.offset", InputText());
    // After a blank, and with no name that fits: two blanks.
    TypeAndTab(" ");
    EXPECT_EQ("twice_it (Geo.offset   ", InputText());
    TypeAndTab("zzz_none");
    EXPECT_EQ("twice_it (Geo.offset   zzz_none  ", InputText());
    // The phrase still goes whole to the toplevel.
    PlaceCaret(PromptIndex() + 2);
    CodeViewSetSelection(Console(), PromptIndex() + 2, static_cast<int>(ConsoleTextNow().size()));
    TypeText("twice_it Geo.offset;;");
    size_t before = ConsoleTextNow().size();
    PressEnter();
    EXPECT_TRUE(WaitForConsole("- : int = 2", 30000, before)) << ConsoleTextNow();
}

TEST_F(Completion, TheListNarrowsAsLettersAreTypedAndItsTipGivesTheHighlightedNamesType) {
    TypeAndTab("List.");
    ASSERT_GT(ListedNames().size(), 10u);
    TypeText("ma");
    const std::vector<std::string> maps = {"map", "map2", "mapi"};
    EXPECT_EQ(maps, ListedNames());
    // The type on the tip's first line; the doc's first sentence may follow (test_doc_tips).
    EXPECT_EQ("val map : ('a -> 'b) -> 'a list -> 'b list", FirstLine(CompletionTipShown()));
    HWND tip = FindWindowW(L"KestruneListTip", nullptr);
    ASSERT_NE(nullptr, tip);
    RECT list = {};
    RECT beside = {};
    GetWindowRect(GetParent(CompletionList()), &list);
    GetWindowRect(tip, &beside);
    EXPECT_TRUE(beside.left >= list.right || beside.right <= list.left) << "beside the list";
    PressKey(VK_DOWN);
    EXPECT_EQ("val map2 : ('a -> 'b -> 'c) -> 'a list -> 'b list -> 'c list",
              FirstLine(CompletionTipShown()));
    TypeText("pi");
    EXPECT_EQ(std::vector<std::string>{"mapi"}, ListedNames());
    TypeText("\b");
    EXPECT_EQ(maps, ListedNames()) << "Backspace widens it again";
    EXPECT_EQ("List.map", InputText());
    TypeText("x");
    EXPECT_EQ(nullptr, CompletionList()) << "nothing fits: it closes";
    EXPECT_EQ("", CompletionTipShown());
    EXPECT_EQ("List.mapx", InputText());
    // Enter takes the highlighted name and sends nothing.
    RetypeInput("List.ma");
    PressConsoleTab();
    PressKey(VK_DOWN);
    SendMessageA(Console(), WM_KEYDOWN, VK_RETURN, 1);
    PressEnter();
    EXPECT_EQ("List.map2", InputText());
    EXPECT_EQ(nullptr, PhraseHistory);
}

TEST_F(Completion, DirectivesConstructorsFieldsLabelsAndPackagesComplete) {
    EnterAwaitingPrompt("type shape = Circle of float | Square of float;;");
    EnterAwaitingPrompt("type point = { px : float; py : float };;");
    EnterAwaitingPrompt("let pt = { px = 1.; py = 2. };;");
    EnterAwaitingPrompt("let scale ~factor ~offset x = factor * x + offset;;");
    const struct {
        const char* typed;
        const char* completed;           // the input after Tab
        std::vector<std::string> listed; // the list it opens, if any
    } cases[] = {
        {"#requ", "#require", {}},
        {"#show_m", "#show_module", {"show_module", "show_module_type"}},
        {"Cir", "Circle", {}},
        {"pt.p", "pt.p", {"px", "py"}},
        {"scale ~f", "scale ~factor", {}},
        {"scale ~factor:2 ~o", "scale ~factor:2 ~offset", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        RetypeInput(c.typed);
        PressConsoleTab();
        EXPECT_EQ(c.completed, InputText());
        EXPECT_EQ(c.listed, ListedNames());
        HideCompletionList();
    }
    // The packages are the folders of the library's parent that hold a META file.
    std::string root = TempDir();
    for (const char* folder :
         {"\\lib", "\\lib\\ocaml", "\\lib\\zarith", "\\lib\\zed", "\\lib\\zoo"})
        ASSERT_TRUE(MakeFolder(root + folder));
    ASSERT_TRUE(WriteTextFile(root + "\\lib\\zarith\\META", "version = \"1\"\n"));
    ASSERT_TRUE(WriteTextFile(root + "\\lib\\zed\\META", "version = \"1\"\n"));
    std::string library = WindowsPath(root + "\\lib\\ocaml");
    UseLibraryDir(library.c_str());
    RetypeInput("#require \"z");
    PressConsoleTab();
    EXPECT_EQ((std::vector<std::string>{"zarith", "zed"}), ListedNames()) << "zoo has no META";
    PressConsoleTab();
    EXPECT_EQ("#require \"zarith", InputText());
}

TEST_F(Completion, ASealedModulesNamesCompleteAndF1GivesTheirTypes) {
    EnterAwaitingPrompt(
        "module type STACK = sig type 'a t val empty : 'a t val push_it : 'a -> 'a t -> 'a t "
        "end;;");
    EnterAwaitingPrompt(
        "module ListStack : STACK = struct type 'a t = 'a list let empty = [] let push_it x s "
        "= x :: s end;;");
    ASSERT_NE(std::string::npos, ConsoleTextNow().find("module ListStack : STACK\r\n"))
        << "printed sealed: " << ConsoleTextNow();
    TypeAndTab("ListStack.pu");
    EXPECT_EQ("ListStack.push_it", InputText());
    PlaceCaret(PromptIndex() + 2 + 12);
    LRESULT shownAt = -1;
    EXPECT_EQ("val push_it : 'a -> 'a t -> 'a t", NameHelp(&shownAt));
    RetypeInput("ListStack.");
    PressConsoleTab();
    EXPECT_EQ((std::vector<std::string>{"empty", "push_it"}), ListedNames());
    // A functor's result, sealed by the same signature.
    HideCompletionList();
    RetypeInput("");
    EnterAwaitingPrompt("module Make (X : sig end) : STACK = ListStack;;");
    EnterAwaitingPrompt("module Made = Make (struct end);;");
    TypeAndTab("Made.pu");
    EXPECT_EQ("Made.push_it", InputText()) << ConsoleTextNow();
}

// The console counts UTF-16 units, the completion rule bytes of UTF-8: the list stands under
// the stem and its choice replaces the stem, whatever wide characters come before it; and on
// OCaml 5, names with accented letters complete and F1 shows their types.
TEST_F(Completion, NamesCompleteAfterWideCharactersAndWithAccentedLetters) {
    // "é天": 2 units, 5 bytes; "𝄞": 2 units, 4 bytes.
    const std::string wide = "\"\xc3\xa9\xe5\xa4\xa9\" ^ List.";
    const std::string pair = " ^ \"\xf0\x9d\x84\x9e\" ^ List.";
    TypeAndTab(wide + "ma");
    std::vector<std::string> names = ListedNames();
    ASSERT_GE(names.size(), 2u);
    int stem = PromptIndex() + 2 + 12;
    LRESULT position = SendMessageW(Console(), EM_POSFROMCHAR, static_cast<WPARAM>(stem), 0);
    POINT under = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ClientToScreen(Console(), &under);
    RECT list = {};
    GetWindowRect(GetParent(CompletionList()), &list);
    // Its names start under the stem's first character: its edge a few pixels before.
    EXPECT_LE(list.left, under.x);
    EXPECT_GE(list.left + 8, under.x) << "the list stands under the stem's first character";
    EXPECT_GT(list.top, under.y);
    PressKey(VK_DOWN);
    PressConsoleTab();
    EXPECT_EQ(wide + names[1], InputText());
    TypeAndTab(pair + "ma");
    PressConsoleTab();
    EXPECT_EQ(wide + names[1] + pair + names[0], InputText());

    if (OcamlVersion()[0] == '4')
        return; // 4.13 has no accented identifiers
    RetypeInput("");
    EnterAwaitingPrompt("let caf\xc3\xa9_cr\xc3\xa8me = 1;;");
    EnterAwaitingPrompt("let caf\xc3\xa9_noir = 2;;");
    TypeAndTab("caf\xc3\xa9_n");
    EXPECT_EQ("caf\xc3\xa9_noir", InputText()) << "a unique completion after an accented stem";
    TypeAndTab(" + caf");
    EXPECT_EQ((std::vector<std::string>{"caf\xc3\xa9_cr\xc3\xa8me", "caf\xc3\xa9_noir"}),
              ListedNames());
    PressConsoleTab();
    EXPECT_EQ("caf\xc3\xa9_noir + caf\xc3\xa9_cr\xc3\xa8me", InputText());
    PlaceCaret(PromptIndex() + 2 + 14);
    LRESULT shownAt = -1;
    EXPECT_EQ("val caf\xc3\xa9_cr\xc3\xa8me : int", NameHelp(&shownAt));
}

// Tab during a history search keeps the phrase found and then does what Tab does; Find Next
// moving the selection dismisses the list, whose range would no longer be the caret's.
TEST_F(Completion, TabEndsAHistorySearchAndFindDismissesTheList) {
    EnterAwaitingPrompt("List.length [];;");
    PressCtrlKey('R');
    TypeText("List.le");
    EXPECT_EQ("List.length [];;", InputText());
    PressConsoleTab();
    EXPECT_EQ("Ready", StatusText()) << "the search ended";
    EXPECT_EQ("List.length [];;  ", InputText()) << "nothing to complete after it: two blanks";

    RetypeInput("List.ma");
    PressConsoleTab();
    ASSERT_NE(nullptr, CompletionList());
    ASSERT_TRUE(FindInConsole("List.length", 0, false));
    EXPECT_EQ(nullptr, CompletionList());
    EXPECT_EQ("List.map", InputText()) << "nothing taken but the shared part";
}

TEST_F(Completion, TabAtALinesStartIndents) {
    TypeText("let f x =");
    SendMessageA(Console(), WM_CHAR, '\n', 1); // Ctrl+Enter: a line of the phrase
    PressConsoleTab();
    EXPECT_EQ("let f x =\r\n  ", InputText());
}

TEST_F(Completion, F1ShowsTheTypeOfALibraryValueAndOfTheSessionsOwn) {
    EnterAwaitingPrompt("let twice_it (x : int) ~times = x * times;;");
    const struct {
        const char* input;
        int caret; // in the input
        const char* text;
    } cases[] = {
        {"List.map f l", 6, "val map : ('a -> 'b) -> 'a list -> 'b list"},
        {"twice_it 3", 2, "val twice_it : int -> times:int -> int"},
        {"nope_nothing", 1, "No type or signature is known for nope_nothing."},
        {"1 + 2", 1, "No name stands under the caret."},
    };
    for (const auto& c : cases) {
        CodeViewSetSelection(Console(), PromptIndex() + 2,
                             static_cast<int>(ConsoleTextNow().size()));
        TypeText(c.input);
        PlaceCaret(PromptIndex() + 2 + c.caret);
        LRESULT shownAt = -1;
        // The type on the tip's first line; a library name's doc may follow (test_doc_tips).
        EXPECT_EQ(c.text, FirstLine(NameHelp(&shownAt))) << c.input;
        EXPECT_EQ(PromptIndex() + 2 + c.caret, shownAt) << c.input << ": a tip at the caret";
    }
}

// The tip goes with Esc, which does nothing else, with a character typed (which goes in) and
// with a key that moves the caret.
TEST_F(Completion, F1sTipClosesWithEscTypingOrAMoveOfTheCaret) {
    TypeText("List.length");
    LRESULT shownAt = -1;
    ASSERT_EQ("val length : 'a list -> int", FirstLine(NameHelp(&shownAt)));
    PressKey(VK_ESCAPE);
    EXPECT_EQ("", TypeTipShown(Console()));
    EXPECT_FALSE(SendMessageW(Console(), SCI_CALLTIPACTIVE, 0, 0));
    EXPECT_EQ("List.length", InputText()) << "Esc closed the tip only";

    NameHelp(&shownAt);
    TypeText(" ");
    EXPECT_EQ("", TypeTipShown(Console()));
    EXPECT_EQ("List.length ", InputText());

    PlaceCaret(PromptIndex() + 4);
    NameHelp(&shownAt);
    ASSERT_NE("", TypeTipShown(Console()));
    PressKey(VK_LEFT);
    EXPECT_EQ("", TypeTipShown(Console()));
}

// A hung assistant gives the question up in time and is ended; one killed while a question
// waits for it gives that question up; either Tab does nothing but say so, the session goes
// on, and the next Tab completes.
TEST_F(Completion, AHungOrKilledAssistantLeavesTheSessionAndComesBack) {
    EXPECT_EQ(0u, AssistantProcessId()) << "no assistant before the first question";
    TypeAndTab("List.ma");
    ASSERT_NE(nullptr, CompletionList());
    PressKey(VK_ESCAPE);
    DWORD hung = AssistantProcessId();
    ASSERT_NE(0u, hung);
    Suspend(hung);
    TypeAndTab(" String.conc");
    EXPECT_TRUE(ProcessEnded(hung)) << "the hung assistant was ended";
    EXPECT_EQ(0u, AssistantProcessId());
    EXPECT_EQ("List.map String.conc", InputText()) << "the question gave up";
    EXPECT_EQ("The assistant toplevel did not answer: no completion this time.", StatusText());

    CodeViewSetSelection(Console(), PromptIndex() + 2, static_cast<int>(ConsoleTextNow().size()));
    TypeAndTab("String.conc");
    EXPECT_EQ("String.concat", InputText()) << "a new assistant answered";

    DWORD killed = AssistantProcessId();
    ASSERT_NE(0u, killed);
    Suspend(killed);
    std::thread killer([killed] {
        Sleep(500);
        HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, killed);
        if (process) {
            TerminateProcess(process, 9);
            CloseHandle(process);
        }
    });
    TypeAndTab(" Bytes.conc");
    killer.join();
    EXPECT_EQ("String.concat Bytes.conc", InputText());
    size_t before = static_cast<size_t>(PromptIndex());
    CodeViewSetSelection(Console(), PromptIndex() + 2, static_cast<int>(ConsoleTextNow().size()));
    TypeText("1 + 1;;");
    PressEnter();
    ASSERT_TRUE(WaitForConsole("- : int = 2", 30000, before)) << ConsoleTextNow();
    ASSERT_TRUE(WaitForPrompt());
    TypeAndTab("Bytes.conc");
    EXPECT_EQ("Bytes.concat", InputText());
    EXPECT_NE(killed, AssistantProcessId());
}

TEST_F(Completion, ARestartEndsTheAssistantAndForgetsTheSession) {
    EnterAwaitingPrompt("let twice_it x = 2 * x;;");
    TypeAndTab("twice_");
    EXPECT_EQ("twice_it", InputText());
    DWORD old = AssistantProcessId();
    ASSERT_NE(0u, old);
    CodeViewSetSelection(Console(), PromptIndex() + 2, static_cast<int>(ConsoleTextNow().size()));
    CodeViewReplaceSelection(Console(), "", false);
    size_t before = ConsoleTextNow().size();
    Command(IDM_RESTART);
    ASSERT_TRUE(WaitForConsole("restarted", 30000, before)) << ConsoleTextNow();
    ASSERT_TRUE(WaitForPrompt(before)) << ConsoleTextNow();
    EXPECT_TRUE(ProcessEnded(old));
    TypeAndTab("twice_");
    EXPECT_EQ("twice_  ", InputText()) << "the new toplevel has no twice_it";
}

// The real toplevel behind the relay, which logs the bytes each toplevel process receives:
// the user's toplevel gets the user's phrases and nothing else, the assistant the questions.
TEST(CompletionInput, TheUsersToplevelReceivesOnlyWhatTheUserSent) {
    std::string logs = TempDir();
    std::string ocaml = OcamlExe();
    std::string root = ocaml.substr(0, ocaml.rfind('\\'));
    root = root.substr(0, root.rfind('\\'));
    std::string lib = FileExists((root + "\\lib\\ocaml\\stdlib.cma").c_str())
                          ? root + "\\lib\\ocaml"
                          : root + "\\lib";
    // The relay's folder holds no library: the toplevels take OCAMLLIB from here.
    SetEnvironmentVariableA("OCAMLLIB", lib.c_str());
    SetEnvironmentVariableA("KESTRUNE_RELAY_TARGET", ocaml.c_str());
    SetEnvironmentVariableA("KESTRUNE_RELAY_LOG_DIR", logs.c_str());
    std::string relay = StandinExe();
    relay = relay.substr(0, relay.rfind('\\') + 1) + "relay.exe";
    ASSERT_TRUE(StartProgram(relay));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();

    const char* const phrases[] = {"let twice_it x = 2 * x;;", "open List;;"};
    for (const char* phrase : phrases) {
        size_t before = ConsoleTextNow().size();
        TypeText(phrase);
        PressEnter();
        ASSERT_TRUE(WaitForPrompt(before + 4)) << ConsoleTextNow();
    }
    TypeText("twice_");
    PressConsoleTab();
    TypeText(" (List.ma");
    PressConsoleTab();
    ASSERT_NE(nullptr, CompletionList());
    PressKey(VK_ESCAPE);
    PlaceCaret(PromptIndex() + 2 + 16); // in "map", which Tab made of "ma"
    LRESULT shownAt = -1;
    EXPECT_EQ(0u, NameHelp(&shownAt).find("val map")) << "List.map's type";
    CodeViewSetSelection(Console(), PromptIndex() + 2, static_cast<int>(ConsoleTextNow().size()));
    TypeText("twice_it 2;;");
    size_t before = ConsoleTextNow().size();
    PressEnter();
    ASSERT_TRUE(WaitForConsole("- : int = 4", 30000, before)) << ConsoleTextNow();

    std::string own;
    std::string assistant;
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA((logs + "\\relay-*.log").c_str(), &found);
    int count = 0;
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found)) {
        std::string log = ReadTextFile(logs + "\\" + found.cFileName);
        (log.find("let twice_it") == 0 ? own : assistant) = log;
        ++count;
    }
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    DWORD assistantId = AssistantProcessId();
    StopProgram();
    EXPECT_TRUE(ProcessEnded(assistantId)) << "the assistant ends with the program";
    EXPECT_EQ(2, count) << "the user's toplevel and one assistant";
    EXPECT_EQ("let twice_it x = 2 * x;;\nopen List;;\ntwice_it 2;;\n", own);
    EXPECT_NE(std::string::npos, assistant.find("#show_module List;;\n")) << assistant;
    EXPECT_NE(std::string::npos, assistant.find("open List;;\n")) << assistant;
    EXPECT_EQ(std::string::npos, assistant.find("let twice_it")) << assistant;
}

// A toplevel whose second start fails (the stand-in crashes when its mark exists): the
// assistant cannot start, completion goes off with a line in the status bar, Tab indents, and
// the session goes on.
TEST(CompletionOff, AnAssistantThatCannotStartTurnsCompletionOff) {
    std::string dir = TempDir();
    UseStandinScript("crash-if-run " + dir + "\\started\nout Standin version 1\\r\\n\\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    TypeText("pri");
    PressConsoleTab();
    EXPECT_EQ("Completion is off: the assistant toplevel could not be started.", StatusText());
    EXPECT_EQ("pri  ", InputText());
    TypeText("nt");
    PressConsoleTab();
    EXPECT_EQ("pri  nt  ", InputText());
    StopProgram();
}

} // namespace
