// Start-up in its fixed order, the message loop and shutdown. The program owns a hidden
// console that the interpreter shares, so that Ctrl+C raised on it by the Interrupt command
// reaches the interpreter. The files named on the command line are given by WinMain.
#include "shell/startup.h"

#include "appearance/appearance.h"
#include "console/kept_text.h"
#include "console/poll.h"
#include "console/transcript.h"
#include "editor/editor.h"
#include "editor/recent_files_menu.h"
#include "ground/app_window.h"
#include "ground/errors.h"
#include "ground/status_bar.h"
#include "input/completion_ui.h"
#include "input/error_mark.h"
#include "input/input_editor.h"
#include "input/phrase.h"
#include "input/recall.h"
#include "input/type_tip.h"
#include "assistant/assistant.h"
#include "assistant/doc_index.h"
#include "finding/finding.h"
#include "interp/interp.h"
#include "shell/find.h"
#include "shell/frame.h"
#include "shell/restart.h"
#include "shell/run_file.h"

#include <commctrl.h>

HACCEL AcceleratorTable;

namespace {

// The console's output goes to the error marking and to the session's names.
void HearOutput(const char* chunk, int32_t length, bool promptArrived) {
    // The output moved the text the completion list stands under.
    if (CompletionListShown())
        HideCompletionList();
    MarkErrorLocation(chunk, length, promptArrived);
    MarkFileReports(chunk, length, promptArrived);
    NoteSessionOutput(chunk, length, promptArrived);
}

void ForgetReports() {
    ForgetErrorReport();
    ForgetFileReports();
}

void HideOwnConsole() {
    AllocConsole();
    // The console's own window: one found by its title could be another program's.
    if (HWND console = GetConsoleWindow())
        ShowWindow(console, SW_HIDE);
}

int RunMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // An editor window's own keys, then the program's: Ctrl+F6 is Restart, not the MDI
        // client's next window.
        if (TakeEditorKey(&message))
            continue;
        if (TranslateAcceleratorW(FrameWindow, AcceleratorTable, &message))
            continue;
        // The modeless Find dialog's own keys (Tab, Enter, Esc) after the program's: F3 still
        // finds again while the dialog has the focus.
        if (TakeFindDialogMessage(&message))
            continue;
        if (TranslateMDISysAccel(MdiClient, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace

bool RegisterWindowClasses() {
    return RegisterFrameClass() && RegisterTranscriptClass() && RegisterEditorClass();
}

bool InitResources(HACCEL* accelerators) {
    if (!RegisterWindowClasses())
        return false;
    InitAppearance();
    *accelerators = LoadAcceleratorsW(AppInstance, L"BARMDI");
    return true;
}

bool StartKestrune(HINSTANCE instance, const StartupSteps& steps) {
    CurrentInput = NewLineList();
    HistoryCursor = nullptr;
    // The console's output goes to the error marking from the first poll on.
    ListenToOutput(HearOutput, ForgetReports);
    // A double click on a report that names a file opens the file there.
    GoToFilePlace = ShowReportedPlace;
    // The assistant's answers go back to the Tab or F1 that waits for them.
    ListenToAssistant(ResumeNameQuestion);
    // A tip waiting for its name's doc shows it once the interface is read.
    ListenToDocs(OnDocsRead);
    // The mouse resting over a name shows its type as F1 does.
    ListenToPointer(OnConsoleDwell, OnConsoleUpdate);
    AppInstance = instance;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    if (!InitResources(&AcceleratorTable))
        return false;
    steps.prepareConsole();
    bool maximized = false;
    FrameWindow = CreateFrameWindow(&maximized);
    if (!FrameWindow)
        return false;
    CreateFrameStatusBar(FrameWindow);
    LoadAfterErrorSetting();
    FrameKeepsPlace = steps.showFrame;
    ShowWindow(FrameWindow, !steps.showFrame ? SW_HIDE : maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    TranscriptWindow = CreateTranscriptWindow(MdiClient, "Session transcript", false);
    HWND edit = GetTranscriptEdit();
    if (!edit) {
        ShowError("Kestrune could not create its console window.");
        return false;
    }
    InstallInputEditor(edit);
    if (steps.loadHistory)
        LoadHistoryFile();
    if (steps.interpreter)
        UseInterpreter(steps.interpreter);
    else
        LocateInterpreter(AddConsoleNote);
    StartInterpreter();
    ShowWindow(TranscriptWindow, SW_SHOW);
    SendMessageW(MdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(TranscriptWindow), 0);
    LoadRecentFiles();
    OpenFilesToEdit();
    return true;
}

int RunKestrune(HINSTANCE instance) {
    StartupSteps steps = {HideOwnConsole, true, nullptr, true};
    if (!StartKestrune(instance, steps))
        return 0;

    int exitCode = RunMessageLoop();

    SendQuitDirective();
    KillTimer(nullptr, PollTimer);
    EndAssistant();
    EndDocReader(200);
    AwaitInterpreterEnd(QuitGraceMilliseconds);
    EndKeptText();
    SaveHistoryFile();
    return exitCode;
}
