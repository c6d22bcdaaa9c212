// Records of the saved transcript file: each line of the console, cut to 8100 characters,
// followed by CR LF. The Win32 layer reads the lines from the control and writes the records.
#pragma once

#include <cstdint>

// Most characters of one line kept in the file.
constexpr int32_t TranscriptRecordLimit = 8100;
// A record buffer that always fits: the line, CR LF and a NUL.
constexpr int32_t TranscriptRecordBufferSize = TranscriptRecordLimit + 3;

// Writes the record of the first `length` characters of `line` (cut to TranscriptRecordLimit)
// into `record`: the characters, CR LF and a NUL. `line` and `record` may be the same buffer.
// Returns the bytes to write (without the NUL). A capacity below TranscriptRecordBufferSize
// cuts the line further so that CR LF and the NUL still fit; below 3 nothing is written and 0
// is returned.
int32_t FormatTranscriptRecord(const char* line, int32_t length, char* record, int32_t capacity);

// The whole file for `lineCount` NUL-terminated lines: a new buffer owned by the caller
// (free()), its byte count in *size. Never null.
char* TranscriptFileBytes(const char* const* lines, int32_t lineCount, int32_t* size);
