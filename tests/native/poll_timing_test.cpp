// The poll period through a day's events: start, a phrase, its answer in pieces, quiet, a flood.
#include "console/poll_timing.h"

#include <gtest/gtest.h>

namespace {

// Drives one PollTiming through a table of sends and polls, checking the period after each step.
// State carries over from row to row, so the order and the rising times matter: a row's answer
// depends on the last output or send before it. Small output and a send bring the period to 10 ms,
// while a large chunk or a full second without news brings it to 100 ms.
TEST(PollTiming, PeriodFollowsSendsOutputAndQuiet) {
    enum Event { Sent, Polled };
    const struct {
        const char* name;
        Event event;
        uint32_t now;
        // Read for Polled rows only; a Sent row passes just its time.
        int64_t bytes;
        uint32_t period;
    } steps[] = {
        {"quiet start stays slow", Polled, 500, 0, 100},
        {"banner in a small piece", Polled, 600, 300, 10},
        {"quiet just under a second", Polled, 1599, 0, 10},
        {"a second of quiet", Polled, 1600, 0, 100},
        {"a phrase sent", Sent, 5000, 0, 10},
        {"no answer yet", Polled, 5010, 0, 10},
        {"answer piece", Polled, 5020, 40, 10},
        {"quiet counts from the last piece", Polled, 5900, 0, 10},
        {"flood chunk", Polled, 6000, LargeChunkBytes, 100},
        {"flood goes on", Polled, 6100, 900000, 100},
        {"its small end", Polled, 6200, 12, 10},
        {"quiet after the flood", Polled, 7200, 0, 100},
        {"sent across the tick counter's wrap", Sent, 0xFFFFFF00u, 0, 10},
        {"quiet across the wrap", Polled, 0x00000400u, 0, 100},
    };
    // One timing serves the whole table. Output at 600 keeps the fast period at 1599, 999 ms
    // later, and loses it at 1600. Across the wrap, unsigned subtraction gives 0x400 - 0xFFFFFF00
    // = 0x500, or 1280 ms, again past the second.
    PollTiming timing = NewPollTiming();
    EXPECT_EQ(SlowPollMilliseconds, timing.period);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.event == Sent)
            NoteTextSent(&timing, step.now);
        else
            NotePolled(&timing, step.now, step.bytes);
        EXPECT_EQ(step.period, timing.period);
    }
}

} // namespace
