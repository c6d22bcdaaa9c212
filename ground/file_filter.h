// The filter list of the file dialogs, written as "name|pattern|name|pattern" in UTF-8 and
// handed to the wide dialogs as UTF-16.
#pragma once

#include <cstddef>

// Copies at most capacity - 2 units of `pairs` as UTF-16 into `filter`, zero-filled, and turns
// each "|" into a NUL: the NUL-separated list the dialogs take, ended by a double NUL. A cut
// never leaves half a surrogate pair.
void MakeFileFilter(char16_t* filter, size_t capacity, const char* pairs);
