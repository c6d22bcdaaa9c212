// The assistant's questions on the user-interface thread's side, and what the session
// defined. Nothing here waits: a question goes to the assistant's thread, and its reply comes
// back through TakeAssistantAnswers. Each question is asked once while it is out; an answer is
// kept only when no directive was queued after the question, since a load or an open may change
// any answer.
#include "assistant/assistant.h"
#include "assistant/assistant_thread.h"
#include "assistant/doc_index.h"
#include "assistant/repeated_directives.h"
#include "finding/finding.h"

#include "ground/status_bar.h"

#include <map>
#include <string>

namespace {

// The session's items and opens.
std::vector<NameItem> SessionNames;
std::vector<std::string> OpenedModules;
std::string FolderDirective; // the last #cd the session was given
// The user's toplevel's output since the last prompt.
std::string SessionAnswer;
// An answer larger than this is program output, not a signature: what passes it is dropped.
constexpr size_t SessionAnswerLimit = 1 << 20;

// Set when the assistant could not start; cleared by ForgetSession.
bool AssistantOff;
// Whether this session's launch was handed to the assistant's thread.
bool LaunchGiven;
// Counts the directives queued in this session: an answer asked before the last is stale.
uint32_t DirectivesQueued;
uint32_t NextQuestionId = 1;

// A question out: what it asks and the directives queued before it.
struct Outstanding {
    std::string question;
    uint32_t directives;
};
std::map<uint32_t, Outstanding> Asked;
// The answers known, by question: the items read from them (a module's members for
// `#show_module`), and whether a `#show_module` named a signature.
struct KnownAnswer {
    bool found;
    std::vector<NameItem> items;
};
std::map<std::string, KnownAnswer> Answers;

AssistantListener Listener;

const char* const OffLine = "Completion is off: the assistant toplevel could not be started.";

std::string LastPart(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

// The Awaiting state while a question is out: what is awaited, shown once it took a moment.
void ShowAwaited() {
    if (Asked.empty()) {
        ReleaseStatus(StatusState::Awaiting);
        return;
    }
    HoldStatus(StatusState::Awaiting,
               AssistantProcessId() ? "Waiting for the assistant toplevel to answer..."
                                    : "Starting the assistant toplevel for completion...",
               AwaitedShownAfter);
}

bool Ask(const std::string& question) {
    for (const auto& out : Asked)
        if (out.second.question == question)
            return true; // once is enough
    if (!LaunchGiven) {
        // As the user's toplevel starts, but the user's init file runs only there.
        ToplevelLaunch launch = UserToplevelLaunch();
        launch.commandLine += L" -noinit";
        SetAssistantLaunch(launch);
        LaunchGiven = true;
    }
    uint32_t id = NextQuestionId++;
    if (!QueueAssistantRequest({AssistantWork::Question, question + ";;\n", id}))
        return false;
    Asked[id] = {question, DirectivesQueued};
    ShowAwaited();
    return true;
}

AssistantLookup Lookup(const std::string& question, const std::vector<NameItem>** items) {
    if (AssistantOff)
        return AssistantLookup::None;
    auto known = Answers.find(question);
    if (known != Answers.end()) {
        *items = &known->second.items;
        return known->second.found ? AssistantLookup::Found : AssistantLookup::None;
    }
    return Ask(question) ? AssistantLookup::Pending : AssistantLookup::None;
}

// The answer to `question` as the lookups keep it.
KnownAnswer Read(const std::string& question, const std::string& answer) {
    std::vector<NameItem> items = ReadAnswerItems(answer);
    if (question.compare(0, 13, "#show_module ") != 0)
        return {true, items};
    std::string name = LastPart(question.substr(13));
    for (const NameItem& item : items)
        if (item.kind == NameKind::Module && item.name == name && item.hasMembers)
            return {true, item.members};
    return {false, {}};
}

void TurnOff() {
    AssistantOff = true;
    PassStatusMessage(OffLine);
}

} // namespace

void NoteSessionOutput(const char* chunk, int32_t length, bool promptArrived) {
    if (chunk && length > 0 && SessionAnswer.size() < SessionAnswerLimit)
        SessionAnswer.append(chunk, static_cast<size_t>(length));
    if (!promptArrived)
        return;
    std::vector<NameItem> items = ReadAnswerItems(SessionAnswer);
    size_t from = SessionNames.size();
    SessionNames.insert(SessionNames.end(), items.begin(), items.end());
    SealModules(&SessionNames, from);
    SessionAnswer.clear();
}

void NoteSessionPhrase(const char* text) {
    if (!text)
        return;
    for (const AssistantDirective& directive : RepeatedDirectives(text)) {
        AssistantWork work = directive.kind == DirectiveKind::PackageFolders
                                 ? AssistantWork::PackageFolders
                                 : AssistantWork::Directive;
        QueueAssistantRequest({work, directive.text, 0});
        if (work == AssistantWork::Directive)
            NoteDocDirective(directive.text);
        ++DirectivesQueued;
        Answers.clear(); // a folder or an open may change any answer
        if (directive.text.compare(0, 5, "open ") == 0)
            OpenedModules.push_back(directive.text.substr(5, directive.text.size() - 5 - 3));
        if (directive.text.compare(0, 4, "#cd ") == 0)
            FolderDirective = directive.text;
    }
}

const std::string& SessionFolderDirective() {
    return FolderDirective;
}

const std::vector<NameItem>& SessionItems() {
    return SessionNames;
}

const std::vector<std::string>& SessionOpens() {
    return OpenedModules;
}

void ForgetSession() {
    ResetAssistantThread();
    ForgetDocFolders();
    SessionNames.clear();
    OpenedModules.clear();
    FolderDirective.clear();
    SessionAnswer.clear();
    AssistantOff = false;
    LaunchGiven = false;
    DirectivesQueued = 0;
    Asked.clear();
    Answers.clear();
    ReleaseStatus(StatusState::Awaiting);
    if (Listener)
        Listener(AssistantEvent::Dropped);
}

AssistantLookup AssistantModule(const std::string& path, const std::vector<NameItem>** members) {
    if (!IsNamePath(path) || !IsCapitalized(LastPart(path)))
        return AssistantLookup::None;
    return Lookup("#show_module " + path, members);
}

AssistantLookup AssistantShow(const std::string& path, const std::vector<NameItem>** items) {
    if (!IsNamePath(path))
        return AssistantLookup::None;
    return Lookup("#show " + path, items);
}

void ListenToAssistant(AssistantListener listener) {
    Listener = listener;
}

void TakeAssistantAnswers() {
    bool answered = false;
    bool failed = false;
    bool off = false;
    AssistantReply reply;
    while (TakeAssistantReply(&reply)) {
        auto out = Asked.find(reply.id);
        if (out == Asked.end())
            continue;
        Outstanding asked = out->second;
        Asked.erase(out);
        switch (reply.outcome) {
        case AssistantOutcome::Answered:
            if (asked.directives == DirectivesQueued)
                Answers[asked.question] = Read(asked.question, reply.answer);
            answered = true;
            break;
        case AssistantOutcome::Failed:
            failed = true;
            PassStatusMessage("The assistant toplevel did not answer: no completion this time.");
            break;
        case AssistantOutcome::StartTimedOut:
            failed = true;
            PassStatusMessage(
                "The assistant toplevel did not start in time: no completion this time.");
            break;
        case AssistantOutcome::CannotStart:
            off = true;
            TurnOff();
            break;
        }
    }
    ShowAwaited();
    if (!Listener || (!answered && !failed && !off))
        return;
    Listener(off      ? AssistantEvent::Off
             : failed ? AssistantEvent::Failed
                      : AssistantEvent::Answered);
}

void EndAssistant() {
    StopAssistantThread(500);
}

uint32_t AssistantProcessId() {
    return RunningAssistantId();
}
