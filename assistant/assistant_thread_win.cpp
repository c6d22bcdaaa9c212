// The assistant's thread and its process. The assistant has pipes of its own, no console (the
// user's interrupts never reach it) and a job object that ends it, and whatever it starts, with
// the program however the program ends. Work is done in the order queued; each wait on the
// assistant is bounded by its time limit and given up at once when the session changes, so a
// hung assistant costs the question asked of it and nothing else.
#include "assistant/assistant_thread.h"
#include "assistant/doc_index.h"
#include "ground/child_process.h"
#include "ground/pipe_answer.h"
#include "assistant/repeated_directives.h"

#include "ground/app_window.h"
#include "ground/files.h"
#include "ground/messages.h"

#include <atomic>
#include <deque>
#include <vector>

namespace {

// Made once by the user-interface thread before the thread starts; read-only after.
bool Prepared;
CRITICAL_SECTION Lock;
HANDLE WorkArrived; // auto-reset: set with each request and at a reset or a stop
HANDLE Thread;

// Under Lock: written by the user-interface thread, taken by the assistant's.
std::deque<AssistantRequest> Work;
ToplevelLaunch Launch;
bool Stopping;
// Under Lock: written by the assistant's thread, taken by the user-interface thread.
std::deque<AssistantReply> Replies;
bool ReplyPosted; // a MSG_ASSISTANT_ANSWERED waits, not yet followed by an empty take

// Counted up by each reset (under Lock); the assistant's thread works for SessionWorkedFor and
// gives up what it does as soon as the two differ.
std::atomic<uint32_t> Session{0};
std::atomic<bool> StopAsked{false};
std::atomic<uint32_t> AssistantId{0};

// The assistant's thread's own.
uint32_t SessionWorkedFor;
HANDLE AssistantProcess;
HANDLE AssistantInput;  // our end of its standard input
HANDLE AssistantOutput; // our end of its standard output and error
HANDLE AssistantJob;
std::vector<AssistantRequest> Kept; // the session's directives, in order
size_t KeptGiven;                   // how many of them the running assistant has had
// Set when a question could not be answered for want of an assistant: the questions queued
// behind it get the same reply without another try.
bool FailQueuedQuestions;
AssistantOutcome QueuedQuestionsOutcome;

bool GivenUp() {
    return StopAsked || Session != SessionWorkedFor;
}

bool EndsWithPrompt(const std::string& text) {
    size_t n = text.size();
    return n >= 2 && text[n - 2] == '#' && text[n - 1] == ' ' && (n == 2 || text[n - 3] == '\n');
}

void Reply(uint32_t id, AssistantOutcome outcome, std::string answer) {
    EnterCriticalSection(&Lock);
    // A reply of a session that ended is not for anyone.
    bool current = Session == SessionWorkedFor;
    if (current)
        Replies.push_back({id, outcome, std::move(answer)});
    bool post = current && !ReplyPosted;
    if (post)
        ReplyPosted = true;
    LeaveCriticalSection(&Lock);
    if (post && !PostMessageW(FrameWindow, MSG_ASSISTANT_ANSWERED, 0, 0)) {
        EnterCriticalSection(&Lock);
        ReplyPosted = false;
        LeaveCriticalSection(&Lock);
    }
}

// Ends the running assistant; `quit` first asks it to, as at the program's end.
void EndRun(bool quit) {
    if (quit && AssistantInput) {
        const char text[] = "#quit;;\n";
        WriteAll(AssistantInput, text, sizeof text - 1);
        if (AssistantProcess)
            WaitForSingleObject(AssistantProcess, 200);
    }
    if (AssistantProcess && WaitForSingleObject(AssistantProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(AssistantProcess, 1);
    CloseIfOpen(&AssistantInput);
    CloseIfOpen(&AssistantOutput);
    CloseIfOpen(&AssistantProcess);
    CloseIfOpen(&AssistantJob); // ends whatever the assistant started
    AssistantId = 0;
    KeptGiven = 0;
}

bool StartRun() {
    EnterCriticalSection(&Lock);
    ToplevelLaunch launch = Launch;
    LeaveCriticalSection(&Lock);
    if (launch.commandLine.empty())
        return false;
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    if (!CreatePipe(&childInput, &AssistantInput, &security, 0) ||
        !CreatePipe(&AssistantOutput, &childOutput, &security, 0)) {
        CloseIfOpen(&childInput);
        CloseIfOpen(&childOutput);
        EndRun(false);
        return false;
    }
    SetHandleInformation(AssistantInput, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(AssistantOutput, HANDLE_FLAG_INHERIT, 0);
    // StartChildInJob may write into the command line: the copy's.
    JobChild child;
    bool started = StartChildInJob(&launch.commandLine, &launch.environment, launch.directory,
                                   childInput, childOutput, &child);
    CloseHandle(childInput);
    CloseHandle(childOutput);
    if (!started) {
        EndRun(false);
        return false;
    }
    AssistantJob = child.job;
    AssistantProcess = child.process;
    AssistantId = child.id;
    return true;
}

enum class Exchanged { Answered, Failed, GivenUp };

// Writes `text` and reads the output up to the next prompt into *answer (the prompt dropped);
// anything but an answer ends the assistant.
Exchanged Exchange(const std::string& text, uint32_t milliseconds, std::string* answer) {
    answer->clear();
    PipeAnswer read = PipeAnswer::Ended;
    if (WriteAll(AssistantInput, text.data(), text.size()))
        read = ReadPipeAnswer(AssistantOutput, AssistantProcess, milliseconds, EndsWithPrompt,
                              GivenUp, answer);
    if (read == PipeAnswer::Done && EndsWithPrompt(*answer)) {
        answer->resize(answer->size() - 2);
        return Exchanged::Answered;
    }
    EndRun(false);
    return read == PipeAnswer::Cancelled ? Exchanged::GivenUp : Exchanged::Failed;
}

Exchanged Give(const AssistantRequest& directive) {
    std::string answer;
    if (directive.work == AssistantWork::Directive)
        return Exchange(directive.text, AssistantDirectiveMilliseconds, &answer);
    Exchanged asked =
        Exchange(PackageFoldersQuestion(directive.text), AssistantDirectiveMilliseconds, &answer);
    if (asked != Exchanged::Answered)
        return asked;
    for (const std::string& folder : ReadPackageFolders(answer)) {
        NoteDocFolder(folder); // the package's interfaces document its names
        std::string given;
        Exchanged added =
            Exchange(DirectoryDirective(folder), AssistantDirectiveMilliseconds, &given);
        if (added != Exchanged::Answered)
            return added;
    }
    return Exchanged::Answered;
}

// The directives the running assistant has not had yet.
Exchanged GiveKept() {
    while (AssistantProcess && KeptGiven < Kept.size()) {
        Exchanged given = Give(Kept[KeptGiven]);
        if (given != Exchanged::Answered)
            return given;
        ++KeptGiven;
    }
    return AssistantProcess ? Exchanged::Answered : Exchanged::Failed;
}

// A running assistant that has shown its first prompt and had the directives kept; otherwise
// the reply that the question gets instead, or GivenUp.
bool EnsureRunning(AssistantOutcome* failure, bool* givenUp) {
    *givenUp = false;
    if (AssistantProcess && WaitForSingleObject(AssistantProcess, 0) != WAIT_TIMEOUT)
        EndRun(false); // it ended since the last question: a new one answers this one
    if (!AssistantProcess) {
        if (!StartRun()) {
            *failure = AssistantOutcome::CannotStart;
            return false;
        }
        std::string banner;
        PipeAnswer read =
            ReadPipeAnswer(AssistantOutput, AssistantProcess, AssistantStartMilliseconds,
                           EndsWithPrompt, GivenUp, &banner);
        if (read != PipeAnswer::Done) {
            EndRun(false);
            *givenUp = read == PipeAnswer::Cancelled;
            *failure = read == PipeAnswer::TimedOut ? AssistantOutcome::StartTimedOut
                                                    : AssistantOutcome::CannotStart;
            return false;
        }
    }
    Exchanged given = GiveKept();
    *givenUp = given == Exchanged::GivenUp;
    *failure = AssistantOutcome::Failed;
    return given == Exchanged::Answered;
}

void Answer(const AssistantRequest& question) {
    if (FailQueuedQuestions) {
        Reply(question.id, QueuedQuestionsOutcome, "");
        return;
    }
    AssistantOutcome failure = AssistantOutcome::Failed;
    bool givenUp = false;
    if (!EnsureRunning(&failure, &givenUp)) {
        if (givenUp)
            return;
        Reply(question.id, failure, "");
        if (failure != AssistantOutcome::Failed) {
            FailQueuedQuestions = true;
            QueuedQuestionsOutcome = failure;
        }
        return;
    }
    std::string answer;
    Exchanged asked = Exchange(question.text, AssistantAnswerMilliseconds, &answer);
    if (asked == Exchanged::Answered)
        Reply(question.id, AssistantOutcome::Answered, std::move(answer));
    else if (asked == Exchanged::Failed)
        Reply(question.id, AssistantOutcome::Failed, "");
}

void Do(const AssistantRequest& request) {
    if (request.work == AssistantWork::Question) {
        Answer(request);
        return;
    }
    Kept.push_back(request);
    if (AssistantProcess && GiveKept() != Exchanged::Answered)
        EndRun(false); // the next question starts a new one, which is given them all
}

DWORD WINAPI AssistantThread(LPVOID) {
    for (;;) {
        WaitForSingleObject(WorkArrived, INFINITE);
        for (;;) {
            EnterCriticalSection(&Lock);
            bool stopping = Stopping;
            bool reset = Session != SessionWorkedFor;
            bool empty = Work.empty();
            AssistantRequest request = {};
            if (!stopping && !reset && !empty) {
                request = std::move(Work.front());
                Work.pop_front();
            }
            if (Work.empty())
                FailQueuedQuestions = false; // the work queued with the failure is done
            LeaveCriticalSection(&Lock);
            if (stopping) {
                EndRun(true);
                return 0;
            }
            if (reset) {
                EndRun(false);
                Kept.clear();
                FailQueuedQuestions = false;
                SessionWorkedFor = Session;
                continue;
            }
            if (empty)
                break;
            Do(request);
        }
    }
}

void Prepare() {
    if (Prepared)
        return;
    InitializeCriticalSection(&Lock);
    WorkArrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    Prepared = true;
}

} // namespace

void SetAssistantLaunch(const ToplevelLaunch& launch) {
    Prepare();
    EnterCriticalSection(&Lock);
    Launch = launch;
    LeaveCriticalSection(&Lock);
}

bool QueueAssistantRequest(const AssistantRequest& request) {
    Prepare();
    if (!Thread && WorkArrived)
        Thread = CreateThread(nullptr, 0, AssistantThread, nullptr, 0, nullptr);
    if (!Thread)
        return false;
    EnterCriticalSection(&Lock);
    Work.push_back(request);
    LeaveCriticalSection(&Lock);
    SetEvent(WorkArrived);
    return true;
}

bool TakeAssistantReply(AssistantReply* reply) {
    if (!Prepared)
        return false;
    EnterCriticalSection(&Lock);
    bool taken = !Replies.empty();
    if (taken) {
        *reply = std::move(Replies.front());
        Replies.pop_front();
    } else {
        ReplyPosted = false; // the next reply wakes the window again
    }
    LeaveCriticalSection(&Lock);
    return taken;
}

void ResetAssistantThread() {
    if (!Prepared)
        return;
    EnterCriticalSection(&Lock);
    Work.clear();
    Replies.clear();
    Launch = {};
    ++Session;
    LeaveCriticalSection(&Lock);
    SetEvent(WorkArrived);
}

void StopAssistantThread(uint32_t milliseconds) {
    if (!Prepared || !Thread)
        return;
    EnterCriticalSection(&Lock);
    Stopping = true;
    StopAsked = true;
    LeaveCriticalSection(&Lock);
    SetEvent(WorkArrived);
    WaitForSingleObject(Thread, milliseconds);
}

uint32_t RunningAssistantId() {
    return AssistantId;
}
