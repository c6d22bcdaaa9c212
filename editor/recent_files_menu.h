// The recent files in the File menu: kept in the registry with the other settings (values
// RecentFile1 to RecentFile8 under the program's key), shown after Close as "&1 path"...
// User-interface thread only.
#pragma once

#include <windows.h>

#include <string>

// Reads the list kept by an earlier run and shows it in the frame's File menu.
void LoadRecentFiles();
// `path` goes to the top of the list, which is kept and shown at once.
void RememberRecentFile(const wchar_t* path);
// The command of entry `index` (from 0): its file in an editor window.
void OpenRecentFile(int index);
// The folder of the file the user chose or saved last, else empty.
std::wstring LastUsedFolder();
void NoteUsedFolder(const wchar_t* path);
