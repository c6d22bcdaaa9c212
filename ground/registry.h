// The program's registry values: strings under root\parent\subkey (the interpreter's path, the
// console's font and colours), held as UTF-8 by the program and as wide REG_SZ strings by the
// registry; values the older 8-bit calls wrote read the same way, since the registry keeps
// every string wide. User-interface thread.
#pragma once

#include <windows.h>

// The size in bytes of every buffer a value is read into.
constexpr DWORD RegistryBufferSize = 1024;

// Reads value `value` under root\parent\subkey into `buffer` (RegistryBufferSize bytes) as
// UTF-8. 1 when it is there, a string (REG_SZ or REG_EXPAND_SZ, unexpanded) stored with its
// terminator, and its UTF-8 fits with its terminator; else 0 with `buffer` emptied. Names are
// UTF-8.
int ReadRegistryString(HKEY root, const char* parent, const char* subkey, const char* value,
                       char* buffer);
// Writes `text` (UTF-8) as the REG_SZ value `value` under root\parent\subkey, creating the
// subkey (not the parent) when missing. 1 when written, else 0.
int WriteRegistryString(const char* text, HKEY root, const char* parent, const char* subkey,
                        const char* value);
