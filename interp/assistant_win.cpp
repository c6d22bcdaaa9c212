// The assistant toplevel's process and its questions, and what the session defined. The
// assistant has pipes of its own, no console (the user's interrupts never reach it) and a job
// object that ends it with the program, however the program ends. A question is written and
// its answer read on the user-interface thread, bounded by a time limit: the answers are a few
// kilobytes at most, so the wait is short, and nothing of the user's channel is touched.
#include "interp/assistant.h"
#include "interp/hidden_startup.h"
#include "interp/interp.h"

#include "ground/status_bar.h"

#include <windows.h>

#include <map>
#include <string>

namespace {

// The session's items and opens, and the directives the assistant repeats (in the order sent).
std::vector<NameItem> SessionNames;
std::vector<std::string> OpenedModules;
std::vector<std::string> AssistantDirectives;
// The user's toplevel's output since the last prompt.
std::string SessionAnswer;
// An answer larger than this is program output, not a signature: what passes it is dropped.
constexpr size_t SessionAnswerLimit = 1 << 20;

// The running assistant: all null while none runs.
HANDLE AssistantProcess;
HANDLE AssistantInput;  // our end of its standard input
HANDLE AssistantOutput; // our end of its standard output and error
HANDLE AssistantJob;
DWORD AssistantId;
// How many of AssistantDirectives it has been given.
size_t DirectivesGiven;
// Set when it could not start; cleared by ForgetSession.
bool AssistantOff;
// `#show_module` answers by module path; cleared when its environment changes.
std::map<std::string, std::vector<NameItem>> ModuleAnswers;
std::map<std::string, bool> ModuleKnown;

void CloseIfOpen(HANDLE* handle) {
    if (*handle)
        CloseHandle(*handle);
    *handle = nullptr;
}

void EndRun() {
    if (AssistantProcess && WaitForSingleObject(AssistantProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(AssistantProcess, 1);
    CloseIfOpen(&AssistantInput);
    CloseIfOpen(&AssistantOutput);
    CloseIfOpen(&AssistantProcess);
    CloseIfOpen(&AssistantJob); // ends whatever the assistant started
    AssistantId = 0;
    DirectivesGiven = 0;
    ModuleAnswers.clear();
    ModuleKnown.clear();
}

bool EndsWithPrompt(const std::string& text) {
    size_t n = text.size();
    return n >= 2 && text[n - 2] == '#' && text[n - 1] == ' ' && (n == 2 || text[n - 3] == '\n');
}

enum class ReadResult { Answered, Broken, TimedOut };

// Reads the assistant's output until it ends with a prompt, which is dropped.
ReadResult ReadUntilPrompt(DWORD milliseconds, std::string* answer) {
    answer->clear();
    DWORD started = GetTickCount();
    char chunk[65536];
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(AssistantOutput, nullptr, 0, nullptr, &available, nullptr))
            return ReadResult::Broken;
        if (available > 0) {
            DWORD read = 0;
            DWORD wanted = available < sizeof chunk ? available : DWORD(sizeof chunk);
            if (!ReadFile(AssistantOutput, chunk, wanted, &read, nullptr))
                return ReadResult::Broken;
            answer->append(chunk, read);
            if (EndsWithPrompt(*answer)) {
                answer->resize(answer->size() - 2);
                return ReadResult::Answered;
            }
            continue;
        }
        if (WaitForSingleObject(AssistantProcess, 0) != WAIT_TIMEOUT)
            return ReadResult::Broken;
        if (GetTickCount() - started >= milliseconds)
            return ReadResult::TimedOut;
        Sleep(1);
    }
}

bool Write(const std::string& text) {
    DWORD written = 0;
    return WriteFile(AssistantInput, text.data(), static_cast<DWORD>(text.size()), &written,
                     nullptr) &&
           written == text.size();
}

void TurnOff() {
    EndRun();
    AssistantOff = true;
    PassStatusMessage("Completion is off: the assistant toplevel could not be started.");
}

bool StartRun() {
    ToplevelLaunch launch = UserToplevelLaunch();
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    if (!CreatePipe(&childInput, &AssistantInput, &security, 0) ||
        !CreatePipe(&AssistantOutput, &childOutput, &security, 0)) {
        CloseIfOpen(&childInput);
        CloseIfOpen(&childOutput);
        EndRun();
        return false;
    }
    SetHandleInformation(AssistantInput, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(AssistantOutput, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = HiddenStartup(childInput, childOutput);
    PROCESS_INFORMATION process = {};
    std::wstring commandLine = launch.commandLine; // CreateProcessW may write into it
    DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED |
                  (launch.environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT);
    BOOL started = CreateProcessW(
        nullptr, &commandLine[0], nullptr, nullptr, TRUE, flags,
        launch.environment.empty() ? nullptr : const_cast<wchar_t*>(launch.environment.c_str()),
        launch.directory.empty() ? nullptr : launch.directory.c_str(), &startup, &process);
    CloseHandle(childInput);
    CloseHandle(childOutput);
    if (!started) {
        EndRun();
        return false;
    }
    // In the job before it runs, so that nothing it starts escapes the job either.
    AssistantJob = CreateJobObjectW(nullptr, nullptr);
    if (AssistantJob) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(AssistantJob, JobObjectExtendedLimitInformation, &limits,
                                sizeof limits);
        AssignProcessToJobObject(AssistantJob, process.hProcess);
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    AssistantProcess = process.hProcess;
    AssistantId = process.dwProcessId;
    return true;
}

// A running assistant that has shown its first prompt, or false (turned off when it cannot
// start, ended when it timed out).
bool EnsureRunning() {
    if (AssistantProcess && WaitForSingleObject(AssistantProcess, 0) != WAIT_TIMEOUT)
        EndRun(); // it ended since the last question: a new one answers this one
    if (AssistantProcess)
        return true;
    if (!StartRun()) {
        TurnOff();
        return false;
    }
    std::string banner;
    switch (ReadUntilPrompt(AssistantStartMilliseconds, &banner)) {
    case ReadResult::Answered:
        return true;
    case ReadResult::Broken:
        TurnOff();
        return false;
    case ReadResult::TimedOut:
        EndRun();
        return false;
    }
    return false;
}

// Writes `text` and reads its answer; a failure ends the assistant.
bool Exchange(const std::string& text, std::string* answer) {
    if (Write(text) && ReadUntilPrompt(AssistantAnswerMilliseconds, answer) == ReadResult::Answered)
        return true;
    EndRun();
    return false;
}

bool GiveDirectives() {
    std::string answer;
    while (DirectivesGiven < AssistantDirectives.size()) {
        if (!Exchange(AssistantDirectives[DirectivesGiven], &answer))
            return false;
        ++DirectivesGiven;
        ModuleAnswers.clear(); // a load or an open may change any answer
        ModuleKnown.clear();
    }
    return true;
}

std::string LastPart(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

} // namespace

void NoteSessionOutput(const char* chunk, int32_t length, bool promptArrived) {
    if (chunk && length > 0 && SessionAnswer.size() < SessionAnswerLimit)
        SessionAnswer.append(chunk, static_cast<size_t>(length));
    if (!promptArrived)
        return;
    std::vector<NameItem> items = ReadAnswerItems(SessionAnswer);
    SessionNames.insert(SessionNames.end(), items.begin(), items.end());
    SessionAnswer.clear();
}

void NoteSessionPhrase(const char* text) {
    if (!text)
        return;
    for (const std::string& directive : RepeatedDirectives(text)) {
        AssistantDirectives.push_back(directive);
        if (directive.compare(0, 5, "open ") == 0)
            OpenedModules.push_back(directive.substr(5, directive.size() - 5 - 3));
    }
}

const std::vector<NameItem>& SessionItems() {
    return SessionNames;
}

const std::vector<std::string>& SessionOpens() {
    return OpenedModules;
}

void ForgetSession() {
    EndAssistant();
    SessionNames.clear();
    OpenedModules.clear();
    AssistantDirectives.clear();
    SessionAnswer.clear();
    AssistantOff = false;
}

bool AssistantAvailable() {
    return !AssistantOff;
}

bool AskAssistant(const std::string& question, std::string* answer) {
    answer->clear();
    if (AssistantOff || !EnsureRunning() || !GiveDirectives())
        return false;
    return Exchange(question + ";;\n", answer);
}

const std::vector<NameItem>* AssistantModule(const std::string& path) {
    if (!IsNamePath(path) || !IsCapitalized(LastPart(path)))
        return nullptr;
    auto known = ModuleKnown.find(path);
    if (known != ModuleKnown.end())
        return known->second ? &ModuleAnswers[path] : nullptr;
    std::string answer;
    if (!AskAssistant("#show_module " + path, &answer))
        return nullptr; // not remembered: the next question tries again
    std::vector<NameItem> items = ReadAnswerItems(answer);
    const NameItem* module = nullptr;
    for (const NameItem& item : items)
        if (item.kind == NameKind::Module && item.name == LastPart(path) && item.hasMembers)
            module = &item;
    ModuleKnown[path] = module != nullptr;
    if (!module)
        return nullptr;
    ModuleAnswers[path] = module->members;
    return &ModuleAnswers[path];
}

std::vector<NameItem> AssistantShow(const std::string& path) {
    std::string answer;
    if (!IsNamePath(path) || !AskAssistant("#show " + path, &answer))
        return {};
    return ReadAnswerItems(answer);
}

void EndAssistant() {
    if (AssistantInput) {
        Write("#quit;;\n");
        if (AssistantProcess)
            WaitForSingleObject(AssistantProcess, 200);
    }
    EndRun();
}

uint32_t AssistantProcessId() {
    return AssistantId;
}
