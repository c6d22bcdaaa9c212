// A toplevel waiting for input notices an interrupt only when a read returns to it, and a
// program's read_line reads on until a line ends: the line break that wakes it goes a moment
// after the event, once its handler has surely run; sent at once it could arrive first, and
// the interrupt would then eat the start of the next phrase instead. Read at the prompt it is
// thrown away with the interrupted phrase; left over after an interrupted computation or
// read_line, it is an empty first line of the next phrase (the console drops the continuation
// prompt it brings, and the error marking counts it).
#include "interp/wake_line.h"

#include "interp/interp.h"

#include <windows.h>

namespace {

constexpr UINT WakeDelayMilliseconds = 150;
const char WakeLine[] = "\n";
// How many have gone.
uint32_t WakeLines;

void SendWakeLine() {
    if (SendToInterpreter(WakeLine) > 0)
        ++WakeLines;
}

void CALLBACK SendWakeLineLater(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    SendWakeLine();
}

} // namespace

void SendWakeLineSoon() {
    if (!SetTimer(nullptr, 0, WakeDelayMilliseconds, SendWakeLineLater))
        SendWakeLine();
}

uint32_t WakeLinesSent() {
    return WakeLines;
}
