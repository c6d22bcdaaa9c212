// Error marking: after a chunk that reports a syntax error, an illegal character or an
// unbound value with its place, the failed phrase is recalled after the new prompt with the
// reported characters selected.
#pragma once

#include <windows.h>

// Examines ReadBuffer after the chunk went into the console and the prompt test; may send
// one of the MSG_MARK_* messages to `edit`.
void MarkErrorLocation(HWND edit);

// The console's answer to a MSG_MARK_* message: recalls the phrase and selects characters
// n to m (m excluded) of it after the prompt. Returns 0.
LRESULT SelectErrorSpan(HWND edit, int n, int m);
