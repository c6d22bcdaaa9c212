// The spacing of interrupts: the first at once, the next no sooner than the spacing after.
#include "interp/interrupt_pace.h"

#include <gtest/gtest.h>

namespace {

TEST(InterruptPace, WaitsUntilTheSpacingHasPassed) {
    constexpr uint32_t S = InterruptSpacingMilliseconds;
    struct Case {
        const char* name;
        // Tells "none raised yet" from a raise at tick 0; while it is false, `lastRaised` has no
        // say in the wait.
        bool raisedBefore;
        uint32_t lastRaised;
        uint32_t now;
        uint32_t wait;
    };
    // Elapsed time is the unsigned difference of the two ticks, so it stays right across the wrap:
    // from 0xFFFFFF00 to 0x0000000A is 0x100 + 0xA = 0x10A, or 266 milliseconds.
    const Case cases[] = {
        {"the first at once", false, 0, 12345, 0},
        {"right after one", true, 1000, 1000, S},
        {"part of the way", true, 1000, 1100, S - 100},
        {"one millisecond short", true, 1000, 1000 + S - 1, 1},
        {"just after the spacing", true, 1000, 1000 + S, 0},
        {"long after", true, 1000, 900000, 0},
        {"across the tick's wrap", true, 0xFFFFFF00u, 0x0000000Au, S - 0x10A},
        {"after the wrap, long after", true, 0xFFFFFF00u, 0x00001000u, 0},
    };
    for (const Case& c : cases) {
        InterruptPace pace = {c.raisedBefore, c.lastRaised};
        EXPECT_EQ(c.wait, InterruptWait(pace, c.now)) << c.name;
    }
}

TEST(InterruptPace, EachRaiseStartsTheSpacingAgain) {
    InterruptPace pace = {};
    EXPECT_EQ(0u, InterruptWait(pace, 50));
    // Asking for the wait records nothing; only this call starts the spacing.
    NoteInterruptRaised(&pace, 50);
    EXPECT_EQ(InterruptSpacingMilliseconds, InterruptWait(pace, 50));
    NoteInterruptRaised(&pace, 50 + InterruptSpacingMilliseconds);
    // The second raise was at 50 + spacing and the question comes at 60 + spacing, so 10
    // milliseconds have passed. Counted from the first raise, the wait would already be 0.
    EXPECT_EQ(InterruptSpacingMilliseconds - 10,
              InterruptWait(pace, 60 + InterruptSpacingMilliseconds));
}

} // namespace
