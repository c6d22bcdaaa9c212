// Test runner of the Windows tests. A test that must watch the program end (exit codes,
// fatal errors) runs a piece of it in a child copy of this executable:
// `win_tests.exe --child NAME` runs the child routine NAME and exits with its result.
#include "tests/win/children.h"
#include "tests/win/harness.h"

#include "appearance/appearance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    // Written as it comes: a test that CTest ends at its timeout still shows how far it got.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChildRoutine(argv[2]);
    // The program keeps its history under APPDATA: each test starts without one, and the
    // children it starts share its own.
    std::string appData = TempDir() + "\\appdata";
    CreateDirectoryA(appData.c_str(), nullptr);
    SetEnvironmentVariableA("APPDATA", appData.c_str());
    // Nor the font and colours an earlier test chose.
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Objective Caml", 0, KEY_SET_VALUE, &key) ==
        ERROR_SUCCESS) {
        for (const char* name : {FontFaceSetting, FontSizeSetting, FontStyleSetting,
                                 TextColourSetting, BackColourSetting})
            RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
