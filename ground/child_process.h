// The start-up record of a hidden process of a toplevel: no window shown, its standard input
// `input` and its output and errors both `output` (either may be null).
#pragma once

#include <windows.h>

inline STARTUPINFOW HiddenStartup(HANDLE input, HANDLE output) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    return startup;
}
