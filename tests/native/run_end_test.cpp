// The end of a toplevel run: which ends restart it, and the line its end leaves in the console.
#include "interp/run_end.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(RunEnd, DecidesByCodePromptAndRequest) {
    struct Case {
        uint32_t code;
        bool prompted;
        bool restartAsked;
        RunEndAction expected;
    } const cases[] = {
        {0, true, false, RunEndAction::Close},                     // #quit;;
        {2, true, false, RunEndAction::Restart},                   // Fatal error: exception
        {1, true, false, RunEndAction::Restart},                   // killed from outside
        {0xBFFFFFFFu, true, false, RunEndAction::Restart},         // just below the error codes
        {0xC0000000u, true, false, RunEndAction::Restart},         // the first error code
        {0xC0000005u, true, false, RunEndAction::Restart},         // access violation
        {0xFFFFFFFFu, true, false, RunEndAction::Restart},         // the last one
        {0, true, true, RunEndAction::Restart},                    // the old run of a restart
        {1, true, true, RunEndAction::Restart},                    // ended after the grace time
        {0xC0000005u, false, false, RunEndAction::StartupFailure}, // crash before the prompt
        {0xC0000005u, false, true, RunEndAction::StartupFailure},  // no restart loop
        {2, false, false, RunEndAction::StartupFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.expected, DecideRunEnd(c.code, c.prompted, c.restartAsked));
    }
}

TEST(RunEnd, EndLineNamesTheCrashOrTheExitCode) {
    struct Case {
        uint32_t code;
        const char* line;
    } const cases[] = {
        {0xC0000005u, "--- the toplevel crashed (0xC0000005, access violation); restarted ---"},
        {0xC00000FDu, "--- the toplevel crashed (0xC00000FD, stack overflow); restarted ---"},
        {0xC0000094u,
         "--- the toplevel crashed (0xC0000094, integer divide by zero); restarted ---"},
        {0xC0001234u, "--- the toplevel crashed (0xC0001234); restarted ---"},
        {2, "--- the toplevel ended with exit code 2; restarted ---"},
        {0xBFFFFFFFu, "--- the toplevel ended with exit code 3221225471; restarted ---"},
    };
    for (const Case& c : cases) {
        char line[128];
        EXPECT_EQ(std::strlen(c.line), FormatRunEndLine(c.code, line, sizeof line));
        EXPECT_STREQ(c.line, line);
    }
}

TEST(RunEnd, EndLineIsCutToItsBuffer) {
    char line[11];
    std::memset(line, 'x', sizeof line);
    EXPECT_EQ(10u, FormatRunEndLine(0xC0000005u, line, sizeof line));
    EXPECT_STREQ("--- the t", std::string(line).substr(0, 9).c_str());
    EXPECT_EQ('\0', line[10]);
    EXPECT_EQ(0u, FormatRunEndLine(0xC0000005u, line, 0));
}

} // namespace
