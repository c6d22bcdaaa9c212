// The editor windows: MDI children of their own class beside the transcript, one record per
// window (its file, how the file was encoded, the number of a new file), the window procedure,
// and the file commands that act on them.
#include "editor/editor.h"

#include "editor/editor_file_io.h"
#include "editor/editor_names.h"
#include "editor/editor_text.h"
#include "editor/editor_view.h"
#include "editor/recent_files_menu.h"
#include "console/transcript_window.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "ground/file_dialog.h"
#include "ground/path_capacity.h"
#include "ground/status_bar.h"
#include "ground/wide_text.h"
#include "input/completion_ui.h"
#include "input/type_tip.h"

#include "res/resource.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr const wchar_t* EditorClass = L"KestruneEditorWindow";
// The files of the filters, for Edit file and Save As.
constexpr const char* SourceFilters =
    "OCaml sources (*.ml;*.mli;*.mll;*.mly)|*.ml;*.mli;*.mll;*.mly|All files (*.*)|*.*";

// A file read or written on a worker thread, shared by the worker and the window's record:
// whichever lets go last frees it, so a window closed meanwhile loses nothing but the result.
// The worker posts the window its message with the job's address, which the window compares
// with the job it waits for: the result of a job it no longer waits for is dropped.
// A file on disk as a window last read or wrote it: a change by another program changes it.
struct FileStamp {
    bool known;
    FILETIME written;
    ULONGLONG size;
};

FileStamp StampOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return {false, {0, 0}, 0};
    return {true, data.ftLastWriteTime,
            (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

bool SameStamp(const FileStamp& a, const FileStamp& b) {
    return a.known && b.known && CompareFileTime(&a.written, &b.written) == 0 && a.size == b.size;
}

struct FileJob {
    HWND window;
    std::wstring path;
    HANDLE file; // reading: opened on the window's thread
    size_t size;
    DecodedFile decoded; // reading: the result
    std::string bytes;   // writing: the text, then its encoding
    FileEncoding encoding;
    bool succeeded;
    DWORD error;
    FileStamp stamp; // the file as read or written, taken just after
};

// Posted by the workers, and by a window to itself between the pieces of a long text.
constexpr UINT FileReadMessage = WM_APP + 71;
constexpr UINT TextPieceMessage = WM_APP + 72;
constexpr UINT FileWrittenMessage = WM_APP + 73;
// The most of a text given to the view in one message: a few milliseconds of its work.
constexpr size_t TextPieceBytes = 1 << 20;

struct EditorRecord {
    HWND view;
    std::wstring path; // empty for a new file never saved
    FileEncoding encoding;
    LineEnds lineEnds;
    int untitledNumber;
    bool shownChanged;             // what the title says
    std::shared_ptr<FileJob> load; // while the file is read and its text handed to the view
    size_t loadedBytes;            // of load->decoded.text, in the view
    std::vector<std::function<void(HWND)>> whenLoaded;
    std::shared_ptr<FileJob> save; // while a save is written
    HANDLE saveThread;
    std::function<void(HWND, bool)> whenSaved;
    unsigned edits;      // changes of the text, counted to know whether a save is still true
    unsigned editsSaved; // the count when the text being written was copied
    FileStamp disk;      // the file as this window last read or wrote it
};

DWORD WINAPI ReadOnWorker(void* parameter) {
    auto* held = static_cast<std::shared_ptr<FileJob>*>(parameter);
    FileJob* job = held->get();
    job->succeeded = ReadOpenedEditorFile(job->file, job->size, &job->decoded, &job->error);
    job->file = nullptr;
    job->stamp = StampOf(job->path);
    PostMessageW(job->window, FileReadMessage, 0, reinterpret_cast<LPARAM>(job));
    delete held;
    return 0;
}

DWORD WINAPI WriteOnWorker(void* parameter) {
    auto* held = static_cast<std::shared_ptr<FileJob>*>(parameter);
    FileJob* job = held->get();
    std::string text;
    text.swap(job->bytes);
    job->bytes = EncodeEditorFile(text, &job->encoding);
    std::string().swap(text);
    job->succeeded = WriteEditorFileQuietly(job->path.c_str(), job->bytes, &job->error);
    job->stamp = StampOf(job->path);
    std::string().swap(job->bytes);
    PostMessageW(job->window, FileWrittenMessage, 0, reinterpret_cast<LPARAM>(job));
    delete held;
    return 0;
}

// Starts `work` on a thread of its own with its share of `job`; the thread's handle, or null
// when no thread could be made (the job not started).
HANDLE StartWorker(LPTHREAD_START_ROUTINE work, const std::shared_ptr<FileJob>& job) {
    auto* held = new std::shared_ptr<FileJob>(job);
    HANDLE thread = CreateThread(nullptr, 0, work, held, 0, nullptr);
    if (!thread)
        delete held;
    return thread;
}

std::vector<HWND> Editors; // in the order they were made
std::vector<std::wstring> FilesToEdit;
int UntitledCount;

// The frame's MDI client, which holds the transcript and the editor windows.
HWND ChildArea() {
    return TranscriptWindow ? GetParent(TranscriptWindow) : nullptr;
}

EditorRecord* RecordOf(HWND window) {
    return reinterpret_cast<EditorRecord*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool IsEditor(HWND window) {
    for (HWND editor : Editors)
        if (editor == window)
            return true;
    return false;
}

void ShowTitle(HWND window) {
    EditorRecord* record = RecordOf(window);
    record->shownChanged = EditorViewChanged(record->view);
    std::string title =
        EditorTitle(Narrow(record->path.c_str()), record->untitledNumber, record->shownChanged);
    SetWindowTextUtf8(window, title.c_str());
}

// A path as Windows compares it: whole, with '\' between its parts.
std::wstring FullPath(const wchar_t* path) {
    wchar_t full[32768];
    DWORD length = GetFullPathNameW(path, 32768, full, nullptr);
    std::wstring result = length > 0 && length < 32768 ? std::wstring(full, length) : path;
    for (wchar_t& c : result)
        if (c == L'/')
            c = L'\\';
    return result;
}

HWND MakeEditorWindow(EditorRecord* record) {
    // Titled and, when the active window is maximized (the transcript, as the program starts),
    // maximized as the user had the windows, as it is made: the frame's caption and menu bar
    // change once, not three times.
    std::wstring title =
        Widen(EditorTitle(Narrow(record->path.c_str()), record->untitledNumber, false).c_str());
    MDICREATESTRUCTW create = {};
    create.szClass = EditorClass;
    create.szTitle = title.c_str();
    create.hOwner = AppInstance;
    create.x = CW_USEDEFAULT;
    create.y = CW_USEDEFAULT;
    create.cx = CW_USEDEFAULT;
    create.cy = CW_USEDEFAULT;
    create.lParam = reinterpret_cast<LPARAM>(record);
    BOOL maximized = FALSE;
    SendMessageW(ChildArea(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    if (maximized)
        create.style = WS_MAXIMIZE;
    HWND window = nullptr;
    ChangeFrameUnpainted([&] {
        window = reinterpret_cast<HWND>(
            SendMessageW(ChildArea(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    });
    if (!window) {
        delete record;
        return nullptr;
    }
    SetFocus(record->view);
    return window;
}

// The folder a file dialog of `editor` starts in: its file's, else the one used last.
std::string StartFolder(HWND editor) {
    std::wstring path = editor ? EditorFilePath(editor) : std::wstring();
    if (!path.empty()) {
        size_t cut = path.find_last_of(L"\\/");
        if (cut != std::wstring::npos)
            return Narrow(path.substr(0, cut).c_str());
    }
    return Narrow(LastUsedFolder().c_str());
}

// What a write that succeeded changes: the file's encoding and name, the unsaved mark when
// the text is still the one written.
void NoteWritten(HWND editor, const std::wstring& path, FileEncoding encoding, bool current) {
    EditorRecord* record = RecordOf(editor);
    record->encoding = encoding;
    record->path = FullPath(path.c_str());
    if (current)
        MarkEditorViewSaved(record->view);
    ShowTitle(editor);
    RememberRecentFile(record->path.c_str());
}

// A save in flight is waited for, its result dropped (the caller writes again now).
void FinishSaveInFlight(EditorRecord* record) {
    if (record->saveThread) {
        WaitForSingleObject(record->saveThread, INFINITE);
        CloseHandle(record->saveThread);
        record->saveThread = nullptr;
    }
    record->save.reset();
    record->whenSaved = nullptr;
}

// Written here and now, on this thread: the save of a window about to close.
bool WriteNow(HWND editor, const std::wstring& path) {
    EditorRecord* record = RecordOf(editor);
    FinishSaveInFlight(record);
    FileEncoding encoding = record->encoding;
    std::string bytes = EncodeEditorFile(CopyEditorViewText(record->view), &encoding);
    if (!WriteEditorFile(path.c_str(), bytes))
        return false;
    NoteWritten(editor, path, encoding, true);
    record->disk = StampOf(record->path);
    return true;
}

// The text copied, then encoded and written on a worker; `then` hears how it went.
bool StartWrite(HWND editor, const std::wstring& path, std::function<void(HWND, bool)> then) {
    EditorRecord* record = RecordOf(editor);
    if (record->load || record->save) {
        PassStatusMessage(record->load ? "The file is still loading." : "The file is being saved.");
        MessageBeep(MB_OK);
        return false;
    }
    auto job = std::make_shared<FileJob>();
    job->window = editor;
    job->path = path;
    job->bytes = CopyEditorViewText(record->view);
    job->encoding = record->encoding;
    HANDLE thread = StartWorker(WriteOnWorker, job);
    if (!thread) // no thread to be had: written here, as before
        return WriteNow(editor, path) && (!then || (then(editor, true), true));
    record->save = job;
    record->saveThread = thread;
    record->whenSaved = std::move(then);
    record->editsSaved = record->edits;
    return true;
}

void OnFileWritten(HWND editor, FileJob* done) {
    EditorRecord* record = RecordOf(editor);
    if (!record || record->save.get() != done)
        return;
    std::shared_ptr<FileJob> job = std::move(record->save);
    std::function<void(HWND, bool)> then = std::move(record->whenSaved);
    record->whenSaved = nullptr;
    if (record->saveThread) {
        CloseHandle(record->saveThread);
        record->saveThread = nullptr;
    }
    if (job->succeeded) {
        NoteWritten(editor, job->path, job->encoding, record->edits == record->editsSaved);
        record->disk = job->stamp;
    } else
        TellSaveFailure(job->path.c_str(), job->error);
    if (then)
        then(editor, job->succeeded);
}

// The next piece of the read text to the view; the last makes the window editable.
void OnTextPiece(HWND editor) {
    EditorRecord* record = RecordOf(editor);
    if (!record || !record->load)
        return;
    const std::string& text = record->load->decoded.text;
    size_t end = text.size();
    if (end - record->loadedBytes > TextPieceBytes) {
        // Cut after a line end, so that no CR LF is split between two pieces.
        end = record->loadedBytes + TextPieceBytes;
        size_t newline = text.rfind('\n', end - 1);
        if (newline != std::string::npos && newline >= record->loadedBytes)
            end = newline + 1;
    }
    AppendEditorText(record->view, text.data() + record->loadedBytes, end - record->loadedBytes);
    record->loadedBytes = end;
    if (end < text.size()) {
        PostMessageW(editor, TextPieceMessage, 0, 0);
        return;
    }
    record->load.reset();
    EndEditorLoad(record->view);
    ShowTitle(editor);
    ClearStatusMessage();
    std::vector<std::function<void(HWND)>> waiting;
    waiting.swap(record->whenLoaded);
    for (const auto& then : waiting)
        then(editor);
}

void OnFileRead(HWND editor, FileJob* done) {
    EditorRecord* record = RecordOf(editor);
    if (!record || record->load.get() != done)
        return;
    FileJob* job = record->load.get();
    if (!job->succeeded) {
        // The window goes with the text it never had.
        std::wstring path = job->path;
        DWORD error = job->error;
        record->load.reset();
        record->whenLoaded.clear();
        SendMessageW(ChildArea(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(editor), 0);
        TellReadFailure(path.c_str(), error);
        return;
    }
    record->encoding = job->decoded.encoding;
    record->lineEnds = job->decoded.lineEnds;
    record->disk = job->stamp;
    BeginEditorLoad(record->view, record->lineEnds, job->decoded.text.size());
    record->loadedBytes = 0;
    OnTextPiece(editor);
}

// Closing a window with changes: true when it may close (saved, or the user said not to).
bool MayClose(HWND editor) {
    EditorRecord* record = RecordOf(editor);
    if (!EditorViewChanged(record->view))
        return true;
    SendMessageW(ChildArea(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(editor), 0);
    std::string question =
        "Save changes to " +
        EditorTitle(Narrow(record->path.c_str()), record->untitledNumber, false) + "?";
    int answer = MessageBoxW(FrameWindow, Widen(question.c_str()).c_str(), L"Kestrune",
                             MB_YESNOCANCEL | MB_ICONQUESTION | MB_SETFOREGROUND);
    if (answer == IDNO)
        return true;
    if (answer == IDYES)
        return record->path.empty() ? SaveEditorFileAs(editor, true)
                                    : WriteNow(editor, record->path);
    return false;
}

LRESULT OnCreate(HWND window, const CREATESTRUCTW* create) {
    const auto* mdi = static_cast<const MDICREATESTRUCTW*>(create->lpCreateParams);
    auto* record = reinterpret_cast<EditorRecord*>(mdi->lParam);
    record->view = CreateEditorView(window);
    if (!record->view)
        return -1;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    Editors.push_back(window);
    return 0;
}

void OnDestroy(HWND window) {
    if (EditorRecord* record = RecordOf(window)) {
        // A save in flight finishes: the user may have chosen to keep what it writes.
        if (record->saveThread) {
            WaitForSingleObject(record->saveThread, INFINITE);
            CloseHandle(record->saveThread);
            record->saveThread = nullptr;
        }
    }
    // The view first, then what was kept of it: nothing it tells its parent as it goes can
    // call it again through a stale direct function.
    if (EditorRecord* record = RecordOf(window)) {
        HWND view = record->view;
        record->view = nullptr;
        DestroyWindow(view);
        ForgetCodeView(view);
    }
    for (size_t i = 0; i < Editors.size(); ++i)
        if (Editors[i] == window)
            Editors.erase(Editors.begin() + static_cast<long>(i));
    delete RecordOf(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

void CountEdit(HWND view, int, int) {
    ++RecordOf(GetParent(view))->edits;
}

void FollowSavePoint(HWND view) {
    HWND window = GetParent(view);
    if (RecordOf(window)->shownChanged != EditorViewChanged(view))
        ShowTitle(window);
}

// A tip whose caret moved closes; the tip beside the completion list follows its highlight.
void TipsFollowView(HWND view) {
    OnConsoleUpdate(view);
}

void ListClosing(HWND) {
    HideListHighlightTip();
}

// The window's own part of its view's notifications: the edits counted, the title following
// the saved state, the tips following the caret and the list.
const CodeViewListener WindowListener = {nullptr,         TipsFollowView,   nullptr,
                                         nullptr,         nullptr,          CountEdit,
                                         FollowSavePoint, FollowEditorList, ListClosing};

LRESULT OnNotify(HWND window, const NMHDR* header) {
    EditorRecord* record = RecordOf(window);
    if (!record || header->hwndFrom != record->view)
        return 0;
    OnEditorViewNotify(header);
    HearCodeView(header, WindowListener);
    return 0;
}

LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate(window, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_DESTROY:
        OnDestroy(window);
        break;
    case WM_SIZE:
        if (EditorRecord* record = RecordOf(window))
            MoveWindow(record->view, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        break;
    case WM_SETFOCUS:
        if (EditorRecord* record = RecordOf(window))
            SetFocus(record->view);
        break;
    case WM_NOTIFY:
        return OnNotify(window, reinterpret_cast<const NMHDR*>(lParam));
    case FileReadMessage:
        OnFileRead(window, reinterpret_cast<FileJob*>(lParam));
        return 0;
    case TextPieceMessage:
        OnTextPiece(window);
        return 0;
    case FileWrittenMessage:
        OnFileWritten(window, reinterpret_cast<FileJob*>(lParam));
        return 0;
    case WM_CLOSE:
        if (!MayClose(window))
            return 0;
        break;
    default:
        break;
    }
    return DefMDIChildProcW(window, message, wParam, lParam);
}

} // namespace

bool RegisterEditorClass() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = EditorWindowProc;
    windowClass.hInstance = AppInstance;
    windowClass.hIcon = LoadIconW(AppInstance, MAKEINTRESOURCEW(IDI_APP));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = EditorClass;
    return RegisterClassW(&windowClass) != 0;
}

namespace {

EditorRecord* NewRecord(const std::wstring& path, int untitledNumber) {
    auto* record = new EditorRecord();
    record->path = path;
    record->encoding = FileEncoding::Utf8;
    record->lineEnds = LineEnds::CrLf;
    record->untitledNumber = untitledNumber;
    return record;
}

} // namespace

HWND NewEditorWindow() {
    EditorRecord* record = NewRecord(L"", ++UntitledCount);
    HWND window = MakeEditorWindow(record);
    if (window)
        LoadEditorText(record->view, "", LineEnds::CrLf);
    return window;
}

HWND OpenEditorFile(const wchar_t* path) {
    std::wstring full = FullPath(path);
    if (HWND open = EditorWindowOfFile(full.c_str())) {
        ShowEditorPlace(open, 0, 0, 0);
        return open;
    }
    // Opened here, so that a file that is not there makes no window; read on a worker.
    auto job = std::make_shared<FileJob>();
    job->path = full;
    if (!OpenEditorFileToRead(full.c_str(), &job->file, &job->size))
        return nullptr;
    EditorRecord* record = NewRecord(full, 0);
    record->load = job;
    HWND window = MakeEditorWindow(record);
    if (!window) {
        CloseHandle(job->file);
        return nullptr;
    }
    BeginEditorLoad(record->view, LineEnds::CrLf, 0);
    job->window = window;
    HANDLE thread = StartWorker(ReadOnWorker, job);
    if (thread) {
        CloseHandle(thread);
        std::string loading = "Loading " + FileNameOf(Narrow(full.c_str())) + "...";
        PassStatusMessage(loading.c_str());
    } else { // no thread to be had: read here
        job->succeeded = ReadOpenedEditorFile(job->file, job->size, &job->decoded, &job->error);
        OnFileRead(window, job.get());
        if (!IsWindow(window))
            return nullptr;
    }
    RememberRecentFile(full.c_str());
    return window;
}

bool EditorLoading(HWND editor) {
    EditorRecord* record = IsEditor(editor) ? RecordOf(editor) : nullptr;
    return record && record->load;
}

bool EditorSaving(HWND editor) {
    EditorRecord* record = IsEditor(editor) ? RecordOf(editor) : nullptr;
    return record && record->save;
}

void WhenEditorLoaded(HWND editor, std::function<void(HWND)> then) {
    EditorRecord* record = IsEditor(editor) ? RecordOf(editor) : nullptr;
    if (!record)
        return;
    if (record->load)
        record->whenLoaded.push_back(std::move(then));
    else
        then(editor);
}

HWND ActiveEditorWindow() {
    if (!ChildArea())
        return nullptr;
    HWND active = reinterpret_cast<HWND>(SendMessageW(ChildArea(), WM_MDIGETACTIVE, 0, 0));
    return IsEditor(active) ? active : nullptr;
}

HWND EditorWindowOfFile(const wchar_t* path) {
    std::wstring full = FullPath(path);
    for (HWND editor : Editors) {
        const std::wstring& own = RecordOf(editor)->path;
        if (!own.empty() &&
            CompareStringOrdinal(own.c_str(), -1, full.c_str(), -1, TRUE) == CSTR_EQUAL)
            return editor;
    }
    return nullptr;
}

HWND EditorControl(HWND editor) {
    EditorRecord* record = IsEditor(editor) ? RecordOf(editor) : nullptr;
    return record ? record->view : nullptr;
}

std::wstring EditorFilePath(HWND editor) {
    EditorRecord* record = IsEditor(editor) ? RecordOf(editor) : nullptr;
    return record ? record->path : std::wstring();
}

bool SaveEditorFile(HWND editor, std::function<void(HWND, bool)> then) {
    EditorRecord* record = IsEditor(editor) ? RecordOf(editor) : nullptr;
    if (!record)
        return false;
    if (record->path.empty())
        return SaveEditorFileAs(editor, false, std::move(then));
    return StartWrite(editor, record->path, std::move(then));
}

bool SaveEditorFileForRun(HWND editor, std::function<void(HWND, bool)> then) {
    EditorRecord* record = IsEditor(editor) ? RecordOf(editor) : nullptr;
    if (record && !record->path.empty() && !record->load && !record->save &&
        !EditorViewChanged(record->view) && SameStamp(record->disk, StampOf(record->path))) {
        if (then)
            then(editor, true);
        return true;
    }
    return SaveEditorFile(editor, std::move(then));
}

bool SaveEditorFileAs(HWND editor, bool now, std::function<void(HWND, bool)> then) {
    EditorRecord* record = IsEditor(editor) ? RecordOf(editor) : nullptr;
    if (!record)
        return false;
    std::string folder = StartFolder(editor);
    std::string name =
        record->path.empty() ? std::string() : FileNameOf(Narrow(record->path.c_str()));
    char chosen[Utf8PathCapacity];
    if (!AskForFileNameFrom(FileDialogKind::Save, SourceFilters,
                            folder.empty() ? nullptr : folder.c_str(), name.c_str(), "Save as",
                            OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                                OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                            chosen, sizeof chosen))
        return false;
    if (now)
        return WriteNow(editor, Widen(chosen));
    return StartWrite(editor, Widen(chosen), std::move(then));
}

void ChooseFilesToEdit() {
    std::string folder = StartFolder(ActiveEditorWindow());
    std::vector<std::string> paths =
        AskForFileNames(SourceFilters, folder.empty() ? nullptr : folder.c_str(), "Edit file",
                        OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    for (const std::string& path : paths) {
        NoteUsedFolder(Widen(path.c_str()).c_str());
        OpenEditorFile(Widen(path.c_str()).c_str());
    }
}

std::string EditorText(HWND editor) {
    HWND view = EditorControl(editor);
    return view ? CopyEditorViewText(view) : std::string();
}

std::string EditorSelection(HWND editor) {
    std::string text;
    HWND view = EditorControl(editor);
    if (!view)
        return text;
    int start = 0;
    int end = 0;
    CodeViewSelection(view, &start, &end);
    CodeViewText(view, start, end, &text);
    return text;
}

std::size_t EditorCaretByte(HWND editor) {
    HWND view = EditorControl(editor);
    return view ? static_cast<std::size_t>(CodeViewCaret(view)) : 0;
}

void ShowEditorPlace(HWND editor, int line, int start, int end) {
    HWND view = EditorControl(editor);
    if (!view)
        return;
    ChangeFrameUnpainted(
        [&] { SendMessageW(ChildArea(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(editor), 0); });
    if (line >= 1) {
        int lineStart = CodeViewLineIndex(
            view, line - 1 < CodeViewLineCount(view) ? line - 1 : CodeViewLineCount(view) - 1);
        int lineLength = CodeViewLineLength(view, lineStart);
        int from = lineStart + (start < lineLength ? start : lineLength);
        int to = end > start ? lineStart + (end < lineLength ? end : lineLength) : from;
        CodeViewShowLine(view, line - 1);
        CodeViewSelectAndShow(view, from, to);
    }
    SetFocus(view);
}

void MarkEditorSpan(HWND editor, int line, int start, int end, bool warning) {
    HWND view = EditorControl(editor);
    if (!view || line < 1 || line > CodeViewLineCount(view))
        return;
    int lineStart = CodeViewLineIndex(view, line - 1);
    int lineLength = CodeViewLineLength(view, lineStart);
    int from = lineStart + (start < lineLength ? start : lineLength);
    int to = lineStart + (end < lineLength ? end : lineLength);
    // A span of nothing (at a line's end) still shows: one character wide.
    if (to <= from)
        to = from + 1;
    CodeViewMark(view, warning ? TextMark::Warning : TextMark::Error, from, to);
}

void ClearEditorMarks(HWND editor) {
    HWND view = EditorControl(editor);
    if (!view)
        return;
    int length = CodeViewTextLength(view);
    for (TextMark mark : {TextMark::Error, TextMark::Warning})
        CodeViewUnmark(view, mark, 0, length);
}

bool EditorWindowsOpen() {
    return !Editors.empty();
}

bool CloseEditorWindows() {
    std::vector<HWND> open = Editors;
    for (HWND editor : open) {
        if (!MayClose(editor))
            return false;
        SendMessageW(ChildArea(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(editor), 0);
    }
    return true;
}

bool AskToSaveEditors() {
    std::vector<HWND> open = Editors;
    for (HWND editor : open)
        if (!MayClose(editor))
            return false;
    return true;
}

void RestyleEditorWindows() {
    for (HWND editor : Editors)
        ApplyEditorLook(RecordOf(editor)->view);
}

void EditFileLater(const wchar_t* path) {
    if (path && *path)
        FilesToEdit.push_back(path);
}

void OpenFilesToEdit() {
    std::vector<std::wstring> files;
    files.swap(FilesToEdit);
    for (const std::wstring& path : files)
        OpenEditorFile(path.c_str());
}
