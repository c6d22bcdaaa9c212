// The filter list of the file dialogs, written as "name|pattern|name|pattern".
#pragma once

#include <cstddef>

// Copies at most capacity - 2 characters of `pairs` into `filter`, zero-filled, and turns each
// "|" into a NUL: the NUL-separated list the dialogs take, ended by a double NUL.
void MakeFileFilter(char* filter, size_t capacity, const char* pairs);
