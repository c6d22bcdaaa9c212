// Reading and writing an editor window's file. A failure is told in an error box naming the
// file and the system's reason for it; nothing is half done: a file over EditorFileLimit is
// not read at all, and a write goes to a file beside the target first, which then takes the
// target's place, so a write that fails midway leaves the file as it was.
// The calls that tell the user are for the user-interface thread (the boxes); the quiet ones,
// which give the system's error code instead, run on any thread.
#pragma once

#include "editor/editor_file.h"

#include <windows.h>

#include <string>

// The first, quick part of a read: `path` opened and its size within EditorFileLimit; false
// (the user told why) when it cannot be.
bool OpenEditorFileToRead(const wchar_t* path, HANDLE* file, size_t* size);
// The rest, on any thread: the opened file read whole (then closed) and decoded; false with
// the system's error in *error when the read failed.
bool ReadOpenedEditorFile(HANDLE file, size_t size, DecodedFile* decoded, DWORD* error);
void TellReadFailure(const wchar_t* path, DWORD error);
// Writes `bytes` as the file at `path`, created or replaced; false (the user told why) when
// it could not be.
bool WriteEditorFile(const wchar_t* path, const std::string& bytes);
// The same on any thread, quiet: false with the system's error in *error.
bool WriteEditorFileQuietly(const wchar_t* path, const std::string& bytes, DWORD* error);
void TellSaveFailure(const wchar_t* path, DWORD error);

// The system's reason for error `code`, as FormatMessage words it, without its line end.
std::string SystemReason(DWORD code);
