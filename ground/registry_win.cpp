// Registry access: string values under root\parent\subkey, read and written whole.
#include "ground/registry.h"

#include "ground/registry_value.h"

#include <cstring>

int ReadRegistryString(HKEY root, const char* parent, const char* subkey, const char* value,
                       char* buffer) {
    HKEY parentKey;
    if (RegOpenKeyExA(root, parent, 0, KEY_QUERY_VALUE, &parentKey) != ERROR_SUCCESS)
        return 0;
    HKEY key;
    if (RegOpenKeyExA(parentKey, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        RegCloseKey(parentKey);
        return 0;
    }
    DWORD type;
    DWORD size = RegistryBufferSize;
    // Cleared first: the query copies only the value's own bytes, and a value stored without
    // its NUL must not pick up what the buffer held before.
    std::memset(buffer, 0, RegistryBufferSize);
    LONG status =
        RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    RegCloseKey(parentKey);
    // A value without its terminator counts as not found, like one too long for the buffer.
    if (status != ERROR_SUCCESS || !RegistryValueIsString(buffer, size, RegistryBufferSize)) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

int WriteRegistryString(const char* text, HKEY root, const char* parent, const char* subkey,
                        const char* value) {
    HKEY parentKey;
    if (RegOpenKeyExA(root, parent, 0, KEY_CREATE_SUB_KEY, &parentKey) != ERROR_SUCCESS)
        return 0;
    HKEY key;
    DWORD disposition;
    if (RegCreateKeyExA(parentKey, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, &disposition) != ERROR_SUCCESS) {
        RegCloseKey(parentKey);
        return 0;
    }
    LONG status = RegSetValueExA(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                 static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(key);
    RegCloseKey(parentKey);
    return status == ERROR_SUCCESS;
}
