// The assistant toplevel: a second, hidden toplevel started like the user's (the same command
// line, environment and folder: UserToplevelLaunch, without the user's init file) that answers
// questions about names, so that completion and F1 never write a byte into the user's session.
// And what the session itself defined, gathered from the user's toplevel's answers, with the
// `open` and folder directives the user's phrases imply, which the assistant is given before
// its next question (toplevel_answer.h: it never loads the user's libraries).
//
// The assistant is asked on a thread of its own (assistant_thread.h): a lookup that needs its
// answer asks and says so (Pending), and the answer comes back later as a message, after which
// the listener is told and asks again. Answers are cached until the assistant's environment
// changes. A question that fails (the assistant hung, crashed, or did not start in time) is
// said in the status bar, and the next one starts a new assistant; one that cannot start at
// all turns completion off, with a line in the status bar, until the user's toplevel is
// restarted or changed. While a question is out for more than AwaitedShownAfter, the status
// bar says what is awaited. User-interface thread only.
#pragma once

#include "assistant/toplevel_answer.h"

#include <cstdint>
#include <string>
#include <vector>

// The session: each chunk of the user's toplevel's output (an OutputListener); the items of
// an answer are read when its prompt arrives.
void NoteSessionOutput(const char* chunk, int32_t length, bool promptArrived);
// A phrase sent to the user's toplevel (as sent): its `open` and folder directives are given
// to the assistant.
void NoteSessionPhrase(const char* text);
// The items the session's answers named, oldest first.
const std::vector<NameItem>& SessionItems();
// The module paths the session opened, oldest first.
const std::vector<std::string>& SessionOpens();
// The last `#cd` the session's phrases held, as RepeatedDirectives gives it again: the
// session's working folder as far as its phrases tell; "" until one, and for a new toplevel.
const std::string& SessionFolderDirective();
// A new toplevel (restart, or another toplevel chosen): the session is forgotten, the
// assistant ended, its answers still to come dropped, and completion is on again.
void ForgetSession();

// How long a question may be out before the status bar says it is awaited.
constexpr uint32_t AwaitedShownAfter = 300;

enum class AssistantLookup {
    Found,   // the answer is known
    None,    // nothing is known: no such name or module, or completion is off
    Pending, // asked: the listener hears when the answer has come
};
// The members of the module at `path` (`#show_module`): Found with them in *members.
AssistantLookup AssistantModule(const std::string& path, const std::vector<NameItem>** members);
// The items `#show path` answers: Found with them (perhaps none) in *items.
AssistantLookup AssistantShow(const std::string& path, const std::vector<NameItem>** items);

// What the listener hears once answers have been taken.
enum class AssistantEvent {
    Answered, // answers came: a lookup that was Pending may be Found or None now
    Failed,   // a question failed (said in the status bar): what waited for it is given up
    Off,      // the assistant cannot start: completion is off, lookups give None
    Dropped,  // the session was forgotten: nothing asked will be answered
};
using AssistantListener = void (*)(AssistantEvent event);
// Set once by the start-up (the completion's resumption, a layer above).
void ListenToAssistant(AssistantListener listener);
// MSG_ASSISTANT_ANSWERED: takes the replies of the assistant's thread into the cache, then
// tells the listener.
void TakeAssistantAnswers();

// Ends the assistant at the program's end, waiting briefly for its thread.
void EndAssistant();
// The assistant's process id while one runs, else 0.
uint32_t AssistantProcessId();
