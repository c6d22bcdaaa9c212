// The debugger's answer to the interpreter's exceptions; see fault_answer.h.
#include "interp/fault_answer.h"

FaultAnswer AnswerFault(uint32_t code, bool firstChance, bool* loaderBreakpointSeen) {
    // Tested before the codes, so even a breakpoint or an invalid handle ends the run on its
    // second chance.
    if (!firstChance)
        return FaultAnswer::End;
    if (code == InvalidHandleException)
        return FaultAnswer::Continue;
    // Later breakpoints fall through to PassOn.
    if (code == BreakpointException && !*loaderBreakpointSeen) {
        *loaderBreakpointSeen = true;
        return FaultAnswer::Continue;
    }
    return FaultAnswer::PassOn;
}
