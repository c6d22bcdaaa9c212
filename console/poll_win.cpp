// The poll timer: poll_timing's rule decides the period, this side applies it to the thread
// timer, which cannot change its period in place and is replaced by a new one instead.
#include "console/poll.h"

#include "console/poll_timing.h"

UINT_PTR PollTimer;

namespace {

// The rule's state, the period PollTimer runs at and what it calls.
PollTiming PumpTiming = NewPollTiming();
UINT PollTimerPeriod;
TIMERPROC PollProcedure;

void RunPollTimer(UINT period) {
    PollTimer = SetTimer(nullptr, 0, period, PollProcedure);
    PollTimerPeriod = period;
}

void ApplyPollPeriod() {
    UINT period = PollPeriod(&PumpTiming);
    if (!PollTimer || period == PollTimerPeriod)
        return;
    KillTimer(nullptr, PollTimer);
    RunPollTimer(period);
}

} // namespace

void StartPollTimer(TIMERPROC procedure) {
    PollProcedure = procedure;
    RunPollTimer(PollPeriod(&PumpTiming));
}

void SpeedUpPollForAnswer() {
    NoteTextSent(&PumpTiming, GetTickCount());
    ApplyPollPeriod();
}

void NoteOutputPending(bool pending) {
    PumpTiming.pending = pending;
    ApplyPollPeriod();
}

void NotePollResult(int bytes) {
    NotePolled(&PumpTiming, GetTickCount(), bytes);
    ApplyPollPeriod();
}

UINT CurrentPollPeriod() {
    return PollTimerPeriod;
}
