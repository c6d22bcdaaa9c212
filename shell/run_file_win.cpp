// Run file and Send phrase, and the way back from a report to its file. A report's relative
// name counts from the session's working folder, which only a Run file changes here: until
// the first, it is the folder the toplevel started in, this process's own.
#include "shell/run_file.h"

#include "console/transcript.h"
#include "console/transcript_window.h"
#include "editor/editor.h"
#include "editor/file_report.h"
#include "editor/top_phrase.h"
#include "ground/app_window.h"
#include "ground/errors.h"
#include "ground/files.h"
#include "ground/messages.h"
#include "ground/status_bar.h"
#include "ground/wide_text.h"
#include "input/input_editor.h"
#include "input/input_text.h"
#include "assistant/assistant.h"
#include "assistant/repeated_directives.h"
#include "interp/interp.h"
#include "shell/frame.h"
#include "shell/open_directive.h"

#include <string>
#include <vector>

namespace {

// A text waiting for its prompt, and what its answer is about.
enum class StepKind { Folder, File, Phrase };
struct RunStep {
    StepKind kind;
    std::string text; // as the console is given it
    std::string file; // File: the file loaded, UTF-8
    HWND editor;      // Phrase: the window it came from
    TopPhrase place;  // Phrase: where it stands in that window's text
};

std::vector<RunStep> RunSteps; // oldest first
RunStep AnsweredStep;          // the step whose answer is coming
bool AnswerAwaited;
// UTF-8; empty until a Run file: the folder this process started the toplevel in.
std::string SessionFolder;
// The answer's output since its text was sent, its last MaxGatheredBytes at most: the
// reports of a #use stand at its end.
std::string GatheredOutput;
constexpr size_t MaxGatheredBytes = 1 << 20;

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
        return std::string();
    // A drive's root keeps its slash: "C:" alone is the drive's current folder.
    return path.substr(0, slash == 2 && path[1] == ':' ? 3 : slash);
}

std::string ReportFolder() {
    if (!SessionFolder.empty())
        return SessionFolder;
    wchar_t directory[MAX_PATH];
    DWORD length = GetCurrentDirectoryW(MAX_PATH, directory);
    return length == 0 || length >= MAX_PATH ? std::string() : Narrow(directory);
}

// The text in place of the console's input, then Enter, as a recall and Enter would.
void EnterInConsole(const std::string& text) {
    HWND edit = GetTranscriptEdit();
    if (!edit)
        return;
    FreeLineList(CurrentInput);
    CurrentInput = SplitInputLines(text.c_str());
    ShowCurrentInput();
    MoveCaretToEnd();
    SendMessageW(edit, WM_CHAR, '\r', 0);
}

void QueueStep(RunStep step) {
    RunSteps.push_back(std::move(step));
    SubmitRunSteps();
}

HWND WindowOfReport(const std::string& path, bool openIt) {
    std::wstring wide = Widen(path.c_str());
    HWND window = EditorWindowOfFile(wide.c_str());
    if (!window && openIt && PathExists(path.c_str()))
        window = OpenEditorFile(wide.c_str());
    return window;
}

// Marks `report` in `window`; the first span, when `show`, gets the caret.
void MarkReport(HWND window, const std::string& text, const FileReport& report, bool show) {
    std::vector<LineSpan> spans =
        SpansOnLines(text.data(), static_cast<int32_t>(text.size()), report);
    for (const LineSpan& span : spans)
        MarkEditorSpan(window, span.line, span.start, span.end, report.kind == ReportKind::Warning);
    if (show && !spans.empty())
        ShowEditorPlace(window, spans[0].line, spans[0].start, spans[0].end);
}

// The same once the window's text is whole (a window the report opened is still loading).
void MarkReportWhenLoaded(HWND window, const FileReport& report, bool show) {
    WhenEditorLoaded(window, [report, show](HWND loaded) {
        MarkReport(loaded, EditorText(loaded), report, show);
    });
}

struct Marked {
    HWND window;
    FileReport report;
};

// The reports of the gathered answer, each with the window it goes to.
std::vector<Marked> ReportsToMark(bool answersRun) {
    std::vector<Marked> marks;
    std::string folder = ReportFolder();
    for (const FileReport& report : FileReportsIn(GatheredOutput.c_str())) {
        std::string path = ReportedFilePath(report.file, folder);
        bool runFile = answersRun && LoadSameFile(path, AnsweredStep.file);
        if (HWND window = WindowOfReport(path, runFile))
            marks.push_back({window, report});
    }
    if (AnswerAwaited && AnsweredStep.kind == StepKind::Phrase && IsWindow(AnsweredStep.editor)) {
        for (const FileReport& report :
             PhraseReportsIn(GatheredOutput.c_str(), AnsweredStep.text.c_str(), AnsweredStep.place))
            marks.push_back({AnsweredStep.editor, report});
    }
    return marks;
}

void MarkGatheredReports() {
    bool answersRun = AnswerAwaited && AnsweredStep.kind == StepKind::File;
    if (answersRun) {
        std::wstring wide = Widen(AnsweredStep.file.c_str());
        if (HWND window = EditorWindowOfFile(wide.c_str()))
            ClearEditorMarks(window);
    }
    std::vector<Marked> marks = ReportsToMark(answersRun);
    // The caret goes to the first error, else to the first warning.
    size_t shown = marks.size();
    for (size_t i = 0; i < marks.size() && shown == marks.size(); ++i)
        if (marks[i].report.kind == ReportKind::Error)
            shown = i;
    if (shown == marks.size() && !marks.empty())
        shown = 0;
    for (size_t i = 0; i < marks.size(); ++i) {
        if (i == shown)
            continue; // last, so that its window ends in front
        MarkReportWhenLoaded(marks[i].window, marks[i].report, false);
    }
    if (shown < marks.size())
        MarkReportWhenLoaded(marks[shown].window, marks[shown].report, true);
}

void RunSavedFile(HWND editor);

} // namespace

void RunEditorFile() {
    HWND editor = ActiveEditorWindow();
    if (!editor) {
        PassStatusMessage("Run file runs the file of an editor window.");
        return;
    }
    // The run waits for the file's text, then for the save's result: the toplevel reads the
    // file from disk.
    WhenEditorLoaded(editor, [](HWND loaded) {
        SaveEditorFileForRun(loaded, [](HWND saved, bool written) {
            if (written)
                RunSavedFile(saved);
        });
    });
}

namespace {

void RunSavedFile(HWND editor) {
    std::string path = Narrow(EditorFilePath(editor).c_str());
    // The toplevel reads neither an interface nor a lexer: the implementation beside it runs.
    std::string implementation;
    if (ImplementationBeside(path, &implementation) && PathExists(implementation.c_str()))
        path = implementation;
    std::string folder = FolderOf(path);
    std::string cd = FolderDirective(folder);
    std::string use = RunDirective(path);
    if (cd.empty() || use.empty()) {
        std::string message = path + "\nThis name cannot be given to the toplevel in a directive.";
        ShowError(message.c_str());
        return;
    }
    SessionFolder = folder;
    // The session is in the folder already when the last #cd its phrases held was this one
    // (a Run file's before, or one typed): the #use alone then, which answers as fast as one
    // typed does. Another #cd since, typed or run, and the folder is said again.
    std::vector<AssistantDirective> same = RepeatedDirectives(cd);
    if (same.empty() || same.front().text != SessionFolderDirective())
        QueueStep({StepKind::Folder, cd, std::string(), nullptr, {}});
    QueueStep({StepKind::File, use, path, nullptr, {}});
    // The answers go to the console: it comes to the front while the toplevel, given the #cd
    // already when it was waiting, changes its folder.
    if (TranscriptWindow)
        ChangeFrameUnpainted([] {
            SendMessageW(MdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(TranscriptWindow), 0);
        });
}

} // namespace

void SendEditorPhrase() {
    HWND editor = ActiveEditorWindow();
    if (!editor) {
        PassStatusMessage("Send phrase sends from an editor window.");
        return;
    }
    std::string text = EditorText(editor);
    std::string selection = EditorSelection(editor);
    int32_t length = static_cast<int32_t>(text.size());
    int32_t caret = static_cast<int32_t>(EditorCaretByte(editor));
    TopPhrase place;
    if (!selection.empty()) {
        // The caret stands at one end of the selection.
        int32_t size = static_cast<int32_t>(selection.size());
        bool caretFirst =
            static_cast<size_t>(caret) <= text.size() &&
            text.compare(static_cast<size_t>(caret), selection.size(), selection) == 0;
        int32_t start = caretFirst ? caret : caret - size;
        place = PhraseOfSpan(text.data(), length, start, start + size);
    } else {
        place = TopPhraseAt(text.data(), length, caret);
    }
    std::string sent = PhraseToSend(text.data() + place.from, place.to - place.from);
    if (sent.empty()) {
        MessageBeep(MB_OK);
        return;
    }
    QueueStep({StepKind::Phrase, sent, std::string(), editor, place});
}

void SubmitRunSteps() {
    // The console's Enter can run the poll, which comes back here.
    static bool submitting;
    if (submitting)
        return;
    submitting = true;
    if (!RunSteps.empty() && ToplevelHasPrompted() && PromptShown && GetTranscriptEdit()) {
        AnsweredStep = std::move(RunSteps.front());
        RunSteps.erase(RunSteps.begin());
        EnterInConsole(AnsweredStep.text);
        // Set after the Enter: the text's sending begins a new answer, which forgets.
        AnswerAwaited = true;
    }
    submitting = false;
}

void MarkFileReports(const char* chunk, int32_t length, bool promptArrived) {
    GatheredOutput.append(chunk, static_cast<size_t>(length));
    if (GatheredOutput.size() > MaxGatheredBytes)
        GatheredOutput.erase(0, GatheredOutput.size() - MaxGatheredBytes);
    if (!promptArrived)
        return;
    // Most answers name no file and come from no editor: they end here.
    if (AnswerAwaited || GatheredOutput.find("File \"") != std::string::npos)
        MarkGatheredReports();
    GatheredOutput.clear();
    AnswerAwaited = false;
    // The next text goes as soon as the pump is done, not at the poll's next tick: Run file's
    // #use then follows its #cd as closely as a #use typed follows its Enter.
    if (!RunSteps.empty())
        PostMessageW(FrameWindow, MSG_RUN_STEP_READY, 0, 0);
}

void ForgetFileReports() {
    GatheredOutput.clear();
    AnswerAwaited = false;
}

void ForgetSessionFolder() {
    SessionFolder.clear();
}

bool ShowReportedPlace(const ReportHeader& header) {
    std::string path = ReportedFilePath(header.file, ReportFolder());
    std::wstring wide = Widen(path.c_str());
    HWND window = OpenEditorFile(wide.c_str());
    if (!window)
        return false;
    FileReport report = {header.file,        ReportKind::Error, header.firstLine,
                         header.firstColumn, header.lastLine,   header.lastColumn};
    WhenEditorLoaded(window, [report](HWND loaded) {
        std::string text = EditorText(loaded);
        std::vector<LineSpan> spans =
            SpansOnLines(text.data(), static_cast<int32_t>(text.size()), report);
        if (spans.empty())
            ShowEditorPlace(loaded, 1, 0, 0);
        else
            ShowEditorPlace(loaded, spans[0].line, spans[0].start, spans[0].end);
    });
    return true;
}
