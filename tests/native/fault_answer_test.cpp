// The debugger's answers to the interpreter's exceptions, event after event.
#include "interp/fault_answer.h"

#include <gtest/gtest.h>

namespace {

struct Event {
    uint32_t code;
    bool firstChance;
    FaultAnswer answer;
};

constexpr uint32_t AccessViolation = 0xC0000005;
constexpr uint32_t ControlC = 0x40010005;
constexpr uint32_t StackOverflow = 0xC00000FD;

TEST(FaultAnswer, SequencesOfEvents) {
    const std::vector<std::vector<Event>> sequences = {
        // Start-up breakpoint dismissed, then a crash: its handlers first, then the end.
        {{BreakpointException, true, FaultAnswer::Continue},
         {AccessViolation, true, FaultAnswer::PassOn},
         {AccessViolation, false, FaultAnswer::End}},
        // Ctrl+C reaches the interpreter's handler, as many times as it is pressed.
        {{BreakpointException, true, FaultAnswer::Continue},
         {ControlC, true, FaultAnswer::PassOn},
         {ControlC, true, FaultAnswer::PassOn}},
        // A later breakpoint is the interpreter's own: its handlers decide.
        {{BreakpointException, true, FaultAnswer::Continue},
         {BreakpointException, true, FaultAnswer::PassOn},
         {BreakpointException, false, FaultAnswer::End}},
        // A fault before the loader's breakpoint is passed on like any other.
        {{StackOverflow, true, FaultAnswer::PassOn},
         {BreakpointException, true, FaultAnswer::Continue}},
        // A handle closed twice is a failed call, as without a debugger, every time.
        {{BreakpointException, true, FaultAnswer::Continue},
         {InvalidHandleException, true, FaultAnswer::Continue},
         {InvalidHandleException, true, FaultAnswer::Continue}},
        // An exception handled by the interpreter needs nothing more.
        {{StackOverflow, true, FaultAnswer::PassOn}, {StackOverflow, true, FaultAnswer::PassOn}},
    };
    for (size_t s = 0; s < sequences.size(); ++s) {
        bool seen = false;
        for (size_t e = 0; e < sequences[s].size(); ++e) {
            const Event& event = sequences[s][e];
            EXPECT_EQ(event.answer, AnswerFault(event.code, event.firstChance, &seen))
                << "sequence " << s << ", event " << e;
        }
    }
}

} // namespace
