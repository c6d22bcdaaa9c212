// The program's Open and Save dialogs, through the wide calls: what the callers hand in (the
// filter, the folder it opens in, the title) and the path they get back are UTF-8.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

enum class FileDialogKind { Open, Save };

// The dialog, owned by FrameWindow, with the first filter of `filterPairs` ("name|pattern|...")
// selected and `flags` (OFN_*); the name starts empty. The dialog takes names of up to MAX_PATH
// units. 1 with the chosen path in path[0..capacity) as UTF-8; 0, with `path` emptied, when
// the user cancelled, the dialog failed or the path's UTF-8 does not fit `capacity` (a
// capacity of Utf8PathCapacity, path_capacity.h, takes every name).
int AskForFileName(FileDialogKind kind, const char* filterPairs, const char* initialDir,
                   const char* title, DWORD flags, char* path, size_t capacity);
// The same with the name box holding `initialName` (UTF-8; null or empty for none).
int AskForFileNameFrom(FileDialogKind kind, const char* filterPairs, const char* initialDir,
                       const char* initialName, const char* title, DWORD flags, char* path,
                       size_t capacity);
// The Open dialog with several files chosen at once (OFN_ALLOWMULTISELECT is added to
// `flags`): their full paths as UTF-8, none when the user cancelled or the dialog failed.
std::vector<std::string> AskForFileNames(const char* filterPairs, const char* initialDir,
                                         const char* title, DWORD flags);
