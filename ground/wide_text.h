// The program's UTF-8 at the edge of the wide Windows API: every path, registry string, box,
// list entry and window text crosses here (the console's own text crosses in code_view.h),
// by the rules of utf8.h. User-interface thread or any other: nothing here keeps state.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// UTF-8 (null reads as empty) as a wide string, and back.
std::wstring Widen(const char* utf8);
std::wstring Widen(const char* utf8, int bytes);
std::string Narrow(const wchar_t* wide);
std::string Narrow(const wchar_t* wide, int units);

// `utf8` into out[0..capacity) units with its terminator; false, with `out` emptied, when it
// does not fit (capacity 0 writes nothing).
bool WidenInto(const char* utf8, wchar_t* out, size_t capacity);
// `wide` into out[0..capacity) bytes with its terminator; false, with `out` emptied, when it
// does not fit (capacity 0 writes nothing).
bool NarrowInto(const wchar_t* wide, char* out, size_t capacity);

// A window's text (a caption, a dialog item, a control) set from and read as UTF-8.
void SetWindowTextUtf8(HWND window, const char* utf8);
std::string WindowTextUtf8(HWND window);
// Inserts `utf8` as entry `index` of a list box (LB_INSERTSTRING); returns its index, or
// LB_ERR.
int InsertListBoxText(HWND list, int index, const char* utf8);
