// The toplevels an opam user has: kestrune.exe started with no registry value and nothing on
// the PATH finds the opam root's current switch in %LOCALAPPDATA% (an opam-like root built
// here, its switches copies of the two Windows toplevels), OPAM_SWITCH_PREFIX wins over it,
// a broken switch is skipped with its line, the chooser lists the switches with their
// versions and restarts into the one chosen, and a switch with a real findlib loads topfind
// and a library through it.
#include "tests/win/checked_steps.h"
#include "tests/win/harness.h"

#include "res/version.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr DWORD Patience = 30000;

// The other pass's toplevel (scripts/test.sh names it), and the switch with findlib.
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? WindowsPath(value) : "";
}
std::string OtherOcamlExe() {
    return Setting("KESTRUNE_OCAML_OTHER");
}
std::string OtherOcamlVersion() {
    const char* version = std::getenv("KESTRUNE_OCAML_OTHER_VERSION");
    return version ? version : "";
}

void MakeFolders(const std::string& path) {
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryA(path.c_str(), nullptr);
}

// A switch at `prefix` in opam's layout: bin\ocaml.exe (a copy of `exe`, unless `withExe` is
// false), the standard library in lib\ocaml, and .opam-switch\switch-state naming `version`.
bool MakeSwitch(const std::string& prefix, const std::string& exe, const std::string& version,
                bool withExe = true) {
    std::string sourceRoot = exe.substr(0, exe.rfind("\\bin\\"));
    std::string library = FileExists((sourceRoot + "\\lib\\stdlib.cma").c_str())
                              ? sourceRoot + "\\lib"
                              : sourceRoot + "\\lib\\ocaml";
    MakeFolders(prefix + "\\bin");
    MakeFolders(prefix + "\\lib\\ocaml");
    MakeFolders(prefix + "\\.opam-switch");
    if (withExe && !CopyFileA(exe.c_str(), (prefix + "\\bin\\ocaml.exe").c_str(), FALSE))
        return false;
    return CopyFolderFiles(library, prefix + "\\lib\\ocaml") &&
           WriteTextFile(prefix + "\\.opam-switch\\switch-state",
                         "opam-version: \"2.0\"\ninstalled: [\"ocaml-config.3\" \"ocaml." +
                             version + "\" \"ocaml-base-compiler." + version + "\"]\n");
}

// Sets (or, for null, removes) a variable of this process for as long as it lives: the
// program started meanwhile inherits it.
struct ScopedVariable {
    std::string name;
    std::string old;
    bool had;
    ScopedVariable(const char* variable, const char* value) : name(variable) {
        char buffer[32767];
        DWORD length = GetEnvironmentVariableA(variable, buffer, sizeof buffer);
        had = length > 0 && length < sizeof buffer;
        if (had)
            old = buffer;
        SetEnvironmentVariableA(variable, value);
    }
    ~ScopedVariable() {
        SetEnvironmentVariableA(name.c_str(), had ? old.c_str() : nullptr);
    }
};

class OpamSwitches : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(OcamlExe().empty()) << "KESTRUNE_OCAML names no interpreter";
        ClearInterpreterPaths();
        local = TempDir() + "\\Local";
        root = local + "\\opam";
        MakeFolders(root);
    }
    void TearDown() override {
        ClearInterpreterPaths();
    }

    // The runnable switch (this pass's toplevel) as `name`, the root's config naming `current`.
    void MakeRoot(const std::string& name, const std::string& current) {
        ASSERT_TRUE(MakeSwitch(root + "\\" + name, OcamlExe(), OcamlVersion()));
        ASSERT_TRUE(WriteTextFile(root + "\\config", "opam-version: \"2.0\"\n# the current one\n"
                                                     "switch: \"" +
                                                         current + "\"\n"));
    }

    // Starts kestrune.exe with the test's LOCALAPPDATA, no OPAMROOT and `switchPrefix` as
    // OPAM_SWITCH_PREFIX (none when empty).
    void Start(const std::string& switchPrefix = "") {
        ScopedVariable localAppData("LOCALAPPDATA", local.c_str());
        ScopedVariable opamRoot("OPAMROOT", nullptr);
        ScopedVariable prefix("OPAM_SWITCH_PREFIX",
                              switchPrefix.empty() ? nullptr : switchPrefix.c_str());
        ASSERT_TRUE(StartChild(&program, KestruneExe()));
    }

    HWND WaitForBanner(const std::string& version) {
        HWND edit = nullptr;
        WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience);
        EXPECT_NE(nullptr, edit) << "no console window";
        if (edit) {
            EXPECT_TRUE(WaitForConsoleText(edit, "OCaml version " + version, Patience))
                << ConsoleText(edit);
            EXPECT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
        }
        return edit;
    }

    // Types `phrase` and Enter into the console, and waits for `answer` after it.
    void Ask(HWND edit, const std::string& phrase, const std::string& answer) {
        size_t from = ConsoleText(edit).size();
        for (unsigned char c : phrase)
            SendMessageA(edit, WM_CHAR, c, 1);
        SendMessageA(edit, WM_CHAR, '\r', 1);
        EXPECT_TRUE(WaitForConsoleText(edit, answer, Patience, from))
            << phrase << " did not answer " << answer << ":\n"
            << ConsoleText(edit).substr(from);
        WaitForConsolePrompt(edit, Patience);
    }

    std::string local;
    std::string root;
    Child program;
};

TEST_F(OpamSwitches, TheRootsCurrentSwitchStartsInItsEnvironmentWithoutADialog) {
    MakeRoot("main", "main");
    if (!OtherOcamlExe().empty()) {
        ASSERT_TRUE(MakeSwitch(root + "\\other", OtherOcamlExe(), OtherOcamlVersion()));
    }
    std::string prefix = root + "\\main";
    MakeFolders(prefix + "\\lib\\stublibs");
    Start();
    HWND edit = WaitForBanner(OcamlVersion());
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(nullptr, FindWindowA("#32770", "Open Ocaml interpreter|ocaml.exe"));
    Ask(edit, "Sys.ocaml_version;;", "- : string = \"" + OcamlVersion() + "\"");
    Ask(edit, "Sys.getenv \"OPAM_SWITCH_PREFIX\";;", "Local\\\\opam\\\\main\"");
    Ask(edit, "Sys.getenv \"CAML_LD_LIBRARY_PATH\";;", "lib\\\\stublibs\"");
    Ask(edit, "String.sub (Sys.getenv \"PATH\") 0 (String.index (Sys.getenv \"PATH\") ';');;",
        "main\\\\bin\"");
    // The switch was used, not stored: the next start follows the root again.
    std::string stored;
    EXPECT_FALSE(GetInterpreterPath(HKEY_CURRENT_USER, &stored)) << stored;
    // The title shows the running toplevel's version.
    HWND frame = WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience);
    // (The maximized transcript adds its own name after it.)
    std::string title = KESTRUNE_TITLE " - OCaml " + OcamlVersion();
    EXPECT_TRUE(WaitFor([&] { return WindowText(frame).rfind(title, 0) == 0; }, Patience))
        << WindowText(frame);
    CloseWithYes(&program);
}

TEST_F(OpamSwitches, OpamSwitchPrefixWinsOverTheRootsSwitch) {
    MakeRoot("main", "main");
    std::string shell = TempDir() + "\\project\\_opam";
    ASSERT_TRUE(MakeSwitch(shell, OcamlExe(), OcamlVersion()));
    Start(shell);
    HWND edit = WaitForBanner(OcamlVersion());
    ASSERT_NE(nullptr, edit);
    Ask(edit, "Sys.getenv \"OPAM_SWITCH_PREFIX\";;", "project\\\\_opam\"");
    CloseWithYes(&program);
}

TEST_F(OpamSwitches, ABrokenSwitchIsSkippedWithItsLine) {
    MakeRoot("main", "main");
    std::string broken = TempDir() + "\\half";
    ASSERT_TRUE(MakeSwitch(broken, OcamlExe(), OcamlVersion(), false));
    Start(broken);
    HWND edit = WaitForBanner(OcamlVersion());
    ASSERT_NE(nullptr, edit);
    EXPECT_NE(std::string::npos,
              ConsoleText(edit).find("The opam switch " + broken +
                                     " (OPAM_SWITCH_PREFIX) has no bin\\ocaml.exe: skipped.\r\n"))
        << ConsoleText(edit);
    Ask(edit, "Sys.getenv \"OPAM_SWITCH_PREFIX\";;", "main\"");
    CloseWithYes(&program);
}

TEST_F(OpamSwitches, AConfigNamingAMissingSwitchIsToldAndTheDialogAsks) {
    struct Case {
        const char* config;
        std::string line;
    } cases[] = {
        {"switch: \"gone\"",
         "The opam root's config file names the switch \"gone\", which is not in " + root +
             ": skipped."},
        {"switch: \"..\\\\..\"", "The opam root's config file names the switch \"..\\..\", which "
                                 "is not a switch's name: skipped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        ASSERT_TRUE(WriteTextFile(root + "\\config", c.config));
        Child started;
        {
            ScopedVariable localAppData("LOCALAPPDATA", local.c_str());
            ScopedVariable opamRoot("OPAMROOT", nullptr);
            ScopedVariable prefix("OPAM_SWITCH_PREFIX", nullptr);
            ASSERT_TRUE(StartChild(&started, KestruneExe()));
        }
        HWND dialog =
            WaitForWindow(started.Id(), "#32770", "Open Ocaml interpreter|ocaml.exe", Patience);
        ASSERT_NE(nullptr, dialog);
        HWND edit = FindConsoleEdit(started.Id());
        ASSERT_NE(nullptr, edit);
        EXPECT_EQ(c.line + "\r\n", ConsoleText(edit));
        PressButton(dialog, IDCANCEL);
        HWND box = WaitForWindow(started.Id(), "#32770", "Error", Patience);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ("Impossible to find ocaml.exe. I quit", MessageBoxText(box));
        PressButton(box, IDOK);
        EXPECT_EQ(0u, WaitForExit(&started, Patience));
    }
}

// The chooser's entries, read from its list.
std::vector<std::string> ListEntries(HWND list) {
    std::vector<std::string> entries;
    int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // The list is a wide window: its text crosses the processes wide.
        wchar_t text[2048] = {};
        char utf8[8192] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 2048)
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
        entries.push_back(utf8);
    }
    return entries;
}

TEST_F(OpamSwitches, TheChooserListsTheSwitchesAndRestartsIntoTheOneChosen) {
    if (OtherOcamlExe().empty())
        GTEST_SKIP() << "KESTRUNE_OCAML_OTHER names no second toplevel";
    MakeRoot("main", "main");
    ASSERT_TRUE(MakeSwitch(root + "\\other", OtherOcamlExe(), OtherOcamlVersion()));
    Start();
    HWND edit = WaitForBanner(OcamlVersion());
    ASSERT_NE(nullptr, edit);
    Ask(edit, "let kept = 42;;", "val kept : int = 42");
    HWND frame = WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience);
    PostMessageA(frame, WM_COMMAND, 285, 0); // IDM_CHOOSE_TOPLEVEL
    HWND dialog = WaitForWindow(program.Id(), "#32770", "Choose toplevel", Patience);
    ASSERT_NE(nullptr, dialog);
    HWND list = GetDlgItem(dialog, 321); // IDC_TOPLEVEL_LIST
    std::vector<std::string> entries = ListEntries(list);
    ASSERT_EQ(3u, entries.size());
    // Versions come from the switches' files: the 64-bit one is listed in a 32-bit prefix too.
    EXPECT_EQ("opam switch \"main\": OCaml " + OcamlVersion() + " (" + root + "\\main)",
              entries[0]);
    EXPECT_EQ("opam switch \"other\": OCaml " + OtherOcamlVersion() + " (" + root + "\\other)",
              entries[1]);
    EXPECT_EQ("Browse...", entries[2]);
    EXPECT_EQ(0, SendMessageA(list, LB_GETCURSEL, 0, 0)) << "the running one is selected";
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    PressButton(dialog, IDOK);

    std::string other = root + "\\other\\bin\\ocaml.exe";
    EXPECT_TRUE(WaitFor(
        [&] {
            std::string stored;
            return GetInterpreterPath(HKEY_CURRENT_USER, &stored) && stored == other;
        },
        Patience));
    // A 64-bit toplevel cannot start in a 32-bit prefix: that is said, and the program stays.
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    if (OtherOcamlVersion()[0] == '5' && !wow64) {
        HWND box = WaitForWindow(program.Id(), "#32770", "Error", Patience);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ("Impossible to start ocaml.exe in:\n" + other, MessageBoxText(box));
        PressButton(box, IDOK);
        EXPECT_EQ(STILL_ACTIVE, WaitForExit(&program, 500));
        CloseWithYes(&program);
        return;
    }
    EXPECT_TRUE(WaitForConsoleText(edit, "--- toplevel restarted ---", Patience))
        << ConsoleText(edit);
    size_t restart = ConsoleText(edit).find("--- toplevel restarted ---");
    EXPECT_TRUE(WaitForConsoleText(edit, "OCaml version " + OtherOcamlVersion(), Patience, restart))
        << ConsoleText(edit);
    WaitForConsolePrompt(edit, Patience);
    // The console is kept: the old session stands above the new banner.
    EXPECT_LT(ConsoleText(edit).find("val kept : int = 42"), restart);
    Ask(edit, "Sys.ocaml_version;;", "- : string = \"" + OtherOcamlVersion() + "\"");
    Ask(edit, "Sys.getenv \"OPAM_SWITCH_PREFIX\";;", "other\"");
    CloseWithYes(&program);
}

TEST_F(OpamSwitches, TopfindOfTheSwitchsFindlibLoadsALibrary) {
    std::string findlib = Setting("KESTRUNE_FINDLIB_SWITCH");
    if (findlib.empty())
        GTEST_SKIP() << "KESTRUNE_FINDLIB_SWITCH names no switch with findlib";
    // Its toplevel is the 32-bit 4.13.1, which runs in either prefix. Nothing but the switch
    // tells the toplevel where topfind is.
    Start(findlib);
    HWND edit = WaitForBanner("4.13.1");
    ASSERT_NE(nullptr, edit);
    Ask(edit, "#use \"topfind\";;", "Findlib has been successfully loaded.");
    Ask(edit, "#require \"dynlink\";;", "dynlink.cma: loaded");
    Ask(edit, "Dynlink.is_native;;", "- : bool = false");
    EXPECT_EQ(std::string::npos, ConsoleText(edit).find("Cannot find file")) << ConsoleText(edit);
    // The assistant starts as the user's toplevel does, in the switch: it loads topfind, is
    // given the library's folder, and Tab completes a name only the library has.
    for (unsigned char c : std::string("Dynlink.is_nat"))
        SendMessageA(edit, WM_CHAR, c, 1);
    SendMessageA(edit, WM_KEYDOWN, VK_TAB, 1);
    SendMessageA(edit, WM_CHAR, '\t', 1);
    SendMessageA(edit, WM_KEYUP, VK_TAB, 0xC0000001);
    std::string text;
    EXPECT_TRUE(WaitFor(
        [&] {
            text = ConsoleText(edit);
            return text.size() >= 17 &&
                   text.compare(text.size() - 17, 17, "Dynlink.is_native") == 0;
        },
        Patience))
        << text.substr(text.size() > 200 ? text.size() - 200 : 0);
    CloseWithYes(&program);
}

} // namespace
