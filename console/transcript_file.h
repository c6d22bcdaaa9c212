// Rules of the transcript's copies: a printed page cuts a line to 8100 characters (Save writes
// lines of any length), and the note Save writes where older output could not be kept.
#pragma once

#include <cstdint>

// Most characters of one printed line.
constexpr int32_t TranscriptRecordLimit = 8100;

// The line Save writes in place of older output that could not be kept (no temporary file, and
// the memory that stood in for it full): how many bytes went. Written into out[0..capacity)
// with a NUL, cut to fit; returns the bytes to write, CR LF included (0 when capacity < 1).
int32_t FormatLostOutputNote(int64_t lostBytes, char* out, int32_t capacity);
