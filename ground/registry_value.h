// The rule of a registry read, apart from the registry so it can be checked without one.
#pragma once

#include <cstddef>

// True when the `size` bytes a registry read reported (of a buffer of `capacity` bytes) hold a
// NUL: only then are they a string. A value stored without its terminator is refused, whatever
// the buffer holds after it.
bool RegistryValueIsString(const char* bytes, size_t size, size_t capacity);
