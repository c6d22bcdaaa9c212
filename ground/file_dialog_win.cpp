// The common set-up of the program's open and save dialogs.
#include "ground/file_dialog.h"

#include "ground/app_window.h"

void PrepareFileDialog(OPENFILENAMEA* dialog, const char* filter, char* file, DWORD capacity,
                       const char* initialDir, const char* title, DWORD flags) {
    *dialog = OPENFILENAMEA{};
    dialog->lStructSize = OPENFILENAME_SIZE_VERSION_400A; // 76, without the Windows 2000 fields
    dialog->hwndOwner = FrameWindow;
    dialog->hInstance = AppInstance;
    dialog->lpstrFilter = filter;
    dialog->nFilterIndex = 1;
    dialog->lpstrFile = file;
    dialog->nMaxFile = capacity;
    dialog->lpstrInitialDir = initialDir;
    dialog->lpstrTitle = title;
    dialog->Flags = flags;
}
