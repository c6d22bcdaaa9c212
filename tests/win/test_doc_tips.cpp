// A name's doc comment under its type, against the real toplevel and the interfaces its
// install carries: F1 on a library function shows words of its comment, F1 again the rest; a
// name without a comment, and the session's own, show the type alone; an opened module's name
// and a `#require`d package's function show theirs; the first sentence the completion list can
// show. And from outside, kestrune.exe's tip grows under the type by the lines of the doc.
#include "tests/win/checked_steps.h"
#include "tests/win/harness.h"
#include "tests/win/program.h"
#include "tests/win/real_toplevel.h"
#include "tests/win/typing.h"

#include "ground/code_view.h"
#include "input/completion_ui.h"
#include "input/type_tip.h"
#include "assistant/doc_index.h"
#include "assistant/repeated_directives.h"

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr DWORD Patience = 30000;

// The switch with findlib that scripts/test.sh names.
std::string FindlibSwitch() {
    const char* value = std::getenv("KESTRUNE_FINDLIB_SWITCH");
    return value ? WindowsPath(value) : "";
}

// The tip's lines, which are wrapped to its width, as one.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

// F1 at the caret, then the tip once it holds `words` (the doc may come a moment after the
// type, when its interface is read for the first time).
std::string HelpHolding(const std::string& words) {
    PressKey(VK_F1);
    std::string tip;
    WaitFor(
        [&] {
            tip = NameQuestionWaits() ? "" : TypeTipShown(Console());
            return tip.find(words) != std::string::npos;
        },
        Patience);
    return tip;
}

// Waits until the doc of `name` is read (found or known to be none).
DocLookup SettledDoc(const std::string& name) {
    std::string doc;
    DocLookup lookup = DocLookup::Pending;
    WaitFor([&] { return (lookup = NameDoc(name, &doc)) != DocLookup::Pending; }, Patience);
    return lookup;
}

class DocTips : public RealToplevelTest {};

TEST_F(DocTips, F1ShowsTheFirstParagraphUnderTheTypeAndF1AgainTheWholeComment) {
    TypeText("List.map");
    std::string tip = HelpHolding("applies function");
    EXPECT_EQ(0u, tip.find("val map : ('a -> 'b) -> 'a list -> 'b list\n")) << tip;
    // The markup read: [f a1; ...; f an] as its code.
    EXPECT_NE(std::string::npos, OneLine(tip).find("builds the list [f a1; ...; f an]")) << tip;

    // The index is warm now: F1 shows the doc at once. What it costs is printed, not held to.
    PressKey(VK_ESCAPE);
    DWORD start = GetTickCount();
    tip = HelpHolding("applies function");
    std::printf("F1 to a tip with its doc, interface indexed: %lu ms\n",
                static_cast<unsigned long>(GetTickCount() - start));

    // A comment of two paragraphs: the first, a line saying there is more, then all of it.
    PressKey(VK_ESCAPE);
    RetypeInput("List.sort");
    tip = HelpHolding("Sort a list in increasing order");
    EXPECT_EQ(std::string::npos, tip.find("Merge Sort")) << tip;
    EXPECT_NE(std::string::npos, tip.find("(F1: more)")) << tip;
    PressKey(VK_F1);
    tip = TypeTipShown(Console());
    EXPECT_EQ(0u, tip.find("val sort :")) << tip;
    EXPECT_NE(std::string::npos, tip.find("Sort a list in increasing order")) << tip;
    EXPECT_NE(std::string::npos, OneLine(tip).find("The current implementation uses Merge Sort."))
        << tip;
    EXPECT_EQ(std::string::npos, tip.find("(F1: more)")) << tip;
    // Esc closes it and leaves the input as it was.
    PressKey(VK_ESCAPE);
    EXPECT_EQ("", TypeTipShown(Console()));
    std::string text = ConsoleTextNow();
    EXPECT_EQ("# List.sort", text.substr(text.size() - 11)) << text;
}

TEST_F(DocTips, TheRestingMouseShowsTheDocToo) {
    TypeText("List.sort");
    int over = PromptIndex() + 2 + 6; // in "sort"
    std::string tip;
    EXPECT_TRUE(WaitFor(
        [&] {
            OnConsoleDwell(Console(), over, true);
            tip = TypeTipShown(Console());
            return tip.find("Sort a list") != std::string::npos;
        },
        Patience))
        << tip;
    EXPECT_EQ(0u, tip.find("val sort : ('a -> 'a -> int) -> 'a list -> 'a list\n")) << tip;
    // F1 over the mouse's tip asks about the caret's name: the tip does not offer more.
    EXPECT_EQ(std::string::npos, tip.find("(F1: more)")) << tip;
    OnConsoleDwell(Console(), over, false);
    EXPECT_EQ("", TypeTipShown(Console()));
}

TEST_F(DocTips, ANameWithoutACommentAndTheSessionsOwnShowTheirTypeAlone) {
    // Lexing.sub_lexeme has no comment of its own: the one above it stands apart.
    TypeText("Lexing.sub_lexeme");
    ASSERT_EQ(DocLookup::None, SettledDoc("Lexing.sub_lexeme"));
    std::string tip = HelpHolding("val sub_lexeme");
    EXPECT_EQ("val sub_lexeme : Lexing.lexbuf -> int -> int -> string", tip);
    PressKey(VK_ESCAPE);

    // The session's own `succ` shadows the standard library's, whose doc is read, and has none.
    RetypeInput("");
    EnterAwaitingPrompt("let succ s = String.length s + 1;;");
    TypeText("succ");
    ASSERT_EQ(DocLookup::Found, SettledDoc("succ"));
    EXPECT_EQ("val succ : string -> int", HelpHolding("val succ"));
}

TEST_F(DocTips, AnInterfaceInADirectoryFolderIsReadAgainWhenItChanges) {
    std::string folder = TempDir() + "\\caf\xc3\xa9 lib";
    ASSERT_TRUE(MakeFolder(folder));
    ASSERT_TRUE(WriteTextFile(folder + "\\mine.mli", "val x : int\n(** The first. *)\n"));
    EnterAwaitingPrompt("#directory " + QuoteOcamlString(folder) + ";;");
    std::string doc;
    EXPECT_TRUE(WaitFor([&] { return NameDoc("Mine.x", &doc) == DocLookup::Found; }, Patience));
    EXPECT_EQ(" The first. ", doc);
    // Changed: a lookup a while after the last reads it again, and answers from the old
    // index meanwhile.
    ASSERT_TRUE(WriteTextFile(folder + "\\mine.mli", "val x : int\n(** The second one. *)\n"));
    EXPECT_TRUE(WaitFor(
        [&] { return NameDoc("Mine.x", &doc) == DocLookup::Found && doc == " The second one. "; },
        Patience))
        << doc;
}

TEST_F(DocTips, AnOpenedModulesNameShowsItsDocAndTheFirstSentenceIsGiven) {
    EnterAwaitingPrompt("open List;;");
    TypeText("exists");
    std::string tip = HelpHolding("checks if at least one element");
    EXPECT_EQ(0u, tip.find("val exists : ('a -> bool) -> 'a list -> bool\n")) << tip;

    // What the completion list can show for its highlighted name: nothing until the interface is
    // read, then the first sentence, on one line.
    std::string sentence;
    WaitFor([&] { return !(sentence = NameDocFirstSentence("List.length")).empty(); }, Patience);
    EXPECT_EQ("Return the length (number of elements) of the given list.", sentence);
    EXPECT_EQ("", NameDocFirstSentence("Lexing.sub_lexeme"));
    EXPECT_EQ("", NameDocFirstSentence("No_such_module.x"));
}

TEST_F(DocTips, TheListsTipGivesTheHighlightedNamesFirstSentence) {
    TypeText("List.ma");
    PressConsoleTab();
    std::string tip;
    // The tip beside the list gets the doc line once the interface is read.
    EXPECT_TRUE(WaitFor(
        [&] {
            tip = CompletionTipShown();
            return tip.find("applies function") != std::string::npos;
        },
        Patience))
        << tip;
    EXPECT_EQ(0u, tip.find("val map : ('a -> 'b) -> 'a list -> 'b list\n")) << tip;
    EXPECT_NE(std::string::npos, OneLine(tip).find("with the results returned by f.")) << tip;
    EXPECT_EQ(std::string::npos, tip.find("Not tail-recursive")) << "the first sentence only";
    PressKey(VK_ESCAPE);

    // The session's own names have no doc line.
    RetypeInput("");
    EnterAwaitingPrompt("let mine_a = 1;;");
    EnterAwaitingPrompt("let mine_b = 2;;");
    TypeText("mine_");
    PressConsoleTab();
    EXPECT_TRUE(WaitFor([] { return !CompletionTipShown().empty(); }, Patience));
    EXPECT_EQ("val mine_a : int", CompletionTipShown());
}

// A switch's toplevel with findlib: a function of a package the session `#require`s shows the
// doc of the package's interface.
class DocTipsWithFindlib : public testing::Test {
  protected:
    void TearDown() override {
        StopProgram();
    }
};

TEST_F(DocTipsWithFindlib, ARequiredPackagesFunctionShowsItsDoc) {
    std::string findlib = FindlibSwitch();
    if (findlib.empty())
        GTEST_SKIP() << "KESTRUNE_FINDLIB_SWITCH names no switch with findlib";
    ASSERT_TRUE(StartProgram(findlib + "\\bin\\ocaml.exe"));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    for (const char* phrase : {"#use \"topfind\";;", "#require \"findlib\";;"}) {
        size_t before = ConsoleTextNow().size();
        TypeText(phrase);
        PressEnter();
        ASSERT_TRUE(WaitForPrompt(before + 4)) << ConsoleTextNow();
    }
    TypeText("Findlib.package_directory");
    std::string tip = HelpHolding("Get the absolute path of the directory");
    EXPECT_EQ(0u, tip.find("val package_directory : string -> string\n")) << tip;
    // The library's style of a star on each line is read as a reader sees it.
    EXPECT_EQ(std::string::npos, tip.find(" * ")) << tip;
}

// From outside: kestrune.exe with the real toplevel, typed into and F1 pressed by messages from
// this process; its tip, read as a window, is a line for a name without a comment and several
// for one with.
void PressEscape(HWND edit) {
    SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 1);
    SendMessageW(edit, WM_CHAR, 27, 1);
    SendMessageW(edit, WM_KEYUP, VK_ESCAPE, 0xC0000001);
}

// The height of F1's tip for `name`, typed into an empty input, once it has stayed the same a
// while: the tip shows when the assistant's answer has come and grows when the interface is
// read.
int TipHeightAfterF1(HWND edit, DWORD pid, const std::string& name) {
    for (unsigned char c : name)
        SendMessageA(edit, WM_CHAR, c, 1);
    SendMessageW(edit, WM_KEYDOWN, VK_F1, 1);
    SendMessageW(edit, WM_KEYUP, VK_F1, 0xC0000001);
    int height = 0;
    int same = 0;
    WaitFor(
        [&] {
            Sleep(300);
            HWND tip = FindCallTip(pid);
            RECT box = {};
            int now = tip && GetWindowRect(tip, &box) ? box.bottom - box.top : 0;
            same = now > 0 && now == height ? same + 1 : 0;
            height = now;
            return same >= 4;
        },
        Patience);
    PressEscape(edit); // the tip
    PressEscape(edit); // the input
    return height;
}

TEST(DocTipsFromOutside, TheTipUnderADocumentedNameHoldsItsLines) {
    ASSERT_FALSE(OcamlExe().empty()) << "KESTRUNE_OCAML names no interpreter";
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    Child program;
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    HWND edit = nullptr;
    WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience);
    ASSERT_NE(nullptr, edit);
    ASSERT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);

    int bare = TipHeightAfterF1(edit, program.Id(), "Lexing.sub_lexeme");
    int documented = TipHeightAfterF1(edit, program.Id(), "List.sort");
    ASSERT_GT(bare, 0) << "no tip for Lexing.sub_lexeme";
    // The type and at least four lines of the first paragraph.
    EXPECT_GE(documented, 4 * bare) << bare << " " << documented;
    ClearInterpreterPaths();
}

} // namespace
