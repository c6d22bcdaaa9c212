// The console's text boundary: every read of the edit control's text and every insertion goes
// through here, converted between the program's UTF-8 and the control's UTF-16 by the rules of
// utf8.h, and every other read or move is one wide message. Positions (indexes, lengths,
// selections) count UTF-16 units, as the control does; texts in and out are UTF-8. Call them on
// the thread that owns the control (the user-interface thread).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The zero-based line that holds character `index` (EM_LINEFROMCHAR); -1 is the caret's line.
int LineFromChar(HWND edit, int index);
// The index where line `line` starts (EM_LINEINDEX); -1 when there is no such line.
int LineIndex(HWND edit, int line);
// The length in units of the line that holds index `index`, its line break not counted.
int LineLength(HWND edit, int index);
// The number of lines; an empty control has one.
int LineCount(HWND edit);
// The number of units in the control, each CR LF counted as two.
int TextLength(HWND edit);
// The selection's bounds, lower first; equal for a bare caret.
void GetSelection(HWND edit, int* start, int* end);
// Selects [start, end); start == end places the caret.
void SetSelection(HWND edit, int start, int end);
// The first line in view (EM_GETFIRSTVISIBLELINE).
int FirstVisibleLine(HWND edit);
// Scrolls the caret into view (EM_SCROLLCARET), or the view by `lines` (EM_LINESCROLL).
void ScrollCaretIntoView(HWND edit);
void ScrollLines(HWND edit, int lines);
// The most units the control takes (EM_GETLIMITTEXT).
uint32_t TextLimit(HWND edit);

// A new text (free()) of line `line` in UTF-8, read whole at the line's own length even past
// EM_GETLINE's 16-bit reach; its length in bytes in *length. An empty text for a line past the
// last.
char* ReadWholeLine(HWND edit, int line, int* length);
// The control's units [from, to) (clamped to the text) in UTF-8 in *text: the one reader of
// the control's text, line by line over a few lines, else through one copy of the text up to
// `to`; `to` < 0 reads to the end. False, with *text empty, when a copy could not be made
// (memory).
bool ReadTextRange(HWND edit, int from, int to, std::string* text);

// Where the core's byte positions meet the control's units. `text` is what ReadTextRange read
// from unit `unitStart` on. UnitOfTextByte: the unit of the control at which byte `byte` of the
// text stands; TextByteOfUnit: the byte of the text at which the character holding unit `unit`
// of the control starts (clamped to the text). SelectTextBytes selects bytes [from, to) of the
// text and scrolls them into view.
int UnitOfTextByte(const std::string& text, int unitStart, int32_t byte);
int32_t TextByteOfUnit(const std::string& text, int unitStart, int unit);
void SelectTextBytes(HWND edit, const std::string& text, int unitStart, int32_t from, int32_t to);

// Replaces the selection with `utf8` (null or empty removes it); `undoable` as EM_REPLACESEL's
// flag. Returns the units the text took.
int ReplaceSelection(HWND edit, const char* utf8, bool undoable);
// Replaces the selection with the terminated `units` as they are (no conversion: the pump
// converts once and may insert what it converted in parts).
void ReplaceSelectionWide(HWND edit, const wchar_t* units, bool undoable);
// One character typed into the control: its UTF-16 units as WM_CHAR messages (a character
// outside the Basic Multilingual Plane as its two surrogates), through the control's own
// procedure and whatever subclasses it.
void SendCharacter(HWND edit, char32_t character);
