// Reading and writing an editor window's file. A failure is told in an error box naming the
// file and the system's reason for it; nothing is half done: a file over EditorFileLimit is
// not read at all, and a write goes to a file beside the target first, which then takes the
// target's place, so a write that fails midway leaves the file as it was.
// User-interface thread (the boxes).
#pragma once

#include "editor/editor_file.h"

#include <windows.h>

#include <string>

// The file at `path`, decoded; false (the user told why) when it could not be read whole.
bool ReadEditorFile(const wchar_t* path, DecodedFile* file);
// Writes `bytes` as the file at `path`, created or replaced; false (the user told why) when
// it could not be.
bool WriteEditorFile(const wchar_t* path, const std::string& bytes);

// The system's reason for error `code`, as FormatMessage words it, without its line end.
std::string SystemReason(DWORD code);
