// Filter lists for the file dialogs.
#include "ground/file_filter.h"

#include "ground/utf8.h"

#include <cstdint>
#include <cstring>
#include <string>

void MakeFileFilter(char16_t* filter, size_t capacity, const char* pairs) {
    if (capacity == 0)
        return;
    std::memset(filter, 0, capacity * sizeof(char16_t));
    if (capacity < 2 || !pairs)
        return;
    std::u16string units = Utf8ToUtf16(pairs, static_cast<int32_t>(std::strlen(pairs)));
    // Two units stay zero: the list always ends with a double NUL.
    size_t length = units.size() < capacity - 2 ? units.size() : capacity - 2;
    if (length > 0 && length < units.size() && units[length - 1] >= 0xD800 &&
        units[length - 1] <= 0xDBFF)
        --length;
    for (size_t i = 0; i < length; ++i)
        filter[i] = units[i] == u'|' ? u'\0' : units[i];
}
