// Small handle and file operations every layer shares, written once: closing a handle that may
// be open, whether a path names anything, and writing a whole buffer. Paths are UTF-8. Any
// thread.
#pragma once

#include <windows.h>

#include <cstddef>

// Closes *handle when it is not null, and nulls it.
void CloseIfOpen(HANDLE* handle);
// Whether a file or a folder of that name exists (access rights not tested).
bool PathExists(const char* path);
// Writes all `length` bytes of `bytes` to `file` (a pipe may take them in parts); false when a
// write fails, some bytes perhaps written.
bool WriteAll(HANDLE file, const void* bytes, size_t length);
