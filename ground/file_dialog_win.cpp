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

} // namespace

int AskForFileName(FileDialogKind kind, const char* filterPairs, const char* initialDir,
                   const char* title, DWORD flags, char* path, size_t capacity) {
    if (capacity == 0)
        return 0;
    path[0] = '\0';
    char16_t filter[FilterUnits];
    MakeFileFilter(filter, FilterUnits, filterPairs);
    std::wstring folder = Widen(initialDir);
    std::wstring caption = Widen(title);
    wchar_t file[MAX_PATH] = {};

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = DialogRecordSize;
    dialog.hwndOwner = FrameWindow;
    dialog.hInstance = AppInstance;
    dialog.lpstrFilter = reinterpret_cast<const wchar_t*>(filter);
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = initialDir ? folder.c_str() : nullptr;
    dialog.lpstrTitle = title ? caption.c_str() : nullptr;
    dialog.Flags = flags;
    BOOL chosen =
        kind == FileDialogKind::Open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    return chosen && NarrowInto(file, path, capacity) ? 1 : 0;
}
