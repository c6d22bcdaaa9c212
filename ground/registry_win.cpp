// Registry access: string values under root\parent\subkey, read and written whole through the
// wide calls, converted to and from UTF-8 here and nowhere else.
#include "ground/registry.h"

#include "ground/registry_value.h"
#include "ground/wide_text.h"

#include <string>

namespace {

// Every unit at least one byte of UTF-8: a value longer than this in units cannot fit the
// caller's buffer, so the read asks for no more.
constexpr DWORD WideBufferUnits = RegistryBufferSize;

} // namespace

int ReadRegistryString(HKEY root, const char* parent, const char* subkey, const char* value,
                       char* buffer) {
    buffer[0] = '\0';
    HKEY parentKey;
    if (RegOpenKeyExW(root, Widen(parent).c_str(), 0, KEY_QUERY_VALUE, &parentKey) != ERROR_SUCCESS)
        return 0;
    HKEY key;
    if (RegOpenKeyExW(parentKey, Widen(subkey).c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        RegCloseKey(parentKey);
        return 0;
    }
    // Cleared first: the query copies only the value's own bytes, and a value stored without
    // its NUL must not pick up what the buffer held before.
    wchar_t wide[WideBufferUnits] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof wide;
    LONG status = RegQueryValueExW(key, Widen(value).c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(wide), &size);
    RegCloseKey(key);
    RegCloseKey(parentKey);
    // A value without its terminator counts as not found, like one too long for the buffer.
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return 0;
    return RegistryValueText(reinterpret_cast<const char16_t*>(wide), size, sizeof wide, buffer,
                             RegistryBufferSize)
               ? 1
               : 0;
}

int WriteRegistryString(const char* text, HKEY root, const char* parent, const char* subkey,
                        const char* value) {
    HKEY parentKey;
    if (RegOpenKeyExW(root, Widen(parent).c_str(), 0, KEY_CREATE_SUB_KEY, &parentKey) !=
        ERROR_SUCCESS)
        return 0;
    HKEY key;
    DWORD disposition;
    if (RegCreateKeyExW(parentKey, Widen(subkey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS) {
        RegCloseKey(parentKey);
        return 0;
    }
    std::wstring wide = Widen(text);
    LONG status = RegSetValueExW(key, Widen(value).c_str(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(wide.c_str()),
                                 static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    RegCloseKey(parentKey);
    return status == ERROR_SUCCESS;
}
