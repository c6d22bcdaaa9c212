// Child routines of the Windows tests: pieces of the program run in a process of their own
// (see main.cpp), started with StartTestChild.
#pragma once

#include "tests/win/harness.h"

int RunChildRoutine(const char* name);

// Starts this test executable as `--child name`.
bool StartTestChild(Child* child, const char* name,
                    const std::vector<std::string>& environment = {});
