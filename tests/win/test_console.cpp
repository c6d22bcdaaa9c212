// The console's output pump, prompt recognition and trim, on the real edit control: against
// the real toplevel for the everyday road, and against the stand-in where the output must be
// shaped (prompts split between polls, NUL bytes, floods, a full control).
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "console/output_scan.h"
#include "console/transcript.h"
#include "ground/code_view.h"
#include "ground/wide_text.h"
#include "interp/interp.h"
#include "ground/messages.h"
#include "ground/app_window.h"
#include "console/transcript_window.h"

#include "tests/win/real_toplevel.h"
#include "tests/win/typing.h"

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The stand-in's script escapes for a chunk of output.
std::string Escaped(const std::string& bytes) {
    // The range loop runs to the string's length, so a NUL inside a chunk is escaped too, not
    // taken for its end. A CR LF becomes four script characters, and a backslash is doubled so
    // that it cannot start an escape of its own.
    std::string out;
    for (char c : bytes) {
        switch (c) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\0':
            out += "\\0";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// The stand-in writes each chunk only when told, so every chunk is taken by a poll of its own.
std::string ChunkScript(const std::vector<std::string>& chunks) {
    // Two script lines a chunk: a wait for its number, then its output. The script is split by
    // lines, which is why the chunk's own line breaks must be escaped first.
    std::string script;
    for (size_t i = 0; i < chunks.size(); ++i)
        script += "expect <" + std::to_string(i) + ">\nout " + Escaped(chunks[i]) + "\n";
    return script;
}

// Must match the `expect` text ChunkScript writes for the same index; the closing bracket keeps
// <1> from matching the start of <10>. Chunks are released in order from 0, as the script waits
// for them one after the other.
void ReleaseChunk(size_t i) {
    SendToInterpreter(("<" + std::to_string(i) + ">").c_str());
}

// The everyday road, against the real toplevel.
class ConsoleOcaml : public RealToplevelTest {};

const std::string Banner = OcamlBanner();

TEST_F(ConsoleOcaml, TheBannerThenTheAnswerAndItsPromptShow) {
    EXPECT_EQ(Banner, ConsoleTextNow());

    ASSERT_TRUE(SendToInterpreter("1+2;;\n"));
    ASSERT_TRUE(WaitForPrompt(Banner.size() + 1)) << ConsoleTextNow();
    EXPECT_EQ(Banner + "- : int = 3\r\n# ", ConsoleTextNow());
}

TEST_F(ConsoleOcaml, OutputLandsWhileAMessageBoxIsOpen) {
    DWORD ui = GetCurrentThreadId();
    HWND console = Console();
    std::string boxText;
    std::string seenWhileOpen;
    std::thread watcher([&] {
        HWND box = WaitForThreadWindow(ui, "#32770", 20000);
        if (!box)
            return;
        boxText = MessageBoxText(box);
        // Sent only now, so the answer can arrive through the box's modal loop alone.
        SendToInterpreter("1+2;;\n");
        WaitFor([&] { return WindowText(console).find("- : int = 3\r\n# ") != std::string::npos; },
                20000);
        seenWhileOpen = WindowText(console);
        PressButton(box, IDOK);
    });
    MessageBoxA(nullptr, "Waiting", "Ocaml", MB_OK);
    watcher.join();
    EXPECT_EQ("Waiting", boxText);
    EXPECT_EQ(Banner + "- : int = 3\r\n# ", seenWhileOpen);
}

TEST_F(ConsoleOcaml, OutputStaysAtTheEndWhileTheCaretIsInOlderText) {
    // Just after "OCaml version X.Y.Z", before its CR LF.
    const int afterVersion = static_cast<int>(Banner.find("\r\n"));
    PlaceCaret(afterVersion);
    ASSERT_TRUE(SendToInterpreter("1+2;;\n"));
    ASSERT_TRUE(WaitForConsole("- : int = 3\r\n# ")) << ConsoleTextNow();
    Pump(300); // nothing more may follow
    EXPECT_EQ(Banner + "- : int = 3\r\n# ", ConsoleTextNow());
    DWORD start = 0, end = 0;
    ConsoleSelection(&start, &end);
    EXPECT_EQ(static_cast<DWORD>(afterVersion), start) << "the caret stays in the older text";
    EXPECT_EQ(start, end);
}

// Chunks shaped by the stand-in, one poll each.
TEST(ConsoleChunks, EachPollInsertsItsChunkAtTheOutputEnd) {
    struct Step {
        const char* name;
        std::string chunk;
        std::string inserted;
        bool prompt;
    };
    const std::vector<Step> steps = {
        {"answer start drops white space, prompt recognised", "\r\n  x\r\n# ", "x\r\n# ", true},
        {"text after the prompt", "- : int = 3\r\n", "- : int = 3\r\n", false},
        {"CR LF opening a chunk kept", "\r\nz", "\r\nz", false},
        {"blanks opening a chunk kept", "  y\r", "  y\r", false},
        {"prompt cut after its CR", "\n# ", "\n# ", true},
        {"line break of a split prompt", "w\r\n", "w\r\n", false},
        {"its hash and blank in the next poll", "# ", "# ", true},
        {"NUL dropped, the rest kept", std::string("v\0u\r\n# ", 7), "vu\r\n# ", true},
        {"white space alone, after text, kept", " \t\r\n", " \t\r\n", false},
    };
    std::vector<std::string> chunks;
    for (const Step& step : steps)
        chunks.push_back(step.chunk);
    UseStandinScript(ChunkScript(chunks));
    ASSERT_TRUE(StartProgram(StandinExe()));
    std::string text;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.name);
        // A selection in older text while the chunk comes: it stays on its characters.
        bool selected = !text.empty();
        if (selected)
            SendMessageA(Console(), EM_SETSEL, 1, 2);
        ReleaseChunk(i);
        text += step.inserted;
        EXPECT_TRUE(WaitFor([&] { return ConsoleTextNow() == text; }, 10000))
            << "console: " << Escaped(ConsoleTextNow());
        EXPECT_EQ(step.prompt, PromptShown);
        EXPECT_EQ(static_cast<int>(text.size()), OutputEnd);
        DWORD start = 0, end = 0;
        ConsoleSelection(&start, &end);
        if (selected) {
            EXPECT_EQ(1u, start);
            EXPECT_EQ(2u, end);
        }
    }
    StopProgram();
}

TEST(ConsoleChunks, SplitPromptThenPhraseSentAndAnswered) {
    UseStandinScript("out OCaml\\r\\n\nsleep 400\nout # \nexpect ;;\nout - : int = 3\\r\\n\n"
                     "sleep 400\nout # \nexpect ;;\nout - : int = 4\\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitFor([] { return PromptShown; }, 10000)) << Escaped(ConsoleTextNow());
    EXPECT_EQ("OCaml\r\n# ", ConsoleTextNow());
    TypeText("1+2;;");
    PressEnter();
    EXPECT_FALSE(PromptShown);
    ASSERT_TRUE(WaitFor([] { return PromptShown; }, 10000)) << Escaped(ConsoleTextNow());
    EXPECT_EQ("OCaml\r\n# 1+2;;\r\n- : int = 3\r\n# ", ConsoleTextNow());
    TypeText("2+2;;");
    PressEnter();
    ASSERT_TRUE(WaitForConsole("- : int = 4\r\n# ", 10000)) << Escaped(ConsoleTextNow());
    EXPECT_EQ("OCaml\r\n# 1+2;;\r\n- : int = 3\r\n# 2+2;;\r\n- : int = 4\r\n# ", ConsoleTextNow());
    StopProgram();
}

TEST(ConsoleChunks, ViewStaysOnOlderTextAndFollowsAnInputCaret) {
    UseStandinScript("flood 7000\nout \\r\\n# \nexpect <0>\nflood 3500\nexpect <1>\nflood 3500\n"
                     "expect <2>\nflood 3500\n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    auto firstVisible = [] {
        return static_cast<int>(SendMessageA(Console(), EM_GETFIRSTVISIBLELINE, 0, 0));
    };
    // The user reads the top, a word selected.
    SendMessageA(Console(), EM_SETSEL, 0, 6);
    SendMessageA(Console(), EM_LINESCROLL, 0, -100000);
    ASSERT_EQ(0, firstVisible());
    size_t before = ConsoleTextNow().size();
    ReleaseChunk(0);
    ASSERT_TRUE(WaitFor([&] { return ConsoleTextNow().size() == before + 3500; }, 10000));
    EXPECT_EQ(0, firstVisible()) << "the view stays on the older text";
    DWORD start = 0, end = 0;
    ConsoleSelection(&start, &end);
    EXPECT_EQ(0u, start);
    EXPECT_EQ(6u, end);
    // The caret in the input, the view scrolled up to read: it stays until the user scrolls
    // back to the end, and from there it follows the output.
    PlaceCaret(static_cast<int>(ConsoleTextNow().size()));
    SendMessageA(Console(), EM_LINESCROLL, 0, -100000);
    ReleaseChunk(1);
    ASSERT_TRUE(WaitFor([&] { return ConsoleTextNow().size() == before + 7000; }, 10000));
    EXPECT_EQ(0, firstVisible()) << "the reader is not pulled down";
    SendMessageA(Console(), EM_LINESCROLL, 0, 100000);
    ReleaseChunk(2);
    ASSERT_TRUE(WaitFor([&] { return ConsoleTextNow().size() == before + 10500; }, 10000));
    EXPECT_GT(firstVisible(), 250);
    StopProgram();
}

TEST(ConsoleChunks, PollWithoutOutputChangesNothing) {
    UseStandinScript("out a\\r\\nb\\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    SendMessageA(Console(), EM_SETSEL, 1, 4); // "\r\nb"
    Pump(500);
    SendMessageA(TranscriptWindow, MSG_POLL_OUTPUT, 0, 0);
    EXPECT_EQ("a\r\nb\r\n# ", ConsoleTextNow());
    DWORD start = 0, end = 0;
    ConsoleSelection(&start, &end);
    EXPECT_EQ(1u, start);
    EXPECT_EQ(4u, end);
    StopProgram();
}

// Every insertion into the console, as the control reports it to the transcript window.
WNDPROC Underneath;
// Filled by RecordChunks in the order of insertion, which differs from the order in the text: the
// newest piece comes first. It outlives a test, so it is cleared before use.
std::vector<std::string> ChunksInserted;

LRESULT CALLBACK RecordChunks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* notice = reinterpret_cast<const SCNotification*>(lParam);
    if (message == WM_NOTIFY && notice->nmhdr.code == SCN_MODIFIED &&
        (notice->modificationType & SC_MOD_INSERTTEXT) && notice->length > 0)
        ChunksInserted.emplace_back(notice->text, static_cast<size_t>(notice->length));
    return CallWindowProcW(Underneath, window, message, wParam, lParam);
}

// What was gathered goes in as pieces of at most ConsolePieceBytes: the newest, with the prompt,
// at once, then the older ones in front of it, one a poll; the console ends as one text.
TEST(ConsoleFlood, AGatheredOutputShowsItsNewestPieceFirstThenTheOlderInFront) {
    // Three whole pieces and a part of one.
    const size_t flood = 3 * static_cast<size_t>(ConsolePieceBytes) + 200000;
    UseStandinScript("expect go\nout \\r\\n  123456789\nflood " + std::to_string(flood) +
                     "\nout \\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    SendMessageW(Console(), SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT, 0);
    Underneath = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        TranscriptWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordChunks)));
    ChunksInserted.clear();
    ASSERT_TRUE(SendToInterpreter("go\n"));
    // No polls while the reader gathers, far past what the pipe itself holds.
    const std::string sent = "123456789" + StandinFlood(flood) + "\r\n# ";
    DWORD start = GetTickCount();
    while (GatheredOutputBytes() < sent.size() + 4 && GetTickCount() - start < 20000)
        Sleep(20);
    ASSERT_EQ(sent.size() + 4, GatheredOutputBytes());
    SendMessageA(TranscriptWindow, MSG_POLL_OUTPUT, 0, 0);
    ASSERT_EQ(1u, ChunksInserted.size());
    EXPECT_EQ(static_cast<size_t>(ConsolePieceBytes), ChunksInserted[0].size());
    EXPECT_TRUE(sent.compare(sent.size() - ChunksInserted[0].size(), std::string::npos,
                             ChunksInserted[0]) == 0)
        << "the newest piece, the prompt in it";
    EXPECT_TRUE(PromptShown);
    for (DWORD waited = 0; ConsoleTextNow().size() < sent.size() && waited < 10000; waited += 20)
        Pump(20);
    EXPECT_TRUE(ConsoleTextNow() == sent)
        << "the answer's opening white space goes, the rest stays in order";
    EXPECT_EQ(4u, ChunksInserted.size()) << "in pieces of ConsolePieceBytes";
    for (const std::string& chunk : ChunksInserted)
        EXPECT_LE(chunk.size(), static_cast<size_t>(ConsolePieceBytes));
    EXPECT_EQ(static_cast<int>(ConsoleTextNow().size()), OutputEnd);
    SetWindowLongPtrW(TranscriptWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Underneath));
    SendMessageW(Console(), SCI_SETMODEVENTMASK, 0, 0);
    StopProgram();
}

// A console too full for the next chunk: the trim comes first, then the chunk goes in.
TEST(ConsoleTrim, FullConsoleKeepsTheTextFromTheBreakAfterItsMiddle) {
    UseStandinScript(ChunkScript({"AAAA\r\nBBBB\r\n# ", "CCCC", "DD"}));
    ASSERT_TRUE(StartProgram(StandinExe()));
    ReleaseChunk(0);
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    ReleaseChunk(1);
    ASSERT_TRUE(WaitForConsole("CCCC"));
    SendMessageA(Console(), EM_LIMITTEXT, 18, 0); // exactly the 18 characters it holds
    ReleaseChunk(2);
    EXPECT_TRUE(WaitFor([] { return ConsoleTextNow().size() != 18; }, 10000));
    // The middle, index 9, is a B; the kept text starts at the CR after it.
    EXPECT_EQ("\r\n# CCCCDD", ConsoleTextNow());
    EXPECT_EQ(10, OutputEnd);
    StopProgram();
}

TEST(ConsoleTrim, AfterATrimRecallReplacesOnlyTheInputAndTheGuardsHold) {
    UseStandinScript("out AAAA\\r\\nBBBB\\r\\n# \nexpect ;;\nout - : int = 3\\r\\n# \n"
                     "expect <0>\nout CCCC\\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    TypeText("1+2;;");
    PressEnter();
    ASSERT_TRUE(WaitForConsole("- : int = 3\r\n# ")) << ConsoleTextNow();
    std::string full = ConsoleTextNow();
    ASSERT_EQ("AAAA\r\nBBBB\r\n# 1+2;;\r\n- : int = 3\r\n# ", full);
    SendMessageA(Console(), EM_LIMITTEXT, full.size() + 3, 0); // too small for the next chunk
    ReleaseChunk(0);
    ASSERT_TRUE(WaitForConsole("CCCC\r\n# ")) << Escaped(ConsoleTextNow());
    int32_t kept = TrimKeepPosition(full.data(), static_cast<int32_t>(full.size()));
    std::string trimmed = full.substr(static_cast<size_t>(kept)) + "CCCC\r\n# ";
    EXPECT_EQ(Escaped(trimmed), Escaped(ConsoleTextNow())) << "the chunk went in after the trim";
    EXPECT_TRUE(PromptShown);

    SendMessageA(Console(), EM_LIMITTEXT, static_cast<WPARAM>(-1), 0); // room again
    PressCtrlKey('P');
    EXPECT_EQ(Escaped(trimmed + "1+2;;"), Escaped(ConsoleTextNow()));
    // The guards: Backspace and Left at the input's start leave the prompt alone.
    PlaceCaret(static_cast<int>(trimmed.size()));
    TypeText("\b");
    PressKey(VK_LEFT);
    EXPECT_EQ(Escaped(trimmed + "1+2;;"), Escaped(ConsoleTextNow()));
    DWORD start = 0, end = 0;
    ConsoleSelection(&start, &end);
    EXPECT_EQ(static_cast<DWORD>(trimmed.size()), start);
    StopProgram();
}

TEST(ConsoleTrim, KeystrokeIntoAFullConsoleGoesInAfterTheTrim) {
    UseStandinScript("out AAAA\\r\\nBBBB\\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    SendMessageA(Console(), EM_LIMITTEXT, ConsoleTextNow().size(), 0);
    TypeText("x");
    EXPECT_EQ("\r\n# x", ConsoleTextNow());
    EXPECT_EQ(4, OutputEnd);
    StopProgram();
}

// A trim keeps the text from the first line break after the middle; without one in the
// second half the console empties.
TEST(ConsoleTrim, KeepsTheTextFromTheBreakAfterTheMiddle) {
    const struct {
        const char* name;
        std::string text;
        std::string kept;
    } cases[] = {
        {"a break after the middle", "AAAA\r\nBBBB\r\nCCCC", "\r\nCCCC"},
        {"no line break in the second half", "AA\r\nBBBBBBBBBB", ""},
    };
    UseStandinScript("");
    ASSERT_TRUE(StartProgram(StandinExe()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageA(Console(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text.c_str()));
        TrimTranscript();
        EXPECT_EQ(c.kept, ConsoleTextNow());
    }
    StopProgram();
}
} // namespace
