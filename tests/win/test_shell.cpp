// The frame's layout and the shared error box, on the in-process program.
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "console/transcript.h"
#include "console/transcript_commands.h"
#include "ground/app_window.h"
#include "ground/status_bar.h"
#include "ground/errors.h"
#include "console/transcript_window.h"
#include "shell/frame.h"

#include "res/resource.h"

#include "tests/win/real_toplevel.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <array>
#include <string>
#include <thread>

namespace {

int StatusParts() {
    // With a count of 0 and no array, SB_GETPARTS copies no edges and just returns how many parts
    // the bar has.
    return static_cast<int>(SendMessageA(StatusBar, SB_GETPARTS, 0, 0));
}

RECT ChildRect(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // GetWindowRect gives screen coordinates. A RECT is laid out as two POINTs, so a count of 2
    // converts both corners to the frame's client area, where the tests can compare siblings.
    MapWindowPoints(nullptr, FrameWindow, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class Shell : public RealToplevelTest {
  protected:
    bool Visible() override {
        return true;
    }
};

TEST_F(Shell, MdiClientStaysJustAboveTheStatusBar) {
    MoveWindow(FrameWindow, 10, 10, 500, 400, TRUE);
    Pump(100);
    // The text, and on the right the time part, which ends at the bar's right edge.
    EXPECT_EQ(2, StatusParts());
    std::array<int, 2> edges = {};
    SendMessageA(StatusBar, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(edges.data()));
    RECT barClient;
    GetClientRect(StatusBar, &barClient);
    EXPECT_EQ(barClient.right, edges[1]);
    EXPECT_LT(edges[0], edges[1]);
    EXPECT_GT(edges[0], barClient.right / 2);
    RECT client = ChildRect(MdiClient);
    RECT bar = ChildRect(StatusBar);
    EXPECT_EQ(bar.top, client.bottom);
    RECT frame;
    GetClientRect(FrameWindow, &frame);
    EXPECT_EQ(frame.right, client.right - client.left);

    // Minimized: the parts are set again, the MDI client is left where it was.
    std::array<int, 3> three = {50, 100, -1};
    SendMessageA(StatusBar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(three.data()));
    ShowWindow(FrameWindow, SW_MINIMIZE);
    Pump(100);
    EXPECT_EQ(2, StatusParts());
    RECT after = ChildRect(MdiClient);
    EXPECT_EQ(client.bottom - client.top, after.bottom - after.top);
    ShowWindow(FrameWindow, SW_RESTORE);
}

TEST_F(Shell, ErrorBoxCutsLongTextsAndRestoresTheFrame) {
    ShowWindow(FrameWindow, SW_MINIMIZE);
    Pump(100);
    ASSERT_TRUE(IsIconic(FrameWindow));
    DWORD ui = GetCurrentThreadId();
    std::string text;
    std::string caption;
    // Starts as true so that the last check fails if the watcher never finds a box.
    bool iconicDuringBox = true;
    // ShowError holds this thread until the box is answered, so a second thread has to press OK.
    // The thread id is taken beforehand, since inside the lambda it would be the watcher's own.
    std::thread watcher([&] {
        HWND box = WaitForThreadWindow(ui, "#32770", 20000);
        ASSERT_NE(nullptr, box);
        text = MessageBoxText(box);
        caption = WindowText(box);
        // Read before OK is pressed, while the box is still up.
        iconicDuringBox = IsIconic(FrameWindow) != 0;
        PressButton(box, IDOK);
    });
    ShowError(std::string(300, 'e').c_str());
    // The watcher fills the captured variables without a lock; they may be read only after the
    // join.
    watcher.join();
    EXPECT_EQ(std::string(254, 'e'), text);
    EXPECT_EQ("Error", caption);
    EXPECT_FALSE(iconicDuringBox);
}

TEST_F(Shell, ClosedTranscriptLeavesTicksCommandsAndSaveHarmless) {
    SendMessageA(MdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(TranscriptWindow), 0);
    Pump(300); // poll ticks with no transcript window
    EXPECT_EQ(nullptr, GetTranscriptEdit());
    for (int command : {IDM_GC, IDM_UNDO, IDM_COPY, IDM_CUT, IDM_DELETE, IDM_PASTE})
        Command(command);
    Pump(200);
    EXPECT_TRUE(IsWindow(FrameWindow));

    // With no console to read, Save neither creates nor truncates the file, and says so.
    std::string kept = TempDir() + "\\kept.txt";
    std::string absent = TempDir() + "\\absent.txt";
    // Known contents make a truncation visible, while the other name must still have no file at
    // the end.
    ASSERT_TRUE(WriteTextFile(kept, "kept"));
    for (const std::string& target : {kept, absent}) {
        SCOPED_TRACE(target);
        DWORD ui = GetCurrentThreadId();
        std::string message;
        std::thread watcher([&] {
            HWND box = WaitForThreadWindow(ui, "#32770", 20000);
            ASSERT_NE(nullptr, box);
            message = MessageBoxText(box);
            PressButton(box, IDOK);
        });
        SaveTranscript(target.c_str());
        // Joining in each round also keeps the captured message alive until the watcher is done
        // with it.
        watcher.join();
        EXPECT_EQ("Impossible to save " + target + ": there is no transcript", message);
    }
    EXPECT_EQ("kept", ReadTextFile(kept));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(absent.c_str()));
}

} // namespace
