// How the user's toplevel is started, as the channel starts it (channel_win.cpp): the quoted
// interpreter path, OCAMLLIB from the library directory when it holds the library, and the
// folder the program started in. The assistant starts from this one description.
#include "interp/assistant.h"
#include "interp/interp.h"

#include "ground/wide_text.h"

#include <windows.h>

ToplevelLaunch UserToplevelLaunch() {
    ToplevelLaunch launch;
    launch.commandLine = L"\"" + Widen(InterpreterExe) + L"\"";
    // The channel sets the same variables in this process before it starts the toplevel, so
    // this process's environment is the toplevel's.
    if (LibraryDirFound)
        SetEnvironmentVariableW(L"OCAMLLIB", Widen(LibraryDir).c_str());
    launch.directory = Widen(StartDir);
    return launch;
}
