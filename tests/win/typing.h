// Typing into the console as the keyboard would: WM_CHAR for characters, WM_KEYDOWN and
// WM_KEYUP for keys, Ctrl held through the thread's keyboard state.
#pragma once

#include <windows.h>

#include <string>

void TypeText(const std::string& text);
void PressKey(WPARAM key);
void PressEnter();
void HoldCtrl(bool held);
// Ctrl+key, then Ctrl released.
void PressCtrlKey(WPARAM key);
