// Whether the bytes of a registry read are a string.
#include "ground/registry_value.h"

#include <cstring>

bool RegistryValueIsString(const char* bytes, size_t size, size_t capacity) {
    return std::memchr(bytes, '\0', size < capacity ? size : capacity) != nullptr;
}
