// Whether the bytes of a registry read are a string, and that string as UTF-8.
#include "ground/registry_value.h"

#include "ground/utf8.h"

#include <cstdint>
#include <cstring>

namespace {

// The units before the first NUL unit among those reported; -1 when there is none.
int64_t StringUnits(const char16_t* units, size_t size, size_t capacity) {
    size_t count = (size < capacity ? size : capacity) / sizeof(char16_t);
    for (size_t i = 0; i < count; ++i)
        if (units[i] == 0)
            return static_cast<int64_t>(i);
    return -1;
}

} // namespace

bool RegistryValueIsString(const char16_t* units, size_t size, size_t capacity) {
    return StringUnits(units, size, capacity) >= 0;
}

bool RegistryValueText(const char16_t* units, size_t size, size_t capacity, char* out,
                       size_t outCapacity) {
    if (outCapacity == 0)
        return false;
    out[0] = '\0';
    int64_t count = StringUnits(units, size, capacity);
    if (count < 0)
        return false;
    // Each unit is one to three bytes: a value of more units than the buffer's bytes cannot fit.
    if (static_cast<size_t>(count) >= outCapacity)
        return false;
    int32_t length = Utf8Length(units, static_cast<int32_t>(count));
    if (static_cast<size_t>(length) >= outCapacity)
        return false;
    Utf16ToUtf8(units, static_cast<int32_t>(count), out);
    out[length] = '\0';
    return true;
}
