// Scaling for the screen's DPI, as the program does it itself: kestrune.exe started under
// Wine with the prefix's LogPixels at 96, 144 and 192 draws the console's font, the status bar
// and the About box at that DPI and keeps its layout; and a move to a monitor of another DPI
// (WM_DPICHANGED) takes the suggested rectangle and makes the fonts anew, the kept font
// staying as it was.
#include "tests/win/dialogs.h"
#include "tests/win/harness.h"
#include "tests/win/real_toplevel.h"

#include "appearance/appearance.h"
#include "console/transcript.h"
#include "input/input_editor.h"
#include "ground/app_window.h"
#include "ground/registry.h"
#include "ground/status_bar.h"
#include "res/resource.h"
#include "shell/frame.h"

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr DWORD Patience = 30000;

// The user's LogPixels (HKCU\Control Panel\Desktop), which Wine reads at each process's start
// as the screen's DPI; set for the guard's life, then as it was.
class ScreenDpiSetting {
  public:
    ScreenDpiSetting() {
        DWORD size = sizeof saved;
        had = RegGetValueA(HKEY_CURRENT_USER, Key, Name, RRF_RT_REG_DWORD, nullptr, &saved,
                           &size) == ERROR_SUCCESS;
    }
    ~ScreenDpiSetting() {
        if (had)
            Set(saved);
        else
            RegDeleteKeyValueA(HKEY_CURRENT_USER, Key, Name);
    }
    static bool Set(DWORD dpi) {
        return RegSetKeyValueA(HKEY_CURRENT_USER, Key, Name, REG_DWORD, &dpi, sizeof dpi) ==
               ERROR_SUCCESS;
    }

  private:
    static constexpr const char* Key = "Control Panel\\Desktop";
    static constexpr const char* Name = "LogPixels";
    DWORD saved = 0;
    bool had = false;
};

// `child`'s rectangle in its parent's client coordinates.
RECT RectIn(HWND parent, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The height of the console's lines: the distance from the first line to the second.
int MeasuredLineHeight(HWND edit) {
    LRESULT second = SendMessageW(edit, EM_LINEINDEX, 1, 0);
    LRESULT first = SendMessageW(edit, SCI_POINTYFROMPOSITION, 0, 0);
    LRESULT next = SendMessageW(edit, SCI_POINTYFROMPOSITION, 0, second);
    return static_cast<int>(next - first);
}

// The frame's children fill it: the MDI client from the top down to the status bar, which
// runs along the whole bottom.
void ExpectFrameLayout(HWND frame) {
    RECT client;
    GetClientRect(frame, &client);
    RECT mdi = RectIn(frame, GetDlgItem(frame, IDC_MDICLIENT));
    RECT bar = RectIn(frame, GetDlgItem(frame, IDC_STATUSBAR));
    EXPECT_EQ(0, mdi.left);
    EXPECT_EQ(0, mdi.top);
    EXPECT_EQ(client.right, mdi.right);
    EXPECT_EQ(bar.top, mdi.bottom);
    EXPECT_EQ(0, bar.left);
    EXPECT_EQ(client.right, bar.right);
    EXPECT_EQ(client.bottom, bar.bottom);
}

struct Measured {
    int lineHeight = 0, barHeight = 0, aboutWidth = 0, aboutHeight = 0;
};

// Starts kestrune.exe, measures it at the prompt and with its About box open, and quits it.
Measured MeasureKestrune() {
    Measured measured;
    Child program;
    EXPECT_TRUE(StartChild(&program, KestruneExe()));
    HWND edit = nullptr;
    WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience);
    EXPECT_NE(nullptr, edit) << "no console";
    if (!edit)
        return measured;
    EXPECT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
    HWND frame = WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience);
    measured.lineHeight = MeasuredLineHeight(edit);
    RECT bar = RectIn(frame, GetDlgItem(frame, IDC_STATUSBAR));
    measured.barHeight = bar.bottom - bar.top;
    ExpectFrameLayout(frame);

    PostMessageW(frame, WM_COMMAND, IDM_ABOUT, 0);
    HWND about = WaitForWindow(program.Id(), "#32770", "About Kestrune", Patience);
    EXPECT_NE(nullptr, about);
    if (about) {
        RECT box;
        GetClientRect(about, &box);
        measured.aboutWidth = box.right;
        measured.aboutHeight = box.bottom;
        PostMessageW(about, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(about); }, Patience));
    }
    PostMessageW(frame, WM_CLOSE, 0, 0);
    HWND question = WaitForWindow(program.Id(), "#32770", "Ocaml", Patience);
    EXPECT_NE(nullptr, question);
    if (question)
        PressButton(question, IDYES);
    EXPECT_EQ(0u, WaitForExit(&program, Patience));
    return measured;
}

// Within a tenth either way of `base` grown as 96 DPI grows to `dpi`.
void ExpectScaled(const char* what, int base, int value, DWORD dpi) {
    double expected = base * dpi / 96.0;
    EXPECT_NEAR(expected, value, expected / 10) << what << " at " << dpi << " DPI";
}

TEST(Scaling, FontStatusBarAndDialogsFollowTheScreensDpi) {
    ScreenDpiSetting restore;
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    Measured base;
    for (DWORD dpi : {96u, 144u, 192u}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        ASSERT_TRUE(ScreenDpiSetting::Set(dpi));
        Measured at = MeasureKestrune();
        if (dpi == 96)
            base = at;
        // The default font is 18 pixels high at 96 DPI: 27 at 144, 36 at 192.
        EXPECT_NEAR(18.0 * dpi / 96, at.lineHeight, 1.0);
        ExpectScaled("the status bar's height", base.barHeight, at.barHeight, dpi);
        ExpectScaled("the About box's width", base.aboutWidth, at.aboutWidth, dpi);
        ExpectScaled("the About box's height", base.aboutHeight, at.aboutHeight, dpi);
    }
    ClearInterpreterPaths();
}

// The Font dialog measures points at the screen's DPI, and what is kept is the size at 96 DPI:
// 12 points chosen on a screen of 144 DPI are kept as 16 pixels, as on one of 96, and the
// registry's format is that of earlier versions.
TEST(Scaling, FontChosenOnA144DpiScreenIsKeptFor96) {
    ScreenDpiSetting restore;
    ASSERT_TRUE(ScreenDpiSetting::Set(144));
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    Child program;
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    HWND frame = WaitForWindow(program.Id(), "vastiWndClass", nullptr, Patience);
    ASSERT_NE(nullptr, frame);
    PostMessageW(frame, WM_COMMAND, IDM_FONT, 0);
    HWND dialog = WaitForWindow(program.Id(), "#32770", "Font", Patience);
    ASSERT_NE(nullptr, dialog);
    // 12 in the size box, picked as a user picks it.
    HWND sizes = GetDlgItem(dialog, 0x472);
    ASSERT_NE(CB_ERR, SendMessageW(sizes, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(L"12")));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x472, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(sizes));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    char size[RegistryBufferSize] = {};
    EXPECT_TRUE(WaitFor(
        [&] {
            return ReadRegistryString(HKEY_CURRENT_USER, "Software", "Objective Caml",
                                      FontSizeSetting, size) &&
                   std::string(size) == "-16";
        },
        Patience))
        << "kept as [" << size << "]";
    ClearInterpreterPaths();
}

class DpiChange : public RealToplevelTest {
  protected:
    bool Visible() override {
        return true;
    }
    // WM_DPICHANGED as Windows sends it when the frame reaches a monitor of `dpi`.
    static void MoveToMonitorOf(UINT dpi, RECT suggested) {
        SendMessageW(FrameWindow, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        Pump(100);
    }
    static LOGFONTW FontOf(HWND window) {
        LOGFONTW font = {};
        HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
        EXPECT_NE(0, GetObjectW(handle, sizeof font, &font));
        return font;
    }
};

TEST_F(DpiChange, TakesTheSuggestedRectangleAndMakesTheFontsAnew) {
    ShowWindow(FrameWindow, SW_RESTORE);
    Pump(100);
    LOGFONTW kept = ConsoleLogFont;
    UINT dpi = ConsoleDpi;
    HFONT before = ConsoleFont;
    LONG barFont = FontOf(StatusBar).lfHeight;
    const struct {
        UINT dpi;
        RECT suggested;
    } moves[] = {{dpi * 2, {40, 30, 740, 530}}, {dpi, {60, 50, 410, 300}}};
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << "to " << move.dpi << " DPI");
        HFONT old = ConsoleFont;
        MoveToMonitorOf(move.dpi, move.suggested);
        RECT frame;
        GetWindowRect(FrameWindow, &frame);
        EXPECT_EQ(move.suggested.left, frame.left);
        EXPECT_EQ(move.suggested.top, frame.top);
        EXPECT_EQ(move.suggested.right, frame.right);
        EXPECT_EQ(move.suggested.bottom, frame.bottom);

        EXPECT_EQ(move.dpi, ConsoleDpi);
        EXPECT_EQ(0u, GetObjectType(old)) << "the old font is deleted";
        EXPECT_EQ(reinterpret_cast<LRESULT>(ConsoleFont),
                  SendMessageW(Console(), WM_GETFONT, 0, 0));
        LOGFONTW made = FontOf(Console());
        EXPECT_EQ(MulDiv(kept.lfHeight, static_cast<int>(move.dpi), 96), made.lfHeight);
        EXPECT_STREQ(kept.lfFaceName, made.lfFaceName);
        // What is kept, and written to the registry, does not depend on the screen.
        EXPECT_EQ(kept.lfHeight, ConsoleLogFont.lfHeight);
        EXPECT_NEAR(barFont * static_cast<double>(move.dpi) / dpi, FontOf(StatusBar).lfHeight, 1.0);
        ExpectFrameLayout(FrameWindow);
    }
    EXPECT_NE(before, ConsoleFont);
}

// The History dialog's list keeps a font of its own while the console's is made anew under it.
TEST_F(DpiChange, AnOpenHistoryListKeepsAFontThatStillExists) {
    SubmitText("1+2;;");
    ASSERT_TRUE(WaitForPrompt(3));
    WhileModal([] { Command(IDM_HISTORY); },
               [&](HWND dialog) {
                   ASSERT_NE(nullptr, dialog);
                   HWND list = GetDlgItem(dialog, IDC_HISTORY_LIST);
                   MoveToMonitorOf(ConsoleDpi * 2, {40, 30, 740, 530});
                   HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0));
                   EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(font))
                       << "the list draws with a deleted font";
                   PostMessageA(dialog, WM_CLOSE, 0, 0);
               });
}

} // namespace
