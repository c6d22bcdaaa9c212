// Steps that several Windows tests take, each with its own checks (GoogleTest's assertions,
// which is why they are not in harness.*, program.* or typing.*: the benches build those
// without GoogleTest).
#pragma once

#include "tests/win/harness.h"

#include <gtest/gtest.h>

#include <string>

// In the program run in the test process (program.h):
// Types the phrase, Enter, and waits for the prompt after its echo (ASSERTs that it came).
void EnterAwaitingPrompt(const std::string& phrase);
// Types the phrase, Enter, and waits for the prompt after `answer` (ASSERTs that it came).
void EnterAwaitingAnswer(const std::string& phrase, const std::string& answer);
// Tab as the keyboard gives it: the key, its character, the key's release; then the messages
// until the assistant's answers, if it had to be asked, have come and the Tab went on.
void PressConsoleTab();

// Of kestrune.exe run as a child:
// Closes kestrune.exe as Exit does: Yes to its question "Quit Kestrune?", then a clean end.
void CloseWithYes(Child* program);

// A test of kestrune.exe's own choice of toplevel: KESTRUNE_OCAML names one, and no stored
// path is left from another test, before or after.
class StoredPathTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(OcamlExe().empty()) << "KESTRUNE_OCAML names no interpreter";
        ClearInterpreterPaths();
    }
    void TearDown() override {
        ClearInterpreterPaths();
    }
};
