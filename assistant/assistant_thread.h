// The assistant toplevel's own thread: it starts the hidden toplevel, gives it the session's
// directives, writes each question and reads its answer within its time limit, and ends the
// toplevel when it hangs or breaks, so that the user-interface thread never waits on it. That
// thread queues the work and takes the replies, which this one announces by posting
// MSG_ASSISTANT_ANSWERED to FrameWindow, at most one waiting at a time.
//
// Shared state: the queues, the launch and the session under one lock (the user-interface
// thread writes the work and the launch, this thread the replies); the process id and the
// session are atomic. The process, its pipes and the directives given belong to this thread.
#pragma once

#include "finding/finding.h"

#include <cstdint>
#include <string>

// How long the assistant may take to show its first prompt, to take a directive (loading
// topfind, asking it for folders), and to answer one question.
constexpr uint32_t AssistantStartMilliseconds = 15000;
constexpr uint32_t AssistantDirectiveMilliseconds = 15000;
constexpr uint32_t AssistantAnswerMilliseconds = 2000;

enum class AssistantWork {
    Directive,      // `text` is given as it is
    PackageFolders, // `text` is a package list: its folders are asked of topfind, then given
    Question,       // `text` is written and its answer, up to the next prompt, replied
};
struct AssistantRequest {
    AssistantWork work;
    std::string text;
    uint32_t id;
};
enum class AssistantOutcome {
    Answered,      // `answer` holds the output up to the prompt, which is dropped
    Failed,        // no answer in time, or the assistant broke: it was ended
    StartTimedOut, // it showed no prompt in time: it was ended
    CannotStart,   // it could not be started, or ended before its first prompt
};
struct AssistantReply {
    uint32_t id;
    AssistantOutcome outcome;
    std::string answer;
};

// The launch every assistant of this session starts from (a copy of the user's toplevel's),
// given before the session's first question.
void SetAssistantLaunch(const ToplevelLaunch& launch);
// Queues `request`, starting the thread at the first; false when no thread could be made. A
// directive is kept for every assistant started from now on in this session, and given at once
// to one that runs; a question starts the assistant when none runs. A question that cannot be
// answered because the assistant cannot start is replied at once, with every other question
// already queued.
bool QueueAssistantRequest(const AssistantRequest& request);
// The next reply of this session, oldest first; false when none waits. Called for
// MSG_ASSISTANT_ANSWERED, which is posted again only once this has returned false.
bool TakeAssistantReply(AssistantReply* reply);
// A new session (a restart): the running assistant is ended, the work queued and the
// directives kept are dropped, a question being asked is given up. Returns at once.
void ResetAssistantThread();
// At the program's end: the assistant is asked to quit and ended; the thread is waited for up
// to `milliseconds`.
void StopAssistantThread(uint32_t milliseconds);
// The assistant's process id while one runs, else 0. Any thread.
uint32_t RunningAssistantId();
