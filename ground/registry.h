// The program's registry values: strings under root\parent\subkey (the interpreter's path, the
// console's font and colours). User-interface thread.
#pragma once

#include <windows.h>

// The size of every buffer a value is read into.
constexpr DWORD RegistryBufferSize = 1024;

// Reads value `value` under root\parent\subkey into `buffer` (RegistryBufferSize bytes). 1 when
// it is there and a string that fits with its terminator; else 0 with `buffer` emptied.
int ReadRegistryString(HKEY root, const char* parent, const char* subkey, const char* value,
                       char* buffer);
// Writes `text` as the string value `value` under root\parent\subkey, creating the subkey
// (not the parent) when missing. 1 when written, else 0.
int WriteRegistryString(const char* text, HKEY root, const char* parent, const char* subkey,
                        const char* value);
