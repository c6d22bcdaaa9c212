// The in-process program comes up with the real toplevel's banner in its console.
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "console/transcript.h"

#include <gtest/gtest.h>

TEST(ProgramInProcess, BannerAndPromptReachTheConsole) {
    ASSERT_TRUE(StartProgram(OcamlExe()));
    ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    EXPECT_EQ(OcamlBanner(), ConsoleTextNow());
    // The prompt's line: the banner's lines are above it.
    std::string banner = OcamlBanner();
    int lines = 0;
    for (size_t at = banner.find('\n'); at != std::string::npos; at = banner.find('\n', at + 1))
        ++lines;
    EXPECT_EQ(lines, InputAnchorLine);
    StopProgram();
}
