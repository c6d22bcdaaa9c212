// When the output pump polls, as the fallback of the reader's wake on arrival and to put a
// large output in a piece a poll: every 10 ms from the moment text is sent and while output
// keeps coming in small pieces, and while output waits to go in; every 100 ms after about a
// second without output, or as soon as a poll finds a large chunk.
#pragma once

#include <cstdint>

constexpr uint32_t FastPollMilliseconds = 10;
constexpr uint32_t SlowPollMilliseconds = 100;
// Quiet time after which the poll slows down again.
constexpr uint32_t QuietBeforeSlowPoll = 1000;
// A poll that takes at least this much output slows the poll down.
constexpr int64_t LargeChunkBytes = 32768;

struct PollTiming {
    uint32_t period;     // the poll's period by the rule above, in milliseconds
    uint32_t lastActive; // tick count of the last text sent or small output taken
    bool pending;        // output waits to go in a piece a poll: the poll runs fast meanwhile
};

// The timing at start-up: slow, nothing sent yet.
PollTiming NewPollTiming();
// The period the timer runs at: `period`, or the fast one while output is pending.
uint32_t PollPeriod(const PollTiming* timing);
// Text was sent at `now` (milliseconds, any origin; wrap-around is allowed).
void NoteTextSent(PollTiming* timing, uint32_t now);
// A poll at `now` took `bytes` of output (0 for none).
void NotePolled(PollTiming* timing, uint32_t now, int64_t bytes);
