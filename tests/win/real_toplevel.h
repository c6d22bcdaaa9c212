// A test with the in-process program running the real toplevel, its banner's prompt in the
// console before the test body starts.
#pragma once

#include "tests/win/harness.h"
#include "tests/win/program.h"

#include <gtest/gtest.h>

class RealToplevelTest : public testing::Test {
  protected:
    // Hidden windows take typing faster but collect no update region; paint tests show them.
    virtual bool Visible() {
        return false;
    }
    void SetUp() override {
        ASSERT_TRUE(StartProgram(OcamlExe(), Visible()));
        ASSERT_TRUE(WaitForPrompt()) << ConsoleTextNow();
    }
    void TearDown() override {
        StopProgram();
    }
};
