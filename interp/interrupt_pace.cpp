// The spacing of interrupts; see interrupt_pace.h.
#include "interp/interrupt_pace.h"

uint32_t InterruptWait(const InterruptPace& pace, uint32_t now) {
    if (!pace.raisedBefore)
        return 0;
    uint32_t since = now - pace.lastRaised; // unsigned: right across the tick's wrap
    return since >= InterruptSpacingMilliseconds ? 0 : InterruptSpacingMilliseconds - since;
}

void NoteInterruptRaised(InterruptPace* pace, uint32_t now) {
    pace->raisedBefore = true;
    pace->lastRaised = now;
}
