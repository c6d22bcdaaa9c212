// The editor windows: MDI children of their own class beside the transcript, one record per
// window (its file, how the file was encoded, the number of a new file), the window procedure,
// and the file commands that act on them.
#include "editor/editor.h"

#include "editor/editor_file_io.h"
#include "editor/editor_text.h"
#include "editor/editor_view.h"
#include "editor/recent_files_menu.h"
#include "console/transcript_window.h"
#include "ground/app_window.h"
#include "ground/edit_control.h"
#include "ground/file_dialog.h"
#include "ground/path_capacity.h"
#include "ground/wide_text.h"

#include "res/resource.h"

#include <Scintilla.h>

#include <vector>

namespace {

constexpr const wchar_t* EditorClass = L"KestruneEditorWindow";
// The files of the filters, for Edit file and Save As.
constexpr const char* SourceFilters =
    "OCaml sources (*.ml;*.mli;*.mll;*.mly)|*.ml;*.mli;*.mll;*.mly|All files (*.*)|*.*";

struct EditorRecord {
    HWND view;
    std::wstring path; // empty for a new file never saved
    FileEncoding encoding;
    LineEnds lineEnds;
    int untitledNumber;
    bool shownChanged; // what the title says
};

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
    MDICREATESTRUCTW create = {};
    create.szClass = EditorClass;
    create.szTitle = L"";
    create.hOwner = AppInstance;
    create.x = CW_USEDEFAULT;
    create.y = CW_USEDEFAULT;
    create.cx = CW_USEDEFAULT;
    create.cy = CW_USEDEFAULT;
    create.lParam = reinterpret_cast<LPARAM>(record);
    // A maximized active window (the transcript, as the program starts) makes the new one
    // maximized too, as the user had the windows.
    BOOL maximized = FALSE;
    SendMessageW(ChildArea(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    HWND window = reinterpret_cast<HWND>(
        SendMessageW(ChildArea(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    if (!window) {
        delete record;
        return nullptr;
    }
    if (maximized)
        SendMessageW(ChildArea(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(window), 0);
    ShowTitle(window);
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

bool WriteToPath(HWND editor, const std::wstring& path) {
    EditorRecord* record = RecordOf(editor);
    FileEncoding encoding = record->encoding;
    std::string bytes = EncodeEditorFile(EditorText(editor), &encoding);
    if (!WriteEditorFile(path.c_str(), bytes))
        return false;
    record->encoding = encoding;
    record->path = FullPath(path.c_str());
    MarkEditorViewSaved(record->view);
    ShowTitle(editor);
    RememberRecentFile(record->path.c_str());
    return true;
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
        return SaveEditorFile(editor);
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
    // The view first, then what was kept of it: nothing it tells its parent as it goes can
    // call it again through a stale direct function.
    if (EditorRecord* record = RecordOf(window)) {
        HWND view = record->view;
        record->view = nullptr;
        DestroyWindow(view);
        ForgetControl(view);
    }
    for (size_t i = 0; i < Editors.size(); ++i)
        if (Editors[i] == window)
            Editors.erase(Editors.begin() + static_cast<long>(i));
    delete RecordOf(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

LRESULT OnNotify(HWND window, const NMHDR* header) {
    EditorRecord* record = RecordOf(window);
    if (!record || header->hwndFrom != record->view)
        return 0;
    OnEditorViewNotify(record->view, header);
    if ((header->code == SCN_SAVEPOINTLEFT || header->code == SCN_SAVEPOINTREACHED) &&
        record->shownChanged != EditorViewChanged(record->view))
        ShowTitle(window);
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

HWND NewEditorWindow() {
    auto* record =
        new EditorRecord{nullptr, L"", FileEncoding::Utf8, LineEnds::CrLf, ++UntitledCount, false};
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
    DecodedFile file;
    if (!ReadEditorFile(full.c_str(), &file))
        return nullptr;
    auto* record = new EditorRecord{nullptr, full, file.encoding, file.lineEnds, 0, false};
    HWND window = MakeEditorWindow(record);
    if (!window)
        return nullptr;
    LoadEditorText(record->view, file.text, file.lineEnds);
    ShowTitle(window);
    RememberRecentFile(full.c_str());
    return window;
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

bool SaveEditorFile(HWND editor) {
    EditorRecord* record = IsEditor(editor) ? RecordOf(editor) : nullptr;
    if (!record)
        return false;
    if (record->path.empty())
        return SaveEditorFileAs(editor);
    return WriteToPath(editor, record->path);
}

bool SaveEditorFileAs(HWND editor) {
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
    return WriteToPath(editor, Widen(chosen));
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
    std::string text;
    if (HWND view = EditorControl(editor))
        ReadTextRange(view, 0, -1, &text);
    return text;
}

std::string EditorSelection(HWND editor) {
    std::string text;
    HWND view = EditorControl(editor);
    if (!view)
        return text;
    int start = 0;
    int end = 0;
    GetSelection(view, &start, &end);
    ReadTextRange(view, start, end, &text);
    return text;
}

std::size_t EditorCaretByte(HWND editor) {
    HWND view = EditorControl(editor);
    return view ? static_cast<std::size_t>(SendMessageW(view, SCI_GETCURRENTPOS, 0, 0)) : 0;
}

void ShowEditorPlace(HWND editor, int line, int start, int end) {
    HWND view = EditorControl(editor);
    if (!view)
        return;
    SendMessageW(ChildArea(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(editor), 0);
    if (line >= 1) {
        int lineStart =
            LineIndex(view, line - 1 < LineCount(view) ? line - 1 : LineCount(view) - 1);
        int lineLength = LineLength(view, lineStart);
        int from = lineStart + (start < lineLength ? start : lineLength);
        int to = end > start ? lineStart + (end < lineLength ? end : lineLength) : from;
        SendMessageW(view, SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<WPARAM>(line - 1), 0);
        SelectAndShow(view, from, to);
    }
    SetFocus(view);
}

void MarkEditorSpan(HWND editor, int line, int start, int end, bool warning) {
    HWND view = EditorControl(editor);
    if (!view || line < 1 || line > LineCount(view))
        return;
    int lineStart = LineIndex(view, line - 1);
    int lineLength = LineLength(view, lineStart);
    int from = lineStart + (start < lineLength ? start : lineLength);
    int to = lineStart + (end < lineLength ? end : lineLength);
    // A span of nothing (at a line's end) still shows: one character wide.
    if (to <= from)
        to = from + 1;
    MarkText(view, warning ? TextMark::Warning : TextMark::Error, from, to);
}

void ClearEditorMarks(HWND editor) {
    HWND view = EditorControl(editor);
    if (!view)
        return;
    int length = TextLength(view);
    for (int indicator : {ErrorMarkIndicator, WarningMarkIndicator}) {
        SendMessageW(view, SCI_SETINDICATORCURRENT, static_cast<WPARAM>(indicator), 0);
        SendMessageW(view, SCI_INDICATORCLEARRANGE, 0, length);
    }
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
