// The poll timer that drives the output pump, at the period poll_timing's rule sets: every
// 10 ms once text was sent and while output comes in small pieces, every 100 ms after a second
// without output or when a poll takes a large chunk. A thread timer of the user-interface
// thread; everything here runs on that thread.
#pragma once

#include <windows.h>

// The running timer, 0 before StartPollTimer.
extern UINT_PTR PollTimer;

// Starts the timer at the start-up period with `procedure`, which each tick calls (it runs the
// pump and whatever the program does after each poll); a new period restarts it with the same.
void StartPollTimer(TIMERPROC procedure);
// Text went to the toplevel (NoteTextSent): the polls run fast for its answer.
void SpeedUpPollForAnswer();
// Output waits to go in (`pending`) at the next polls: they run fast until it is in.
void NoteOutputPending(bool pending);
// A poll took `bytes` of output.
void NotePollResult(int bytes);
// The period PollTimer runs at now, in milliseconds.
UINT CurrentPollPeriod();
