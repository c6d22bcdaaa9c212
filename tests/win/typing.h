// Typing into the console as the keyboard would: WM_CHAR for characters, WM_KEYDOWN and
// WM_KEYUP for keys, Ctrl and Shift held through the thread's keyboard state; and text put on
// the clipboard for a paste.
#pragma once

#include <windows.h>

#include <string>

void TypeText(const std::string& text);
void PressKey(WPARAM key);
void PressEnter();
void HoldCtrl(bool held);
void HoldShift(bool held);
// Ctrl+key, then Ctrl released.
void PressCtrlKey(WPARAM key);
// Shift+key, then Shift released.
void PressShiftKey(WPARAM key);
// Ctrl+V as the keyboard gives it: the key and the character 22, with Ctrl held.
void PressCtrlV();
// The clipboard then holds `text` as CF_TEXT; false when it could not be opened.
bool PutTextOnClipboard(const std::string& text);
// The clipboard's CF_TEXT, or "" when it holds none or cannot be opened.
std::string ClipboardText();
