// Entry point. Only the instance handle is used: no command line, no show state.
#include "shell/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return RunKestrune(instance);
}
