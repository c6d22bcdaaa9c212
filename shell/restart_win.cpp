// A new toplevel in the same console: asked for by Restart, or after the toplevel crashed or
// ended by itself with an exit code other than 0.
// The old one is ended as at shutdown (the quit directive, the grace time, then it is ended);
// its end, reported by the interpreter thread, is what starts the next run.
#include "assistant/assistant.h"
#include "console/transcript.h"
#include "input/paste.h"
#include "interp/interp.h"
#include "interp/run_end.h"
#include "shell/restart.h"
#include "shell/run_file.h"

#include "ground/app_window.h"
#include "ground/status_bar.h"

namespace {

// Set from the Restart command until the old toplevel's end has been handled.
bool RestartAsked;
// Set from a restart's start until the new toplevel's first prompt.
bool Restarting;
// Set when the chooser asked for the restart, until the new toplevel's first prompt or end.
bool ChosenRun;

constexpr UINT_PTR RestartGraceTimer = 1;
// From the notice that the toplevel's output broke until it is told whether the toplevel still
// runs: a toplevel that ends breaks its output first, and is gone a moment later.
constexpr UINT_PTR OutputClosedTimer = 2;
constexpr UINT OutputClosedMilliseconds = 1000;
// The run whose output broke, while OutputClosedTimer runs.
unsigned ClosedRun;

// The next run, with nothing of the last one's session: the new toplevel knows none of its
// names, folders or files.
void StartNextRun() {
    ForgetSessionFolder();
    ForgetSession();
    RestartInterpreter();
}

} // namespace

void RestartChosenToplevel() {
    ChosenRun = true;
    RestartToplevel();
}

void RestartToplevel() {
    if (RestartAsked)
        return;
    // The rest of a paste was meant for the toplevel that answered the phrases before it.
    DropPastedPhrases();
    Restarting = true;
    HoldStatus(StatusState::Restarting, "Restarting...");
    // No toplevel could be started: there is none to end, the next one starts at once.
    if (InterpreterStartFailed()) {
        NoteToplevelRestarted(RestartLine);
        StartNextRun();
        return;
    }
    RestartAsked = true;
    // What the old toplevel has not taken yet is not meant for the new one; what the user
    // sends from now on is.
    DropQueuedText();
    SendQuitDirective();
    CarryInputToNextRun();
    SetTimer(FrameWindow, RestartGraceTimer, QuitGraceMilliseconds, nullptr);
}

void OnRestartTimer(UINT_PTR id) {
    if (id == OutputClosedTimer) {
        KillTimer(FrameWindow, OutputClosedTimer);
        if (ClosedRun != ReaderRunNumber() || !InterpreterRunning() || RestartAsked)
            return;
        AddConsoleNote(OutputClosedLine);
        NotePhraseDone(true); // no prompt will say so
        return;
    }
    if (id != RestartGraceTimer)
        return;
    KillTimer(FrameWindow, RestartGraceTimer);
    EndInterpreterNow();
}

void OnOutputClosed(WPARAM run) {
    // A notice of a run already replaced is old news.
    if (run != ReaderRunNumber())
        return;
    ClosedRun = static_cast<unsigned>(run);
    SetTimer(FrameWindow, OutputClosedTimer, OutputClosedMilliseconds, nullptr);
}

void OnInterpreterExited(HWND frame) {
    KillTimer(frame, RestartGraceTimer);
    KillTimer(frame, OutputClosedTimer);
    DropPastedPhrases();
    bool asked = RestartAsked;
    RestartAsked = false;
    DWORD code = InterpreterExitCode();
    switch (DecideRunEnd(code, ToplevelHasPrompted(), asked)) {
    case RunEndAction::StartupFailure:
        ReportEndAtStartup();
        // A toplevel the user just chose leaves the console open, to choose another.
        if (ChosenRun && !asked) {
            ChosenRun = false;
            NoteStartFailed();
            Restarting = false;
            ReleaseStatus(StatusState::Restarting);
            HoldStatus(StatusState::NoToplevel, "No toplevel is running.");
            return;
        }
        DestroyWindow(frame);
        return;
    case RunEndAction::Close:
        DestroyWindow(frame);
        return;
    case RunEndAction::Restart:
        break;
    }
    char line[128];
    if (asked)
        lstrcpynA(line, RestartLine, sizeof line);
    else
        FormatRunEndLine(code, line, sizeof line);
    NoteToplevelRestarted(line);
    Restarting = true;
    HoldStatus(StatusState::Restarting, "Restarting...");
    StartNextRun();
}

void NoteRunProgress() {
    if (ToplevelHasPrompted())
        ChosenRun = false;
    if (ToplevelHasPrompted()) {
        Restarting = false;
        ReleaseStatus(StatusState::Restarting);
        ReleaseStatus(StatusState::NoToplevel);
    } else if (Restarting && InterpreterStartFailed()) {
        Restarting = false;
        ReleaseStatus(StatusState::Restarting);
        HoldStatus(StatusState::NoToplevel, "No toplevel is running.");
    }
}
