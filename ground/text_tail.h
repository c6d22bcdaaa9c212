// A fixed buffer that keeps the newest bytes of a text that keeps growing: the output of an
// answer or of a start-up, whose end is what matters.
#pragma once

#include <cstddef>

// Appends chunk[0..chunkLength) to text[0..*length), keeping the last capacity - 1 bytes
// (the oldest go first) and a NUL after them; *length becomes the bytes kept. Nothing changes
// for a capacity below 2.
void KeepTextTail(char* text, size_t* length, size_t capacity, const char* chunk,
                  size_t chunkLength);
