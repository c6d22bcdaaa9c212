// Test runner of the Windows tests. A test that must watch the program end (exit codes,
// fatal errors) runs a piece of it in a child copy of this executable:
// `win_tests.exe --child NAME` runs the child routine NAME and exits with its result.
#include "tests/win/children.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChildRoutine(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
