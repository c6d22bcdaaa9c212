// The assistant runs none of the user's code: a library whose initialisation adds a line to a
// file (tests/fixtures/tracelib, built by Debian's OCaml 4.13.1) leaves that line once after
// the user's `#load`, or `#require` through topfind, and Tab still completes its names, which
// the assistant reads from the library's compiled interface. kestrune.exe driven from outside,
// on a 4.13.1 toplevel: this pass's, or the other one the pass names.
#include "tests/win/checked_steps.h"
#include "tests/win/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr DWORD Patience = 30000;

// A Windows 4.13.1 toplevel, whose bytecode the library's is; "" when the pass has none.
std::string Toplevel4131() {
    if (OcamlVersion() == "4.13.1")
        return OcamlExe();
    const char* other = std::getenv("KESTRUNE_OCAML_OTHER");
    const char* version = std::getenv("KESTRUNE_OCAML_OTHER_VERSION");
    return other && version && std::string(version) == "4.13.1" ? WindowsPath(other) : "";
}

std::string Forward(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

class LibraryTrace : public testing::Test {
  protected:
    void SetUp() override {
        if (std::string(KESTRUNE_TRACELIB_DIR).empty())
            GTEST_SKIP() << "no ocamlc built the traced library";
        ClearInterpreterPaths();
        dir = TempDir();
        // A package folder as findlib lays them out: <dir>\tracelib holds META and the library.
        library = dir + "\\tracelib";
        ASSERT_TRUE(CopyFolderFiles(WindowsPath(KESTRUNE_TRACELIB_DIR), library));
        trace = dir + "\\trace.txt";
    }
    void TearDown() override {
        ClearInterpreterPaths();
    }

    void Start(const std::vector<std::string>& environment) {
        std::vector<std::string> all = environment;
        all.push_back("KESTRUNE_TRACE=" + trace);
        ASSERT_TRUE(StartChild(&program, KestruneExe(), "", all));
        ASSERT_TRUE(
            WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience));
        ASSERT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
    }

    // Types `phrase` and Enter, and waits for `answer` after it and the prompt.
    void Ask(const std::string& phrase, const std::string& answer) {
        size_t from = ConsoleText(edit).size();
        PostCharacters(edit, phrase + "\r");
        ASSERT_TRUE(WaitForConsoleText(edit, answer, Patience, from)) << ConsoleText(edit);
        ASSERT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
    }

    // Tab as a keyboard posts it: the program's message loop makes its character.
    void PostTab() {
        PostMessageW(edit, WM_KEYDOWN, VK_TAB, 1);
        PostMessageW(edit, WM_KEYUP, VK_TAB, 0xC0000001);
    }

    // Types `text` and Tab, and waits until the input reads `expected`.
    void Complete(const std::string& text, const std::string& expected) {
        PostCharacters(edit, text);
        PostTab();
        std::string now;
        EXPECT_TRUE(WaitFor(
            [&] {
                now = ConsoleText(edit);
                return now.size() >= expected.size() + 2 &&
                       now.compare(now.size() - expected.size() - 2, std::string::npos,
                                   "# " + expected) == 0;
            },
            Patience))
            << now.substr(now.size() > 300 ? now.size() - 300 : 0);
    }

    // Tab on the library's names: a unique one goes in, two share "traced_", which goes in
    // before the list shows them. Then the trace holds the one run of the user's session.
    void CompleteTheNamesAndCountTheRuns() {
        Complete("Tracelib.traced_v", "Tracelib.traced_value");
        PostCharacters(edit, " + Tracelib.tr");
        PostTab();
        EXPECT_TRUE(WaitFor(
            [] {
                HWND popup = FindWindowW(L"ListBoxX", nullptr);
                return popup && IsWindowVisible(popup);
            },
            Patience));
        std::string text = ConsoleText(edit);
        EXPECT_EQ("Tracelib.traced_value + Tracelib.traced_", text.substr(text.rfind("# ") + 2));
        PostCharacters(edit, "twice 1;;\r");
        EXPECT_TRUE(WaitForConsoleText(edit, "- : int = 44", Patience)) << ConsoleText(edit);
        // A text file's line end on Windows.
        EXPECT_EQ("initialised\r\n", ReadTextFile(trace)) << "the library ran once, the user's";
        CloseWithYes(&program);
    }

    std::string dir;
    std::string library;
    std::string trace;
    Child program;
    HWND edit = nullptr;
};

TEST_F(LibraryTrace, ALoadedLibraryRunsOnceAndItsNamesComplete) {
    std::string toplevel = Toplevel4131();
    if (toplevel.empty())
        GTEST_SKIP() << "no 4.13.1 toplevel in this pass";
    SetInterpreterPath(HKEY_CURRENT_USER, toplevel);
    Start({});
    // As a session loads a library: its folder on the load path, where its interface is.
    Ask("#directory \"" + Forward(library) + "\";;", "# ");
    Ask("#load \"tracelib.cmo\";;", "# ");
    EXPECT_EQ("initialised\r\n", ReadTextFile(trace));
    CompleteTheNamesAndCountTheRuns();
}

TEST_F(LibraryTrace, ARequiredLibraryRunsOnceAndItsNamesComplete) {
    const char* findlib = std::getenv("KESTRUNE_FINDLIB_SWITCH");
    if (!findlib || !*findlib)
        GTEST_SKIP() << "KESTRUNE_FINDLIB_SWITCH names no switch with findlib";
    // The switch's toplevel, through OPAM_SWITCH_PREFIX; findlib finds the package on OCAMLPATH.
    Start({"OPAM_SWITCH_PREFIX=" + WindowsPath(findlib), "OCAMLPATH=" + dir});
    Ask("#use \"topfind\";;", "Findlib has been successfully loaded.");
    Ask("#require \"tracelib\";;", "tracelib.cmo: loaded");
    EXPECT_EQ("initialised\r\n", ReadTextFile(trace));
    CompleteTheNamesAndCountTheRuns();
}

} // namespace
