// The assistant toplevel: a second, hidden toplevel started like the user's (the same
// command line, environment and folder: UserToplevelLaunch) that answers questions about names, so
// that completion and F1 never write a byte into the user's session. And what the session itself
// defined, gathered from the user's toplevel's answers, with the `open` and load directives the
// user sent, which the assistant repeats before its next question.
//
// The assistant starts at the first question and answers each within a time limit; a question
// that fails (the assistant hung, crashed or cannot be reached) ends it, and the next question
// starts a new one. One that cannot start at all turns completion off, with a line in the
// status bar, until the user's toplevel is restarted or changed. User-interface thread only.
#pragma once

#include "interp/toplevel_answer.h"

#include <cstdint>
#include <string>
#include <vector>

// The session: each chunk of the user's toplevel's output (an OutputListener); the items of
// an answer are read when its prompt arrives.
void NoteSessionOutput(const char* chunk, int32_t length, bool promptArrived);
// A phrase sent to the user's toplevel (as sent): its `open` and load directives are kept.
void NoteSessionPhrase(const char* text);
// The items the session's answers named, oldest first.
const std::vector<NameItem>& SessionItems();
// The module paths the session opened, oldest first.
const std::vector<std::string>& SessionOpens();
// A new toplevel (restart, or another toplevel chosen): the session is forgotten, the
// assistant ended, and completion is on again.
void ForgetSession();

// How long the assistant may take to show its first prompt, and to answer one question.
constexpr uint32_t AssistantStartMilliseconds = 15000;
constexpr uint32_t AssistantAnswerMilliseconds = 2000;

// Whether completion is on (the assistant did not fail to start).
bool AssistantAvailable();
// Asks `question` (a directive without ";;", built only from IsNamePath names) and puts the
// output up to the next prompt in `answer`. False when the assistant is off, or could not
// answer in time (it is then ended).
bool AskAssistant(const std::string& question, std::string* answer);
// The members of the module at `path` (`#show_module`), cached until the assistant's
// environment changes; null when the assistant knows no such signature.
const std::vector<NameItem>* AssistantModule(const std::string& path);
// The items `#show path` answers; empty when none.
std::vector<NameItem> AssistantShow(const std::string& path);
// Ends the assistant now (at the program's end, and before a new one); nothing when none runs.
void EndAssistant();
// The assistant's process id while one runs, else 0.
uint32_t AssistantProcessId();
