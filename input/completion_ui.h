// Tab and F1 in the input area: the completion of the identifier before the caret, with the
// small list under the caret when several names fit, and the tip that shows a name's type or
// signature. Names come from the session's answers first, then from the assistant toplevel
// (interp/assistant.h). User-interface thread only.
#pragma once

#include <windows.h>

#include <string>

// The window class of the completion list: a popup that holds one list box, never activated,
// so the keyboard stays with the console.
constexpr wchar_t CompletionListClass[] = L"KestruneCompletions";

// Tab at a prompt: a single completion goes in at once, several open the list; with nothing
// to complete (a line's start, after a blank, an unknown name, completion off) two blanks go in
// as the indentation does.
void CompleteAtCaret(HWND edit);
// F1: a tip under the caret (type_tip.h) showing the type or signature of the name under the
// caret, or saying that none is known.
void ShowNameHelp(HWND edit);
// The type or signature of the name at `position` of the console, as F1 shows it: "" when no
// name stands there or none is known.
std::string TypeOfNameAt(HWND edit, int position);

bool CompletionListShown();
void HideCompletionList();
// While the list is shown, the console's procedure hands it each message first: Up and Down
// walk it, Enter and Tab take the name, Esc dismisses it, and any other key or character, or a
// change of the text, the selection or the view under it, dismisses it and goes on as usual
// (false). True when the message was taken, with its result.
bool CompletionListTakesMessage(HWND edit, UINT message, WPARAM wParam, LRESULT* result);
