// The rules of a registry read, apart from the registry so they can be checked without one.
// Values are read through the wide API: the bytes a read reports are UTF-16 units.
#pragma once

#include <cstddef>

// True when the `size` bytes a registry read reported (of a buffer of `capacity` bytes) hold a
// NUL unit, two zero bytes at an even offset: only then are they a string. A value stored
// without its terminator is refused, whatever the buffer holds after it; the odd last byte
// of an odd size is no unit.
bool RegistryValueIsString(const char16_t* units, size_t size, size_t capacity);

// The string of a registry read (as RegistryValueIsString takes it), up to its first NUL, as
// UTF-8 in out[0..outCapacity) with its terminator. False, with `out` emptied (outCapacity
// 0 writes nothing), when the bytes are no string or their UTF-8 does not fit.
bool RegistryValueText(const char16_t* units, size_t size, size_t capacity, char* out,
                       size_t outCapacity);
