// Error marking: once the prompt after an answer that reports a syntax error, an illegal
// character or an unbound value with its place has arrived, the failed phrase is recalled
// after that prompt with the reported characters selected. User-interface thread only (the
// output pump and the console's procedure call it).
#pragma once

#include <windows.h>

#include <cstdint>

// Given each chunk of output as it went into the console (NUL bytes already dropped). The
// chunks of one answer are gathered; when `promptArrived` (the output now ends with a prompt)
// the gathered report is examined and may send one of the MSG_MARK_* messages to `edit`.
void MarkErrorLocation(HWND edit, const char* chunk, int32_t length, bool promptArrived);
// Drops what was gathered: a new answer begins.
void ForgetErrorReport();

// The console's answer to a MSG_MARK_* message: recalls the phrase and selects characters
// n to m (m excluded) of it after the prompt. Returns 0.
LRESULT SelectErrorSpan(HWND edit, int n, int m);
