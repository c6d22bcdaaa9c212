// Tab and F1 in the input area: the completion of the identifier before the caret, with the
// small list under the caret when several names fit, and the tip that shows a name's type or
// signature. Names come from the session's answers first, then from the assistant toplevel
// (assistant/assistant.h), whose answers come later: the Tab or F1 waits for them without holding
// the window, and goes on once they have come if the caret and the text are as they were.
// User-interface thread only.
#pragma once

#include <windows.h>

#include "assistant/assistant.h"
#include <string>
#include <vector>

// Tab at a prompt: a single completion goes in, several first put in the part they all share
// and then open the list of them; with nothing to complete (a line's start, after a blank, an
// unknown name, completion off) two blanks go in as the indentation does. When the assistant must
// be asked, nothing happens until its answers have come.
void CompleteAtCaret(HWND edit);
// F1: a tip under the caret (type_tip.h) showing the type or signature of the name under the
// caret, or saying that none is known; after the assistant's answer when it must be asked.
// `edit` is the console's control or an editor's view.
void ShowNameHelp(HWND edit);
// The type or signature of the name at `position` of the console, as F1 shows it: "" when no
// name stands there, none is known, or the assistant is still asked about it. *docName is the
// name when it is a library's, whose doc the tip may show, else "".
std::string TypeOfNameAt(HWND edit, int position, std::string* docName);
// The assistant's listener: a Tab or F1 that waits goes on when answers came (or completion
// went off) and the console is as it was; otherwise it is given up.
void ResumeNameQuestion(AssistantEvent event);
// Whether a Tab or F1 waits for the assistant.
bool NameQuestionWaits();

// The list is the console control's own (code_view.h's choices).
bool CompletionListShown();
void HideCompletionList();
// The names the list shows now, in its order; none when it is closed.
std::vector<std::string> CompletionListNames();
// The console's procedure hands it each message first. While the list is shown Up, Down, Page
// Up and Page Down walk it, Enter and Tab take the highlighted name, Esc dismisses it (its
// character, which follows, is taken too, so that the input stays), a character or Backspace
// goes on to the input (false) and FollowCompletionList then narrows the list; any other key,
// or a change of the selection or the view under it, dismisses it and goes on as usual
// (false). True when the message was taken, with its result.
bool CompletionListTakesMessage(HWND edit, UINT message, WPARAM wParam, LRESULT* result);
// After a character went into the input: the list shows only the names that still start with
// what was typed, and closes when none does.
void FollowCompletionList(HWND edit);
// The text of the tip beside the list, "" when none shows.
std::string CompletionTipShown();
// What the tip beside the list says of the highlighted name `name` (a member of the module the
// list completes in, or a bare name): its type or signature, "" when none is known; under it, a
// library name's first sentence of its doc, once its interface is read (assistant/doc_index.h).
std::string HighlightedNameTip(const std::string& name);
// The same of `name` as a member of module `path` ("" for a bare name).
std::string ListedNameTip(const std::string& path, const std::string& name);
// More interfaces are read: the tip beside the list says its name's doc line, if it has come.
void RefreshListTip();
// The list of another view of code (an editor's, shown by its own control): the tip beside it
// says of its highlighted name, a member of `path`, what the console's says; none when nothing
// is known of it. Hidden again when the list closes.
void FollowListHighlight(HWND edit, const std::string& path);
void HideListHighlightTip();
