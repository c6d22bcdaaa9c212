// Small reads and moves on an edit control, each one message: the line of a character, a
// line's start and length, the line count, the text length, the selection, and a line read at
// the control's own length. Call them on the thread that owns the control (the user-interface
// thread): each is a SendMessage that the control answers at once.
#pragma once

#include <windows.h>

// The zero-based line that holds character `index` (EM_LINEFROMCHAR); -1 is the caret's line.
int LineFromChar(HWND edit, int index);
// The line that holds the caret, or the selection's start.
int CaretLine(HWND edit);
// The character index where line `line` starts (EM_LINEINDEX); -1 when there is no such line.
int LineIndex(HWND edit, int line);
// The length of the line that holds character `index`, its line break not counted.
int LineLength(HWND edit, int index);
// The number of lines; an empty control has one.
int LineCount(HWND edit);
// The number of characters in the control, each CR LF counted as two.
int TextLength(HWND edit);
// The selection's bounds, lower first; equal for a bare caret.
void GetSelection(HWND edit, int* start, int* end);
// Selects [start, end); start == end places the caret.
void SetSelection(HWND edit, int start, int end);

// Line `line` into `buffer`, at most `capacity` characters (0 to 0xFFFF, the capacity word
// EM_GETLINE takes; a larger one is cut to it): `buffer` holds at least capacity + 2 bytes, the
// word going in its first two. Writes a terminating NUL and returns the number of characters
// read (0 for an empty line or a line past the last; a count outside 0..capacity reads as 0).
int ReadLineInto(HWND edit, int line, char* buffer, int capacity);
// A new text (free()) of line `line`, read whole at the line's own length even past
// EM_GETLINE's reach; its length in *length. An empty text for a line past the last.
char* ReadWholeLine(HWND edit, int line, int* length);
