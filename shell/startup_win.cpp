// Start-up in its fixed order, the message loop and shutdown. The program reads no
// command line; it owns a hidden console that the interpreter shares, so that Ctrl+C raised
// on it by the Interrupt command reaches the interpreter.
#include "appearance/appearance.h"
#include "console/kept_text.h"
#include "console/transcript.h"
#include "input/input_editor.h"
#include "input/phrase.h"
#include "interp/interp.h"
#include "shell/shell.h"

#include "res/resource.h"

#include <commctrl.h>

HINSTANCE AppInstance;
HACCEL AcceleratorTable;

namespace {

void HideOwnConsole() {
    AllocConsole();
    char title[512];
    if (!GetConsoleTitleA(title, sizeof title))
        return;
    HWND console = FindWindowA(nullptr, title);
    if (console)
        ShowWindow(console, SW_HIDE);
}

int RunMessageLoop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // The program's own keys first: Ctrl+F6 is Restart, not the MDI client's next window.
        if (TranslateAcceleratorA(FrameWindow, AcceleratorTable, &message))
            continue;
        if (TranslateMDISysAccel(MdiClient, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace

bool RegisterWindowClasses() {
    WNDCLASSA frameClass = {};
    frameClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    frameClass.lpfnWndProc = FrameWndProc;
    frameClass.hInstance = AppInstance;
    frameClass.hIcon = LoadIconA(AppInstance, MAKEINTRESOURCEA(IDI_APP));
    frameClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frameClass.lpszMenuName = MAKEINTRESOURCEA(IDR_MAINMENU);
    frameClass.lpszClassName = "vastiWndClass";
    if (!RegisterClassA(&frameClass))
        return false;

    WNDCLASSA childClass = frameClass;
    childClass.style = 0;
    childClass.lpfnWndProc = TranscriptWindowProc;
    childClass.cbWndExtra = 20;
    childClass.lpszMenuName = nullptr;
    childClass.lpszClassName = "MdiChildWndClass";
    return RegisterClassA(&childClass) != 0;
}

bool InitResources(HACCEL* accelerators) {
    if (!RegisterWindowClasses())
        return false;
    InitAppearance();
    *accelerators = LoadAcceleratorsA(AppInstance, "BARMDI");
    return true;
}

int RunKestrune(HINSTANCE instance) {
    CurrentInput = NewLineList();
    HistoryCursor = nullptr;
    AppInstance = instance;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    if (!InitResources(&AcceleratorTable))
        return 0;
    HideOwnConsole();
    FrameWindow = CreateFrameWindow();
    if (!FrameWindow)
        return 0;
    CreateStatusBar("Ready", FrameWindow, 2);
    ShowWindow(FrameWindow, SW_SHOW);
    TranscriptWindow = CreateTranscriptWindow("Session transcript", false);
    LoadHistoryFile();
    LocateInterpreter();
    StartInterpreter();
    ShowWindow(TranscriptWindow, SW_SHOW);
    SendMessageA(MdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(TranscriptWindow), 0);

    int exitCode = RunMessageLoop();

    SendQuitDirective();
    KillTimer(nullptr, PollTimer);
    AwaitInterpreterEnd(QuitGraceMilliseconds);
    EndKeptText();
    SaveHistoryFile();
    return exitCode;
}
