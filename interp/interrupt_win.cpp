// The interrupt: Ctrl+C raised on the console shared with the toplevel, then the line break
// that wakes it (wake_line_win.cpp); one asked for too soon after the last is held and raised
// when its time comes (interrupt_pace.h). User-interface thread, as are the timers.
#include "interp/interrupt.h"

#include "interp/interp.h"
#include "interp/interrupt_pace.h"
#include "interp/wake_line.h"

#include "ground/errors.h"
#include "ground/status_bar.h"

#include <windows.h>

#include <cstdio>

namespace {

// When the last interrupt went, and those asked for that wait their turn.
InterruptPace InterruptTiming;
int HeldInterrupts;
UINT_PTR HeldInterruptTimer;

BOOL WINAPI KeepRunningOnBreak(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// Ctrl+C for group 0, every process on the console: the toplevel and this program, whose
// handler keeps it running. Wine refuses the break event; OCaml 5 dies of it. The line break
// that wakes a reading toplevel follows.
void RaiseInterrupt() {
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) &&
        !GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0)) {
        char message[1024];
        std::snprintf(message, sizeof message, "GenerateConsole failed: %lu\n", GetLastError());
        ShowNotice(message, "Ocaml");
    }
    NoteInterruptRaised(&InterruptTiming, GetTickCount());
    SendWakeLineSoon();
}

void CALLBACK RaiseHeldInterrupt(HWND, UINT, UINT_PTR timer, DWORD);

// The next held interrupt goes in `milliseconds` (at least one), unless its timer runs.
void HoldInterrupts(uint32_t milliseconds) {
    if (HeldInterruptTimer)
        return;
    HeldInterruptTimer = SetTimer(nullptr, 0, milliseconds ? milliseconds : 1, RaiseHeldInterrupt);
    // No timer to wait with: those held are dropped rather than raised at once.
    if (!HeldInterruptTimer)
        HeldInterrupts = 0;
}

void CALLBACK RaiseHeldInterrupt(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HeldInterruptTimer = 0;
    if (HeldInterrupts <= 0)
        return;
    if (!InterpreterRunning()) {
        HeldInterrupts = 0;
        return;
    }
    uint32_t wait = InterruptWait(InterruptTiming, GetTickCount());
    if (wait == 0) {
        --HeldInterrupts;
        RaiseInterrupt();
        wait = InterruptSpacingMilliseconds;
    }
    if (HeldInterrupts > 0)
        HoldInterrupts(wait);
}

} // namespace

void KeepRunningOnInterrupts() {
    SetConsoleCtrlHandler(KeepRunningOnBreak, TRUE);
}

void DropHeldInterrupts() {
    HeldInterrupts = 0;
}

void InterruptInterpreter() {
    if (!InterpreterRunning()) {
        PassStatusMessage("No toplevel is running: nothing to interrupt.");
        return;
    }
    uint32_t wait = InterruptWait(InterruptTiming, GetTickCount());
    if (HeldInterrupts > 0 || wait > 0) {
        ++HeldInterrupts;
        HoldInterrupts(wait);
        return;
    }
    RaiseInterrupt();
}
