// The in-process program comes up with the real toplevel's banner in its console.
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "console/transcript.h"

#include <gtest/gtest.h>

TEST(ProgramInProcess, BannerAndPromptReachTheConsole) {
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    EXPECT_EQ(OcamlBanner(), ConsoleTextNow());
    StopProgram();
}
