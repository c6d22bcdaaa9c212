// Records of the transcript: each line followed by CR LF. Save writes the console's whole text
// that way, lines of any length; a printed page cuts a line to 8100 characters. Also the note
// Save writes where older output could not be kept.
#pragma once

#include <cstdint>

// Most characters of one printed line.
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

// The line Save writes in place of older output that could not be kept (no temporary file, and
// the memory that stood in for it full): how many bytes went. Written into out[0..capacity)
// with a NUL, cut to fit; returns the bytes to write, CR LF included (0 when capacity < 1).
int32_t FormatLostOutputNote(int64_t lostBytes, char* out, int32_t capacity);
