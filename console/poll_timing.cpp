// The poll period's rule, apart from the timer that applies it so it can be checked without one.
#include "console/poll_timing.h"

PollTiming NewPollTiming() {
    return {SlowPollMilliseconds, 0, false};
}

uint32_t PollPeriod(const PollTiming* timing) {
    return timing->pending ? FastPollMilliseconds : timing->period;
}

void NoteTextSent(PollTiming* timing, uint32_t now) {
    timing->period = FastPollMilliseconds;
    timing->lastActive = now;
}

void NotePolled(PollTiming* timing, uint32_t now, int64_t bytes) {
    if (bytes >= LargeChunkBytes) {
        timing->period = SlowPollMilliseconds;
        timing->lastActive = now;
    } else if (bytes > 0) {
        timing->period = FastPollMilliseconds;
        timing->lastActive = now;
    } else if (now - timing->lastActive >= QuietBeforeSlowPoll) {
        timing->period = SlowPollMilliseconds;
    }
}
