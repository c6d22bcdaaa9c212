// The history kept between runs in %APPDATA%\Kestrune\history.ml: loaded at start-up under
// this run's phrases, saved at the end with the file read again and this run's new phrases
// added, so that programs ending one after the other all keep theirs. The file is written
// to a temporary file and renamed over the old one; a file that cannot be read or is
// damaged is renamed aside, never overwritten unread. Paths are held as UTF-8 and widened for
// each call, so that a profile folder of any name works.
#include "input/history_file.h"

#include "console/transcript.h"
#include "input/history.h"
#include "input/phrase.h"

#include "ground/files.h"
#include "ground/wide_text.h"

#include <string>

namespace {

// How many of the oldest History entries came from the file at start-up.
int32_t LoadedEntries;

// The file's folder and path; false without APPDATA.
bool HistoryPaths(std::string* folder, std::string* path) {
    wchar_t appData[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    *folder = Narrow(appData, static_cast<int>(length)) + "\\Kestrune";
    *path = *folder + "\\history.ml";
    return true;
}

enum class FileRead { Missing, Read, Unreadable, Busy };

// Another run renaming its saved file into place holds the file open for delete for a
// moment, and another program may be reading it: a file busy so is tried again, up to about
// two seconds, rather than taken for damaged or left unsaved. At start-up a timer of the
// window's thread tries again, so the window answers meanwhile; at the end, when the window
// is gone, the save simply waits.
constexpr int BusyTries = 40;
constexpr DWORD BusyPauseMilliseconds = 50;

bool IsBusy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// Calls `attempt` until it succeeds or fails for another reason than a busy file.
template <typename Attempt> bool RetryWhileBusy(Attempt attempt) {
    for (int tries = 1;; ++tries) {
        if (attempt())
            return true;
        if (!IsBusy(GetLastError()) || tries == BusyTries)
            return false;
        Sleep(BusyPauseMilliseconds);
    }
}

// Reads the file whole; a busy file is waited for (`wait`), or said to be Busy at once.
FileRead ReadWholeFile(const std::string& path, std::string* text, bool wait) {
    // Shared for delete, so that a run saving at the same moment can still rename over it.
    HANDLE file = INVALID_HANDLE_VALUE;
    auto open = [&] {
        file = CreateFileW(Widen(path.c_str()).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return file != INVALID_HANDLE_VALUE;
    };
    if (!(wait ? RetryWhileBusy(open) : open())) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return FileRead::Missing;
        return !wait && IsBusy(error) ? FileRead::Busy : FileRead::Unreadable;
    }
    text->clear();
    char buffer[65536];
    DWORD read = 0;
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr) != 0) && read > 0)
        text->append(buffer, read);
    CloseHandle(file);
    return ok ? FileRead::Read : FileRead::Unreadable;
}

// Renames the file aside (history.ml.damaged, or .damaged2 ... when taken) and says so in
// the console.
void SetAside(const std::string& path) {
    std::string aside = path + ".damaged";
    for (int n = 2; PathExists(aside.c_str()) && n < 1000; ++n)
        aside = path + ".damaged" + std::to_string(n);
    std::string note;
    if (MoveFileW(Widen(path.c_str()).c_str(), Widen(aside.c_str()).c_str()))
        note = "--- the history file could not be read; it was set aside as " + aside + " ---";
    else
        note = "--- the history file could not be read: " + path + " ---";
    AddConsoleNote(note.c_str());
}

// The phrases of what ReadWholeFile gave; empty for a missing file. False when the file is
// there but could not be used: it has been set aside then, or is still there (unreadable and
// not renamed).
bool UseHistoryFile(const std::string& path, FileRead read, const std::string& text,
                    HistoryPhrases* phrases) {
    phrases->clear();
    if (read == FileRead::Missing)
        return true;
    if (read == FileRead::Read && ParseHistoryFile(text, phrases))
        return true;
    SetAside(path);
    return !PathExists(path.c_str());
}

bool ReadHistoryFile(const std::string& path, HistoryPhrases* phrases) {
    std::string text;
    FileRead read = ReadWholeFile(path, &text, true);
    return UseHistoryFile(path, read, text, phrases);
}

HistoryPhrase PhraseOf(const HistoryNode* entry) {
    HistoryPhrase lines;
    int32_t count = 0;
    for (const LineNode* line = entry->lines ? entry->lines->first : nullptr;
         line && count < entry->lines->count; line = line->next, ++count)
        lines.push_back(line->text ? line->text : "");
    return lines;
}

// One try at loading the file: its phrases go under this run's. False while the file is busy
// and `lastTry` is not set; a busy file at the last try is taken for unreadable.
bool TryLoadHistory(bool lastTry) {
    std::string folder, path;
    if (!HistoryPaths(&folder, &path))
        return true;
    std::string text;
    FileRead read = ReadWholeFile(path, &text, false);
    if (read == FileRead::Busy && !lastTry)
        return false;
    HistoryPhrases phrases;
    if (!UseHistoryFile(path, read, text, &phrases))
        return true;
    HistoryNode* loaded = nullptr;
    for (const HistoryPhrase& phrase : phrases) {
        LineList* lines = NewLineList();
        for (const std::string& line : phrase)
            AppendLine(lines, line.c_str());
        if (PushHistory(&loaded, lines))
            ++LoadedEntries;
        else
            FreeLineList(lines);
    }
    AppendOlderHistory(&PhraseHistory, loaded);
    return true;
}

int LoadTries;

void CALLBACK RetryHistoryLoad(HWND, UINT, UINT_PTR timer, DWORD) {
    if (TryLoadHistory(++LoadTries >= BusyTries))
        KillTimer(nullptr, timer);
}

} // namespace

void LoadHistoryFile() {
    LoadTries = 1;
    if (!TryLoadHistory(false))
        SetTimer(nullptr, 0, BusyPauseMilliseconds, RetryHistoryLoad);
}

void SaveHistoryFile() {
    std::string folder, path;
    if (!HistoryPaths(&folder, &path))
        return;
    // This run's phrases: the entries newer than those loaded, oldest first.
    HistoryPhrases added;
    int32_t fresh = HistoryCount(PhraseHistory) - LoadedEntries;
    for (int32_t index = fresh - 1; index >= 0; --index)
        added.push_back(PhraseOf(HistoryEntry(PhraseHistory, index)));
    if (added.empty())
        return;
    CreateDirectoryW(Widen(folder.c_str()).c_str(), nullptr);
    HistoryPhrases inFile;
    if (!ReadHistoryFile(path, &inFile))
        return; // neither read nor set aside: left as it is
    std::string text = FormatHistoryFile(MergeHistory(inFile, added));
    std::wstring target = Widen(path.c_str());
    std::wstring temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    bool ok = WriteAll(file, text.data(), text.size()) && FlushFileBuffers(file);
    CloseHandle(file);
    if (!ok || !RetryWhileBusy([&] {
            return MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        }))
        DeleteFileW(temporary.c_str());
}
