// Start-up in its fixed order, the message loop and shutdown. The program and the in-process
// test fixture run the same start-up (StartKestrune), differing only in the steps below.
// User-interface thread only.
#pragma once

#include <windows.h>

// The accelerator table, loaded at start-up; the message loop translates with it.
extern HACCEL AcceleratorTable;

// Registers the frame's and the transcript window's classes; false when either fails.
bool RegisterWindowClasses();
// Window classes, default font and colours, accelerator table.
bool InitResources(HACCEL* accelerators);

// What differs between the program's start-up and the test fixture's.
struct StartupSteps {
    // Makes and hides the console of the program's own, which the interpreter shares.
    void (*prepareConsole)();
    // Whether the frame is shown (SW_SHOW) or hidden (SW_HIDE) once made.
    bool showFrame;
    // The interpreter to run (UseInterpreter); null to find it (LocateInterpreter).
    const char* interpreter;
    // Whether the history of earlier runs is loaded.
    bool loadHistory;
};

// The steps of the program's start-up ending in the shown, maximized transcript window with
// its interpreter started. False when the resources or the frame could not be made.
bool StartKestrune(HINSTANCE instance, const StartupSteps& steps);

// The whole life of the program: start-up, message loop, shutdown. Returns the exit code.
int RunKestrune(HINSTANCE instance);
