// Help > User's guide: guide.html, which the release puts beside kestrune.exe, opened by
// whatever program the user has for .html files.
#include "shell/commands.h"

#include "ground/app_window.h"

#include <shellapi.h>

#include <string>

namespace {

constexpr DWORD LongestPath = 32768; // the limit of a path with the \\?\ prefix, in units

// The program's own path, whole however long its folder's name is.
std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= LongestPath)
            return std::wstring();
        path.resize(path.size() * 2);
    }
}

// Not through ShowError, which cuts its text to 254 characters: the path is what the user
// needs to see, and a folder's name can be longer than that.
void ShowGuideError(const std::wstring& text) {
    if (FrameWindow && IsIconic(FrameWindow))
        ShowWindow(FrameWindow, SW_RESTORE);
    MessageBoxW(FrameWindow, text.c_str(), L"Error",
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

} // namespace

std::wstring UsersGuidePath() {
    std::wstring path = ProgramPath();
    size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return std::wstring();
    path.resize(slash + 1);
    return path + L"guide.html";
}

void OpenUsersGuide() {
    std::wstring path = UsersGuidePath();
    DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ShowGuideError(L"The user's guide is not there. It was looked for at:\n" + path);
        return;
    }
    std::wstring folder = path.substr(0, path.find_last_of(L"\\/"));
    // ShellExecuteW answers a value above 32 when the system took the request.
    INT_PTR started = reinterpret_cast<INT_PTR>(
        ShellExecuteW(FrameWindow, L"open", path.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL));
    if (started <= 32)
        ShowGuideError(L"No program would open the user's guide:\n" + path);
}
