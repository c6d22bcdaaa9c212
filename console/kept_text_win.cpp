// The kept text's store: a temporary file opened to be deleted on close, written at explicit
// offsets so that Save can read it back without moving anything; memory when the file fails.
#include "console/kept_text.h"

#include "console/transcript_file.h"
#include "ground/files.h"

#include <cstdlib>
#include <string>

namespace {

constexpr DWORD CopyBlockBytes = 1 << 20;

bool KeptFileTried;
HANDLE KeptFile = INVALID_HANDLE_VALUE;
// Bytes written whole at the start of the file; a failed write leaves the file at this.
int64_t KeptFileLength;
// After the file (or in its place): what the file could not take, its oldest part dropped past
// the cap. KeptMemoryLost counts what was dropped; it stood just before KeptMemory.
std::string KeptMemory;
int64_t KeptMemoryLost;

void OpenKeptFile() {
    KeptFileTried = true;
    // Wide: the user's temporary folder may have any name.
    wchar_t folder[MAX_PATH];
    wchar_t name[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    // GetTempFileNameW takes a folder of at most MAX_PATH - 14 characters.
    if (length == 0 || length >= MAX_PATH - 14 || !GetTempFileNameW(folder, L"kst", 0, name))
        return;
    KeptFile = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (KeptFile == INVALID_HANDLE_VALUE)
        DeleteFileW(name);
}

OVERLAPPED At(int64_t offset) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

bool WriteToFile(const char* text, int64_t length) {
    int64_t done = 0;
    while (done < length) {
        int64_t left = length - done;
        DWORD piece = left > CopyBlockBytes ? CopyBlockBytes : static_cast<DWORD>(left);
        OVERLAPPED at = At(KeptFileLength + done);
        DWORD written = 0;
        if (!WriteFile(KeptFile, text + done, piece, &written, &at) || written != piece)
            return false;
        done += piece;
    }
    KeptFileLength += length;
    return true;
}

void KeepInMemory(const char* text, int64_t length) {
    // A trim hands over up to half the console at once: when only its newest part would stay
    // (the drop below), the rest is dropped before it is copied, so that the memory never
    // holds more than the cap.
    if (static_cast<int64_t>(KeptMemory.size()) + length > KeptMemoryCap &&
        length >= KeptMemoryCap / 2) {
        int64_t drop = length - KeptMemoryCap / 2;
        KeptMemoryLost += static_cast<int64_t>(KeptMemory.size()) + drop;
        std::string().swap(KeptMemory);
        text += drop;
        length -= drop;
    }
    KeptMemory.append(text, static_cast<size_t>(length));
    int64_t over = static_cast<int64_t>(KeptMemory.size()) - KeptMemoryCap;
    if (over <= 0)
        return;
    // Down to half the cap, so that the drop happens seldom.
    int64_t drop = over + KeptMemoryCap / 2;
    KeptMemory.erase(0, static_cast<size_t>(drop));
    KeptMemoryLost += drop;
}

} // namespace

void KeepTrimmedText(const char* text, int64_t length) {
    if (length <= 0)
        return;
    if (!KeptFileTried)
        OpenKeptFile();
    // Once the file failed, the rest goes to memory, so the order stays file then memory.
    if (KeptFile != INVALID_HANDLE_VALUE && KeptMemory.empty() && KeptMemoryLost == 0 &&
        WriteToFile(text, length))
        return;
    KeepInMemory(text, length);
}

bool WriteKeptText(HANDLE file) {
    bool ok = true;
    if (KeptFileLength > 0) {
        char* block = static_cast<char*>(std::malloc(CopyBlockBytes));
        if (!block)
            return false;
        for (int64_t done = 0; ok && done < KeptFileLength;) {
            int64_t left = KeptFileLength - done;
            DWORD piece = left > CopyBlockBytes ? CopyBlockBytes : static_cast<DWORD>(left);
            OVERLAPPED at = At(done);
            DWORD read = 0;
            ok = ReadFile(KeptFile, block, piece, &read, &at) && read == piece &&
                 WriteAll(file, block, piece);
            done += piece;
        }
        std::free(block);
    }
    if (ok && KeptMemoryLost > 0) {
        char note[160];
        int32_t length = FormatLostOutputNote(KeptMemoryLost, note, sizeof note);
        ok = WriteAll(file, note, static_cast<DWORD>(length));
    }
    if (ok && !KeptMemory.empty())
        ok = WriteAll(file, KeptMemory.data(), static_cast<DWORD>(KeptMemory.size()));
    return ok;
}

int64_t KeptTextBytes() {
    return KeptFileLength + static_cast<int64_t>(KeptMemory.size());
}

int64_t KeptFileBytes() {
    return KeptFileLength;
}

int64_t LostTextBytes() {
    return KeptMemoryLost;
}

void EndKeptText() {
    if (KeptFile != INVALID_HANDLE_VALUE)
        CloseHandle(KeptFile);
    KeptFile = INVALID_HANDLE_VALUE;
    KeptFileLength = 0;
    std::string().swap(KeptMemory);
    KeptMemoryLost = 0;
}
