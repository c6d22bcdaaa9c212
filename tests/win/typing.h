// Typing into the console as the keyboard would: WM_CHAR for characters, WM_KEYDOWN and
// WM_KEYUP for keys, Ctrl and Shift held through the thread's keyboard state (the clipboard's
// text for a paste is put there with harness.h).
#pragma once

#include <windows.h>

#include "tests/win/harness.h"

#include <string>
#include <vector>

// Types UTF-8 text: one WM_CHAR per UTF-16 unit, sent (a character outside the Basic
// Multilingual Plane as its two surrogates, high first, as an IME delivers it).
void TypeText(const std::string& text);
void PressKey(WPARAM key);
void PressEnter();
// Types the phrase's lines, each finished with Enter, and waits until the program has taken the
// answer's prompt; false when none came within 30 s.
bool EnterPhrase(const std::vector<std::string>& lines);
// What stands after the prompt.
std::string InputAfterPrompt();
// Replaces the whole input with `text` (typed).
void RetypeInput(const std::string& text);
void HoldCtrl(bool held);
void HoldShift(bool held);
// Ctrl+key, then Ctrl released.
void PressCtrlKey(WPARAM key);
// Shift+key, then Shift released.
void PressShiftKey(WPARAM key);
// Ctrl+V as the keyboard gives it: the key and the character 22, with Ctrl held.
void PressCtrlV();
// PutTextOnClipboard and ClipboardText are in harness.h.
