// The console's bound: the trim sends the console's oldest text to the kept text before the
// console would pass ConsoleTextLimit or ConsoleLineLimit (TrimTranscript, MakeRoomFor and
// ClearConsole are in transcript.h).
#pragma once

#include <windows.h>

// True when `bytes` more would pass the console's bound, of bytes or of lines. The trim then
// runs before the insertion.
bool WouldOverflow(HWND edit, int bytes);
// The console's output before OutputEnd goes to the kept text, the user's input stays.
void KeepConsoleOutput(HWND edit);
