// When an interrupt may be raised. An OCaml 5 toplevel that gets a second Ctrl+C while it is
// still handling the first (right after a stopped computation) raises Sys.Break outside its
// own handler and dies of it. So every interrupt asked for is raised, one event each, but
// never sooner than InterruptSpacingMilliseconds after the one before; those asked for
// sooner wait their turn.
#pragma once

#include <cstdint>

constexpr uint32_t InterruptSpacingMilliseconds = 300;

struct InterruptPace {
    bool raisedBefore;   // false until the first interrupt is raised
    uint32_t lastRaised; // its millisecond tick, which wraps around
};

// The milliseconds from tick `now` until the next interrupt may be raised; 0 when at once.
uint32_t InterruptWait(const InterruptPace& pace, uint32_t now);
// An interrupt was raised at `now`.
void NoteInterruptRaised(InterruptPace* pace, uint32_t now);
