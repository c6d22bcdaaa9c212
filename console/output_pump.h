// The pump's insertion into the console, which the backfill's pieces go through too.
#pragma once

#include <windows.h>

// One insertion of text[0..count) at `at` (OutputEnd or the backfill's place) with the user's
// selection and view kept on their text; returns the bytes that went in, and moves OutputEnd
// and the backfill's place along when they stand at or after `at`.
int InsertOnce(HWND edit, int at, const char* text, int count);
