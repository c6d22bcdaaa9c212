// The version questions. A round is shared by the threads of its questions and the
// user-interface thread, each holding a reference; the last one to let go frees it. Its
// answers and its `dropped` flag are under its lock, so a thread that finishes after the
// round was dropped neither stores nor posts.
#include "finding/version_question.h"
#include "ground/child_process.h"
#include "finding/opam.h"
#include "ground/pipe_answer.h"

#include "ground/status_bar.h"
#include "ground/wide_text.h"

#include <atomic>

namespace {

struct VersionRound {
    CRITICAL_SECTION lock;
    std::atomic<int> references;
    HWND window;
    UINT message;
    // Under the lock.
    bool dropped;
    std::vector<bool> answered;
    std::vector<std::string> versions;
};

struct VersionQuestion {
    VersionRound* round;
    size_t index;
    std::string exe;
};

// The user-interface thread's round, how many of its questions are out, and which answers
// it has taken.
VersionRound* Round;
size_t Outstanding;
std::vector<bool> Taken;

void LetGo(VersionRound* round) {
    if (--round->references > 0)
        return;
    DeleteCriticalSection(&round->lock);
    delete round;
}

// Runs `exe` -version hidden; its answer, or "" when it gave none in time.
std::string AskVersion(const std::string& exe) {
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!CreatePipe(&read, &write, &security, 0))
        return "";
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    std::wstring commandLine = Widen((QuoteArgument(exe) + " -version").c_str());
    std::wstring environment; // this program's
    // In a job that ends it, and what it starts, even when the program ends first.
    JobChild child;
    bool started = StartChildInJob(&commandLine, &environment, L"", nullptr, write, &child);
    CloseHandle(write);
    std::string answer;
    if (started) {
        // One short line, then the end: what came until then, a few kilobytes at most.
        if (ReadPipeAnswer(read, child.process, VersionPatienceMilliseconds, nullptr, nullptr,
                           &answer, 4096) != PipeAnswer::Ended)
            TerminateProcess(child.process, 1);
        CloseHandle(child.process);
    }
    if (child.job)
        CloseHandle(child.job);
    CloseHandle(read);
    std::string version;
    return started && ParseVersionAnswer(answer, &version) ? version : "";
}

DWORD WINAPI VersionThread(LPVOID parameter) {
    VersionQuestion* question = static_cast<VersionQuestion*>(parameter);
    std::string version = AskVersion(question->exe);
    VersionRound* round = question->round;
    EnterCriticalSection(&round->lock);
    if (!round->dropped) {
        round->answered[question->index] = true;
        round->versions[question->index] = version;
        PostMessageW(round->window, round->message, question->index, 0);
    }
    LeaveCriticalSection(&round->lock);
    LetGo(round);
    delete question;
    return 0;
}

void ShowAsked() {
    if (Outstanding == 0)
        ReleaseStatus(StatusState::AwaitingVersions);
    else
        HoldStatus(StatusState::AwaitingVersions, "Asking the toplevels their versions...", 300);
}

} // namespace

void AskVersions(const std::vector<std::string>& exes, HWND window, UINT message) {
    DropVersionQuestions();
    Round = new VersionRound();
    InitializeCriticalSection(&Round->lock);
    Round->references = 1;
    Round->window = window;
    Round->message = message;
    Round->dropped = false;
    Round->answered.assign(exes.size(), false);
    Round->versions.assign(exes.size(), "");
    Taken.assign(exes.size(), false);
    for (size_t i = 0; i < exes.size(); ++i) {
        if (exes[i].empty())
            continue;
        VersionQuestion* question = new VersionQuestion{Round, i, exes[i]};
        ++Round->references;
        HANDLE thread = CreateThread(nullptr, 0, VersionThread, question, 0, nullptr);
        if (!thread) {
            --Round->references;
            delete question;
            Round->answered[i] = true; // asked of no one: it does not answer
            Taken[i] = true;
            continue;
        }
        CloseHandle(thread);
        ++Outstanding;
    }
    ShowAsked();
}

bool TakeVersion(size_t index, std::string* version) {
    if (!Round)
        return false;
    EnterCriticalSection(&Round->lock);
    bool answered = index < Round->answered.size() && Round->answered[index];
    if (answered)
        *version = Round->versions[index];
    LeaveCriticalSection(&Round->lock);
    if (answered && !Taken[index]) {
        Taken[index] = true;
        --Outstanding;
        ShowAsked();
    }
    return answered;
}

void DropVersionQuestions() {
    if (!Round)
        return;
    EnterCriticalSection(&Round->lock);
    Round->dropped = true;
    LeaveCriticalSection(&Round->lock);
    LetGo(Round);
    Round = nullptr;
    Outstanding = 0;
    ShowAsked();
}
