// The common set-up of the program's open and save dialogs: one wide record, converted at
// this edge, so that no caller sees a code page.
#include "ground/file_dialog.h"

#include "ground/app_window.h"
#include "ground/file_filter.h"
#include "ground/path_capacity.h"
#include "ground/wide_text.h"

#include <commdlg.h>

#include <cstddef>
#include <string>

static_assert(PathUnitsCapacity == MAX_PATH, "paths of MAX_PATH units");

namespace {

// The record the dialogs are given is the older 76-byte form, without the Windows 2000 fields
// (OPENFILENAME_SIZE_VERSION_400W, which is no constant expression).
constexpr DWORD DialogRecordSize = offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(LPCWSTR);
static_assert(DialogRecordSize == 76 && sizeof(OPENFILENAMEW) == 88, "the 32-bit OPENFILENAMEW");

constexpr size_t FilterUnits = 512;
// The names of a multiple choice: the folder, then each name, NUL-separated.
constexpr DWORD ChoiceUnits = 32768;

// The dialog's record over `file` (`units` long): the filter, folder and caption live in the
// caller's strings.
OPENFILENAMEW DialogRecord(const char16_t* filter, const std::wstring* folder,
                           const std::wstring* caption, DWORD flags, wchar_t* file, DWORD units) {
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = DialogRecordSize;
    dialog.hwndOwner = FrameWindow;
    dialog.hInstance = AppInstance;
    dialog.lpstrFilter = reinterpret_cast<const wchar_t*>(filter);
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = units;
    dialog.lpstrInitialDir = folder ? folder->c_str() : nullptr;
    dialog.lpstrTitle = caption ? caption->c_str() : nullptr;
    dialog.Flags = flags;
    return dialog;
}

} // namespace

int AskForFileName(FileDialogKind kind, const char* filterPairs, const char* initialDir,
                   const char* title, DWORD flags, char* path, size_t capacity) {
    return AskForFileNameFrom(kind, filterPairs, initialDir, nullptr, title, flags, path, capacity);
}

int AskForFileNameFrom(FileDialogKind kind, const char* filterPairs, const char* initialDir,
                       const char* initialName, const char* title, DWORD flags, char* path,
                       size_t capacity) {
    if (capacity == 0)
        return 0;
    path[0] = '\0';
    char16_t filter[FilterUnits];
    MakeFileFilter(filter, FilterUnits, filterPairs);
    std::wstring folder = Widen(initialDir);
    std::wstring caption = Widen(title);
    wchar_t file[MAX_PATH] = {};
    if (initialName && !WidenInto(initialName, file, MAX_PATH))
        file[0] = L'\0';

    OPENFILENAMEW dialog = DialogRecord(filter, initialDir ? &folder : nullptr,
                                        title ? &caption : nullptr, flags, file, MAX_PATH);
    BOOL chosen =
        kind == FileDialogKind::Open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    return chosen && NarrowInto(file, path, capacity) ? 1 : 0;
}

std::vector<std::string> AskForFileNames(const char* filterPairs, const char* initialDir,
                                         const char* title, DWORD flags) {
    char16_t filter[FilterUnits];
    MakeFileFilter(filter, FilterUnits, filterPairs);
    std::wstring folder = Widen(initialDir);
    std::wstring caption = Widen(title);
    std::wstring file(ChoiceUnits, L'\0');
    OPENFILENAMEW dialog =
        DialogRecord(filter, initialDir ? &folder : nullptr, title ? &caption : nullptr,
                     flags | OFN_ALLOWMULTISELECT | OFN_EXPLORER, &file[0], ChoiceUnits);
    std::vector<std::string> paths;
    if (!GetOpenFileNameW(&dialog))
        return paths;
    // One file: its full path. Several: the folder, then the names in it.
    const wchar_t* at = file.c_str();
    std::wstring first = at;
    at += first.size() + 1;
    if (!*at) {
        paths.push_back(Narrow(first.c_str()));
        return paths;
    }
    if (!first.empty() && first.back() != L'\\')
        first += L'\\';
    while (*at) {
        std::wstring name = at;
        at += name.size() + 1;
        paths.push_back(Narrow((first + name).c_str()));
    }
    return paths;
}
