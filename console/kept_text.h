// The kept text: everything trimmed from the console, in order, so that Save can still write
// the whole session. It lives in a temporary file of the session, deleted when the program
// ends; when no such file can be made or written, in memory up to a cap, past which the oldest
// of it is dropped and counted. Nothing here ever stops output. User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>

// The most the memory fallback holds.
constexpr int64_t KeptMemoryCap = 4 << 20;

// Appends `length` bytes trimmed from the console (the file is made at the first call). Never
// fails: what neither the file nor the memory can hold is counted as lost.
void KeepTrimmedText(const char* text, int64_t length);
// Writes everything kept, in order, to `file`, with the note of lost output where that output
// stood. False when the kept text could not be read back or written to `file`.
bool WriteKeptText(HANDLE file);
// The bytes kept so far (lost ones not counted), how many of them are in the temporary file,
// and how many were lost.
int64_t KeptTextBytes();
int64_t KeptFileBytes();
int64_t LostTextBytes();
// Closes, and so deletes, the temporary file; what is in memory is dropped too. Text kept
// after it goes to memory.
void EndKeptText();
