// The editor's files on disk through the wide file API, with the system's own reason for
// each failure.
#include "editor/editor_file_io.h"

#include "ground/errors.h"
#include "ground/files.h"
#include "ground/wide_text.h"

namespace {

void TellFailure(const char* what, const wchar_t* path, const std::string& reason) {
    std::string text = std::string(what) + " " + Narrow(path) + ":\n" + reason;
    ShowError(text.c_str());
}

// The file beside `path` that a write goes to first.
std::wstring SideFile(const wchar_t* path) {
    return std::wstring(path) + L".kestrune-save";
}

bool WriteNewFile(const std::wstring& path, const std::string& bytes, DWORD* error) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return false;
    }
    bool written = WriteAll(file, bytes.data(), bytes.size());
    if (!written)
        *error = GetLastError();
    if (!CloseHandle(file) && written) {
        *error = GetLastError();
        written = false;
    }
    return written;
}

} // namespace

std::string SystemReason(DWORD code) {
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length ? Narrow(text, static_cast<int>(length)) : std::string();
    if (text)
        LocalFree(text);
    while (!reason.empty() &&
           (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.pop_back();
    if (reason.empty())
        reason = "Error " + std::to_string(code) + ".";
    return reason;
}

bool ReadEditorFile(const wchar_t* path, DecodedFile* decoded) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        TellFailure("Cannot read", path, SystemReason(GetLastError()));
        return false;
    }
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size)) {
        DWORD error = GetLastError();
        CloseHandle(file);
        TellFailure("Cannot read", path, SystemReason(error));
        return false;
    }
    if (static_cast<unsigned long long>(size.QuadPart) > EditorFileLimit) {
        CloseHandle(file);
        TellFailure("Cannot edit", path,
                    "The file is larger than " + std::to_string(EditorFileLimit >> 20) + " MB.");
        return false;
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t got = 0;
    DWORD error = 0;
    while (got < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file, &bytes[got], static_cast<DWORD>(bytes.size() - got), &read, nullptr)) {
            error = GetLastError();
            break;
        }
        if (read == 0)
            break; // the file shrank while it was read: what there was
        got += read;
    }
    CloseHandle(file);
    if (error) {
        TellFailure("Cannot read", path, SystemReason(error));
        return false;
    }
    bytes.resize(got);
    *decoded = DecodeEditorFile(bytes.data(), bytes.size());
    return true;
}

bool WriteEditorFile(const wchar_t* path, const std::string& bytes) {
    // The target first opened as it stands, for writing but unchanged: a read-only file or a
    // locked one says so here, before anything is written.
    HANDLE target = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        TellFailure("Cannot save", path, SystemReason(GetLastError()));
        return false;
    }
    bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    CloseHandle(target);
    std::wstring side = SideFile(path);
    DWORD error = 0;
    if (WriteNewFile(side, bytes, &error)) {
        if (MoveFileExW(side.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        error = GetLastError();
    }
    DeleteFileW(side.c_str());
    // A folder that takes no new file (but the file itself may be written): in place.
    if (error == ERROR_ACCESS_DENIED && WriteNewFile(path, bytes, &error))
        return true;
    // A new file that could not be written is not left behind empty.
    if (!existed)
        DeleteFileW(path);
    TellFailure("Cannot save", path, SystemReason(error));
    return false;
}
