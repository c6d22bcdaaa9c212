// Filter lists for the file dialogs.
#include "ground/file_filter.h"

#include <cstring>

void MakeFileFilter(char* filter, size_t capacity, const char* pairs) {
    if (capacity == 0)
        return;
    std::memset(filter, 0, capacity);
    if (capacity < 2)
        return;
    // Two bytes stay zero: the list always ends with a double NUL.
    std::strncpy(filter, pairs, capacity - 2);
    for (size_t i = 0; i < capacity; ++i) {
        if (filter[i] == '|')
            filter[i] = '\0';
    }
}
