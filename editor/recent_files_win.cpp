// The recent files kept in the registry and listed in the File menu.
#include "editor/recent_files_menu.h"

#include "editor/editor.h"
#include "editor/recent_files.h"
#include "ground/app_window.h"
#include "ground/registry.h"
#include "ground/wide_text.h"

#include "res/resource.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> RecentFiles;
std::wstring UsedFolder;

std::string ValueName(int index) {
    return "RecentFile" + std::to_string(index + 1);
}

void KeepRecentFiles() {
    for (int i = 0; i < RecentFileCount; ++i) {
        const char* path = i < static_cast<int>(RecentFiles.size()) ? RecentFiles[i].c_str() : "";
        WriteRegistryString(path, HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey,
                            ValueName(i).c_str());
    }
}

// The frame's File menu: the popup that holds Close (a maximized child puts its own menu
// before it on the bar).
HMENU FileMenu() {
    HMENU bar = FrameWindow ? GetMenu(FrameWindow) : nullptr;
    if (!bar)
        return nullptr;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU popup = GetSubMenu(bar, i);
        if (popup && GetMenuState(popup, IDM_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1))
            return popup;
    }
    return nullptr;
}

int PositionOf(HMENU menu, UINT id) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (GetMenuItemID(menu, i) == id)
            return i;
    return -1;
}

void ShowRecentFiles() {
    HMENU menu = FileMenu();
    if (!menu)
        return;
    for (int i = 0; i < RecentFileCount; ++i)
        DeleteMenu(menu, IDM_RECENT_FIRST + i, MF_BYCOMMAND);
    DeleteMenu(menu, IDM_RECENT_SEPARATOR, MF_BYCOMMAND);
    if (!RecentFiles.empty()) {
        // After Close and the separator below it: the list, then a separator of its own.
        int at = PositionOf(menu, IDM_CLOSE) + 2;
        for (size_t i = 0; i < RecentFiles.size(); ++i) {
            std::wstring label =
                Widen(RecentFileLabel(static_cast<int>(i), RecentFiles[i]).c_str());
            InsertMenuW(menu, static_cast<UINT>(at + static_cast<int>(i)),
                        MF_BYPOSITION | MF_STRING, IDM_RECENT_FIRST + static_cast<UINT_PTR>(i),
                        label.c_str());
        }
        InsertMenuW(menu, static_cast<UINT>(at + static_cast<int>(RecentFiles.size())),
                    MF_BYPOSITION | MF_SEPARATOR, IDM_RECENT_SEPARATOR, nullptr);
    }
    DrawMenuBar(FrameWindow);
}

} // namespace

void LoadRecentFiles() {
    RecentFiles.clear();
    for (int i = RecentFileCount - 1; i >= 0; --i) {
        char buffer[RegistryBufferSize];
        if (ReadRegistryString(HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey,
                               ValueName(i).c_str(), buffer) &&
            buffer[0])
            AddRecentFile(&RecentFiles, buffer);
    }
    ShowRecentFiles();
}

void RememberRecentFile(const wchar_t* path) {
    AddRecentFile(&RecentFiles, Narrow(path));
    NoteUsedFolder(path);
    KeepRecentFiles();
    ShowRecentFiles();
}

void OpenRecentFile(int index) {
    if (index < 0 || index >= static_cast<int>(RecentFiles.size()))
        return;
    std::wstring path = Widen(RecentFiles[static_cast<size_t>(index)].c_str());
    OpenEditorFile(path.c_str());
}

std::wstring LastUsedFolder() {
    return UsedFolder;
}

void NoteUsedFolder(const wchar_t* path) {
    std::wstring folder = path;
    size_t cut = folder.find_last_of(L"\\/");
    if (cut != std::wstring::npos)
        UsedFolder = folder.substr(0, cut);
}
