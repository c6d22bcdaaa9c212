// Error marking: after a chunk that reports a syntax error, an illegal character or an
// unbound value with its place, the failed phrase is recalled after the new prompt with the
// reported characters selected.
#pragma once

#include <windows.h>

// Examines ReadBuffer after the chunk went into the console; may send one of the
// MSG_MARK_* messages to `edit`.
void MarkErrorLocation(HWND edit);
