// Entry point: the instance handle, and the files named on the command line, which are
// loaded once the toplevel has prompted. No show state.
#include "shell/given_files.h"
#include "shell/startup.h"

#include <cstdlib>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    for (int i = 1; i < __argc; ++i)
        GiveFile(__argv[i]);
    return RunKestrune(instance);
}
