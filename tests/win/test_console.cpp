// The console's output pump, prompt recognition and trim, on the real edit control: against
// the real toplevel for the everyday road, and against the stand-in where the output must be
// shaped (split prompts, NUL bytes, floods, a full control).
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "console/transcript.h"
#include "interp/interp.h"
#include "shell/messages.h"
#include "shell/shell.h"

#include "tests/win/real_toplevel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

int LineCount() {
    return static_cast<int>(SendMessageA(Console(), EM_GETLINECOUNT, 0, 0));
}

void Selection(DWORD* start, DWORD* end) {
    SendMessageA(Console(), EM_GETSEL, reinterpret_cast<WPARAM>(start),
                 reinterpret_cast<LPARAM>(end));
}

// The stand-in's script escapes for a chunk of output.
std::string Escaped(const std::string& bytes) {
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
    std::string script;
    for (size_t i = 0; i < chunks.size(); ++i)
        script += "expect <" + std::to_string(i) + ">\nout " + Escaped(chunks[i]) + "\n";
    return script;
}

void ReleaseChunk(size_t i) {
    SendToInterpreter(("<" + std::to_string(i) + ">").c_str());
}

// The everyday road, against the real toplevel.
class ConsoleOcaml : public RealToplevelTest {};

const char* const Banner = "OCaml version 4.13.1\r\n\r\n# ";

TEST_F(ConsoleOcaml, BannerPromptAndAnswerMoveTheAnchor) {
    EXPECT_EQ(Banner, ConsoleTextNow());
    EXPECT_EQ(2, InputAnchorLine);
    EXPECT_EQ(LineCount() - 1, InputAnchorLine);

    ASSERT_TRUE(SendToInterpreter("1+2;;\n"));
    ASSERT_TRUE(WaitForPrompt(std::strlen(Banner) + 1)) << ConsoleTextNow();
    EXPECT_EQ(std::string(Banner) + "- : int = 3\r\n# ", ConsoleTextNow());
    EXPECT_EQ(3, InputAnchorLine);
    EXPECT_EQ(LineCount() - 1, InputAnchorLine);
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
    EXPECT_EQ(std::string(Banner) + "- : int = 3\r\n# ", seenWhileOpen);
    EXPECT_EQ(3, InputAnchorLine);
}

TEST_F(ConsoleOcaml, OutputGoesToACaretInOlderText) {
    const int afterVersion = 20; // just after "OCaml version 4.13.1", before its CR LF
    PlaceCaret(afterVersion);
    ASSERT_TRUE(SendToInterpreter("1+2;;\n"));
    ASSERT_TRUE(WaitForConsole("- : int = 3\r\n# ")) << ConsoleTextNow();
    Pump(300); // nothing more may follow
    EXPECT_EQ("OCaml version 4.13.1- : int = 3\r\n# \r\n\r\n# ", ConsoleTextNow());
    // The prompt now stands on line 1, inside the older text, and the anchor follows it.
    EXPECT_EQ(1, InputAnchorLine);
    DWORD start = 0, end = 0;
    Selection(&start, &end);
    EXPECT_EQ(afterVersion + std::strlen("- : int = 3\r\n# "), start);
    EXPECT_EQ(start, end);
}

// Chunks shaped by the stand-in, one poll each.
TEST(ConsoleChunks, EachPollInsertsItsChunkAtTheCaret) {
    struct Step {
        const char* name;
        std::string chunk;
        int selectFrom; // a selection made before the chunk comes, -1 for none
        std::string text;
        int anchor;
    };
    const std::string answer = "x\r\n# - : int = 3\r\n# ";
    const std::vector<Step> steps = {
        {"leading white space dropped, prompt recognised", "\r\n  x\r\n# ", -1, "x\r\n# ", 1},
        {"answer and prompt", "- : int = 3\r\n# ", -1, answer, 2},
        {"line break of a split prompt", "y\r\n", -1, answer + "y\r\n", 2},
        {"its hash and blank in the next poll still make a prompt", "# ", -1, answer + "y\r\n# ",
         3},
        {"text without line break", "z", -1, answer + "y\r\n# z", 3},
        {"a prompt alone loses its line break", "\r\n# ", -1, answer + "y\r\n# z# ", 3},
        {"NUL ends the chunk", std::string("v\r\n# \0w\r\n# x", 13), -1,
         answer + "y\r\n# z# v\r\n# ", 4},
        {"white space alone deletes the selection", " \t\r\n", 2, answer + "y\r\n# z# v\r\n", 4},
    };
    std::vector<std::string> chunks;
    for (const Step& step : steps)
        chunks.push_back(step.chunk);
    UseStandinScript(ChunkScript(chunks));
    ASSERT_TRUE(StartProgram(StandinExe()));
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.name);
        if (step.selectFrom >= 0) {
            int length = static_cast<int>(ConsoleTextNow().size());
            SendMessageA(Console(), EM_SETSEL, length - step.selectFrom, length);
        }
        ReleaseChunk(i);
        EXPECT_TRUE(WaitFor([&] { return ConsoleTextNow() == step.text; }, 10000))
            << "console: " << Escaped(ConsoleTextNow());
        EXPECT_EQ(step.anchor, InputAnchorLine);
    }
    StopProgram();
}

TEST(ConsoleChunks, PollWithoutOutputChangesNothing) {
    UseStandinScript("out a\\r\\nb\\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    ASSERT_EQ(2, InputAnchorLine);
    SendMessageA(Console(), EM_SETSEL, 1, 4); // "\r\nb"
    Pump(500);
    SendMessageA(TranscriptWindow, MSG_POLL_OUTPUT, 0, 0);
    EXPECT_EQ("a\r\nb\r\n# ", ConsoleTextNow());
    DWORD start = 0, end = 0;
    Selection(&start, &end);
    EXPECT_EQ(1u, start);
    EXPECT_EQ(4u, end);
    EXPECT_EQ(2, InputAnchorLine);
    StopProgram();
}

// Every EM_REPLACESEL of a chunk taken into ReadBuffer: the chunk as read, and what went in.
WNDPROC Underneath;
std::vector<std::string> ChunksRead;
std::vector<std::string> ChunksInserted;
size_t BytesRead;

LRESULT CALLBACK RecordChunks(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    if (message == EM_REPLACESEL && text >= ReadBuffer && text < ReadBuffer + ReadBufferSize) {
        ChunksRead.emplace_back(ReadBuffer);
        ChunksInserted.emplace_back(text);
        BytesRead += ChunksRead.back().size();
    }
    return CallWindowProcA(Underneath, edit, message, wParam, lParam);
}

std::string FloodText(size_t size) {
    std::string text;
    for (int line = 1; text.size() < size; ++line) {
        char bytes[64];
        std::snprintf(bytes, sizeof bytes, "%06d abcdefghijklmnopqrstuvwxyz\r\n", line);
        text += bytes;
    }
    text.resize(size);
    return text;
}

TEST(ConsoleFlood, HundredKilobytesLandInBoundedChunksInOrder) {
    // Flood lines are 35 bytes. After the 9-byte lead a first chunk of 32767 bytes ends just
    // before the CR LF of line 936, so the second chunk starts with white space to drop.
    UseStandinScript("expect go\nout 123456789\nflood 100000\nout \\r\\n# \n");
    ASSERT_TRUE(StartProgram(StandinExe()));
    Underneath = reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(SetWindowLongA(
        Console(), GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(RecordChunks)))));
    ASSERT_TRUE(SendToInterpreter("go\n"));
    // No polls until a whole chunk waits: the first read then takes the full 32767 bytes.
    DWORD start = GetTickCount();
    DWORD waiting = 0;
    while (waiting < ReadBufferSize - 1 && GetTickCount() - start < 20000) {
        Sleep(20);
        PeekNamedPipe(StdoutPipe.read, nullptr, 0, nullptr, &waiting, nullptr);
    }
    const std::string sent = "123456789" + FloodText(100000) + "\r\n# ";
    ASSERT_TRUE(WaitFor([&] { return BytesRead >= sent.size(); }, 30000)) << BytesRead;

    std::string read;
    std::string inserted;
    for (size_t i = 0; i < ChunksRead.size(); ++i) {
        SCOPED_TRACE("chunk " + std::to_string(i));
        EXPECT_LE(ChunksRead[i].size(), static_cast<size_t>(ReadBufferSize - 1));
        size_t kept = ChunksRead[i].find_first_not_of(" \t\r\n");
        EXPECT_EQ(kept == std::string::npos ? "" : ChunksRead[i].substr(kept), ChunksInserted[i]);
        read += ChunksRead[i];
        inserted += ChunksInserted[i];
    }
    EXPECT_TRUE(read == sent) << "the chunks read are not what was sent";
    EXPECT_TRUE(ConsoleTextNow() == inserted) << "the console is not the chunks in order";
    ASSERT_GE(ChunksRead.size(), 4u);
    EXPECT_EQ(static_cast<size_t>(ReadBufferSize - 1), ChunksRead[0].size());
    EXPECT_EQ(0u, ChunksRead[1].rfind("\r\n000937 ", 0));
    EXPECT_NE(std::string::npos,
              ConsoleTextNow().find("\r\n000936 abcdefghijklmnopqrstuvwxyz000937 abc"));
    StopProgram();
}

// A full console, as the control reports it while taking a chunk that does not fit.
TEST(ConsoleTrim, FullConsoleKeepsTheTextFromTheBreakAfterItsMiddle) {
    UseStandinScript(ChunkScript({"AAAA\r\nBBBB\r\n# ", "CCCC", "DD"}));
    ASSERT_TRUE(StartProgram(StandinExe()));
    ReleaseChunk(0);
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    ASSERT_EQ(2, InputAnchorLine);
    ReleaseChunk(1);
    ASSERT_TRUE(WaitForConsole("CCCC"));
    SendMessageA(Console(), EM_LIMITTEXT, 18, 0); // exactly the 18 characters it holds
    ReleaseChunk(2);
    EXPECT_TRUE(WaitFor([] { return ConsoleTextNow().size() != 18; }, 10000));
    // The middle, index 9, is a B; the kept text starts at the CR after it. The chunk that
    // did not fit is refused by the control.
    EXPECT_EQ("\r\n# CCCC", ConsoleTextNow());
    EXPECT_EQ(2, InputAnchorLine) << "a trim leaves the anchor alone";
    StopProgram();
}

TEST(ConsoleTrim, OnlyFullNotificationsFromTheConsoleTrim) {
    struct Case {
        const char* name;
        bool toFrame;
        int id;
        WORD code;
        std::string text;
        std::string kept;
    };
    const std::string lines = "AAAA\r\nBBBB\r\nCCCC";
    const std::vector<Case> cases = {
        {"full", false, 15432, EN_MAXTEXT, lines, "\r\nCCCC"},
        {"out of space", false, 15432, EN_ERRSPACE, lines, "\r\nCCCC"},
        {"last id of the range", false, 15436, EN_MAXTEXT, lines, "\r\nCCCC"},
        {"no line break in the second half", false, 15432, EN_MAXTEXT, "AA\r\nBBBBBBBBBB", ""},
        {"id past the range", false, 15437, EN_MAXTEXT, lines, lines},
        {"id before the range", false, 15431, EN_ERRSPACE, lines, lines},
        {"change", false, 15432, EN_CHANGE, lines, lines},
        {"update", false, 15432, EN_UPDATE, lines, lines},
        {"frame: out of space", true, 15432, EN_ERRSPACE, lines, "\r\nCCCC"},
        {"frame: full is not dispatched", true, 15432, EN_MAXTEXT, lines, lines},
        {"frame: id past the range", true, 15437, EN_ERRSPACE, lines, lines},
    };
    UseStandinScript("");
    ASSERT_TRUE(StartProgram(StandinExe()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageA(Console(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text.c_str()));
        SendMessageA(c.toFrame ? FrameWindow : TranscriptWindow, WM_COMMAND,
                     MAKEWPARAM(c.id, c.code), reinterpret_cast<LPARAM>(Console()));
        EXPECT_EQ(c.kept, ConsoleTextNow());
    }
    StopProgram();
}
} // namespace
