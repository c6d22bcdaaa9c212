// Answering the common dialogs a command opens, as a user would, from a watcher thread while
// the command's modal loop runs on the test's thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Runs `act` on this thread while a watcher answers the modal window it opens (null when
// none appeared in time).
void WhileModal(const std::function<void()>& act, const std::function<void(HWND)>& answer);
// Types `name` (UTF-8) into a file dialog's name box and presses its OK button.
void ChooseFileName(HWND dialog, const std::string& name);
void Cancel(HWND dialog);
