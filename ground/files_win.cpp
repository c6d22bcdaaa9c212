// The shared handle and file operations.
#include "ground/files.h"

#include "ground/wide_text.h"

void CloseIfOpen(HANDLE* handle) {
    if (*handle)
        CloseHandle(*handle);
    *handle = nullptr;
}

bool PathExists(const char* path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WriteAll(HANDLE file, const void* bytes, size_t length) {
    const char* at = static_cast<const char*>(bytes);
    while (length > 0) {
        // One call takes at most a DWORD's worth.
        DWORD piece = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
        DWORD written = 0;
        if (!WriteFile(file, at, piece, &written, nullptr) || written == 0)
            return false;
        at += written;
        length -= written;
    }
    return true;
}
