// Helpers of the Windows tests; see harness.h.
#include "tests/win/harness.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>

// Paths the build compiles in (a program built without them finds them empty).
#ifndef KESTRUNE_EXE_PATH
#define KESTRUNE_EXE_PATH ""
#endif
#ifndef KESTRUNE_STANDIN_PATH
#define KESTRUNE_STANDIN_PATH ""
#endif
#ifndef KESTRUNE_OCAML_DEFAULT
#define KESTRUNE_OCAML_DEFAULT ""
#endif
#ifndef KESTRUNE_OCAML_VERSION_DEFAULT
#define KESTRUNE_OCAML_VERSION_DEFAULT ""
#endif

namespace {

// The environment variable `name` when it is set and not empty, else `fallback`.
std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

} // namespace

// The first MultiByteToWideChar call has no buffer and only measures; the second fills a string of
// that size. The length is passed explicitly, so no terminator is counted and a NUL inside the
// text is converted like any other character. The two UTF-8 bytes of "é" give one unit.
std::wstring WideFromUtf8(const std::string& utf8) {
    // The API reports an error for a length of 0, so empty input has to return before the call.
    if (utf8.empty())
        return std::wstring();
    int units =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], units);
    return wide;
}

// Measures, then converts, as WideFromUtf8 does. The last two arguments must be null: Windows
// refuses a default character with CP_UTF8.
std::string Utf8FromWide(const std::wstring& wide) {
    if (wide.empty())
        return std::string();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], bytes,
                        nullptr, nullptr);
    return utf8;
}

std::string Windows1252AsUtf8(const std::string& bytes) {
    // 0x80 to 0x9F; 0 marks the five unassigned bytes, which stand for the C1 control of the
    // same value. Every other byte is the code point of its own value.
    static const wchar_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::wstring wide;
    // The byte is read as unsigned: a signed char would turn 0x80 into a negative value, which
    // would miss the range test and widen to a wrong unit.
    for (unsigned char byte : bytes) {
        wchar_t unit = byte;
        // 0x80 reads high[0], U+20AC, which becomes the three bytes E2 82 AC. 0x81 finds a 0 in
        // the table and stays U+0081. 0xE9 lies outside the range and stays U+00E9.
        if (byte >= 0x80 && byte <= 0x9F && high[byte - 0x80])
            unit = high[byte - 0x80];
        wide += unit;
    }
    return Utf8FromWide(wide);
}

// "/home/a" becomes "Z:\home\a", "C:/x" becomes "C:\x", and a relative path stays relative. An
// empty path stays empty, so a caller can still tell that a setting is missing.
std::string WindowsPath(std::string path) {
    if (path.empty())
        return path;
    // This test looks for a forward slash, so it has to come before the loop that replaces them.
    if (path[0] == '/')
        path = "Z:" + path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string KestruneExe() {
    return WindowsPath(Setting("KESTRUNE_EXE", KESTRUNE_EXE_PATH));
}

std::string OcamlExe() {
    return WindowsPath(Setting("KESTRUNE_OCAML", KESTRUNE_OCAML_DEFAULT));
}

std::string OcamlVersion() {
    std::string version = Setting("KESTRUNE_OCAML_VERSION", KESTRUNE_OCAML_VERSION_DEFAULT);
    return version.empty() ? "4.13.1" : version;
}

// Only the first character of the version decides the form: "4.13.1" gives the version line, a
// blank line and the prompt; any version not starting with 4 also gets the help line. The result
// ends with "# ", so it can be compared with output read up to the first prompt.
std::string OcamlBanner() {
    std::string version = OcamlVersion();
    if (version[0] == '4')
        return "OCaml version " + version + "\r\n\r\n# ";
    return "OCaml version " + version + "\r\nEnter \"#help;;\" for help.\r\n\r\n# ";
}

// True for a folder as well as a file, since both have attributes. The plain const char* parameter
// lets the function itself be handed to ChooseLibraryDir as its test for existing files.
bool FileExists(const char* path) {
    return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string StandinFlood(size_t size, const std::string& tag) {
    std::string text;
    text.reserve(size + 64);
    for (int line = 1; text.size() < size; ++line) {
        // With a six-digit line number a tag of up to 60 characters fits; snprintf would cut a
        // longer line at its end, losing the CR LF.
        char bytes[96];
        std::snprintf(bytes, sizeof bytes, "%s%06d abcdefghijklmnopqrstuvwxyz\r\n", tag.c_str(),
                      line);
        text += bytes;
    }
    text.resize(size);
    return text;
}

std::string StandinExe() {
    return WindowsPath(Setting("KESTRUNE_STANDIN", KESTRUNE_STANDIN_PATH));
}

std::string TempDir() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    char name[64];
    std::snprintf(name, sizeof name, "kestrune-test-%lu-%lu", GetCurrentProcessId(),
                  GetTickCount());
    // GetTempPathW ends its result with a backslash, so the name is appended directly. The process
    // id in the name keeps test processes that run at the same time apart.
    std::string folder = Utf8FromWide(base) + name;
    MakeFolder(folder);
    return folder;
}

// Creates one level only: the parent must exist. False also when the folder is already there.
bool MakeFolder(const std::string& path) {
    return CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr) != 0;
}

// Replaces an existing file and writes the bytes as they stand, with no newline translation. A
// short write counts as a failure.
bool WriteTextFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    // CloseHandle stands first so that the handle is closed even when the write failed.
    return CloseHandle(file) && ok;
}

std::string ReadTextFile(const std::string& path) {
    // Shared for delete too: a file just renamed into place (MoveFile) is still held open for
    // delete for a moment, and fopen would fail on it.
    std::string bytes;
    HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char chunk[4096];
    DWORD n = 0;
    // At the end of the file ReadFile succeeds with n at 0, which ends the loop. A file that
    // cannot be opened and an empty one both give "".
    while (ReadFile(file, chunk, sizeof chunk, &n, nullptr) && n > 0)
        bytes.append(chunk, n);
    CloseHandle(file);
    return bytes;
}

// A root whose key is missing or cannot be opened for writing is passed over, and a value that is
// not there is no error, so this can be called whatever state the registry is in.
void ClearInterpreterPaths() {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key;
        if (RegOpenKeyExA(root, "Software\\Objective Caml", 0, KEY_SET_VALUE, &key) ==
            ERROR_SUCCESS) {
            RegDeleteValueA(key, "InterpreterPath");
            RegCloseKey(key);
        }
    }
}

// Creates the key when it is missing. A failure is not reported; GetInterpreterPath can tell
// whether the value arrived.
void SetInterpreterPath(HKEY root, const std::string& path) {
    HKEY key;
    if (RegCreateKeyExA(root, "Software\\Objective Caml", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    // The size of a REG_SZ value includes its terminator, hence the added 1.
    RegSetValueExA(key, "InterpreterPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
}

bool GetInterpreterPath(HKEY root, std::string* path) {
    HKEY key;
    if (RegOpenKeyExA(root, "Software\\Objective Caml", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    char buffer[2048] = {};
    // The last byte of the zeroed buffer is held back, so the text is terminated even when the
    // stored value is not. A value that does not fit in 2047 bytes makes the query fail, and *path
    // is then left as it was.
    DWORD size = sizeof buffer - 1;
    LONG status = RegQueryValueExA(key, "InterpreterPath", nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return false;
    *path = buffer;
    return true;
}

// A Child that was never started has null handles, and nothing happens. Otherwise the process is
// ended before its handles are closed, and the job goes last to take the descendants with it.
Child::~Child() {
    if (info.hProcess) {
        // A timeout of 0 does not wait: it only asks whether the process still runs.
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info.hProcess, 99);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    if (job)
        CloseHandle(job); // ends what the child left running, such as its interpreter
}

bool CopyFolderFiles(const std::string& from, const std::string& to) {
    // The result is ignored because the folder may already exist; if it could not be made, the
    // copies below fail and report it.
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool copied = true;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            copied &= CopyFileA((from + "\\" + found.cFileName).c_str(),
                                (to + "\\" + found.cFileName).c_str(), FALSE) != 0;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return copied;
}

// The process is created suspended, put in a job that kills its members when closed, and only then
// resumed. Resumed earlier, it could start a process of its own outside the job, which ~Child
// would then not reach. False means that no process was created.
bool StartChild(Child* child, const std::string& exe, const std::string& arguments,
                const std::vector<std::string>& environment) {
    std::string commandLine = "\"" + exe + "\"";
    if (!arguments.empty())
        commandLine += " " + arguments;
    // The child's environment is ours plus the additions; wide, like the command line, so
    // that any character in a path reaches the child.
    std::wstring block;
    wchar_t* own = GetEnvironmentStringsW();
    // An environment block is a run of NUL-terminated strings closed by an empty one, such as A=1
    // NUL B=2 NUL NUL. Each step skips one string and its NUL; the copy takes the NUL along.
    for (const wchar_t* entry = own; *entry; entry += std::wcslen(entry) + 1)
        block.append(entry, std::wcslen(entry) + 1);
    FreeEnvironmentStringsW(own);
    for (const std::string& entry : environment) {
        block += WideFromUtf8(entry);
        block.push_back(L'\0');
    }
    block.push_back(L'\0');

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // CreateProcessW may write into its command line, so it gets a buffer of its own that can be
    // changed.
    std::wstring line = WideFromUtf8(commandLine);
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, &block[0], nullptr, &startup,
                        &child->info))
        return false;
    child->job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(child->job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    AssignProcessToJobObject(child->job, child->info.hProcess);
    ResumeThread(child->info.hThread);
    return true;
}

// STILL_ACTIVE is the number 259, so a child that really exits with 259 cannot be told from one
// that is still running.
DWORD WaitForExit(Child* child, DWORD milliseconds) {
    if (WaitForSingleObject(child->info.hProcess, milliseconds) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(child->info.hProcess, &code);
    return code;
}

std::vector<DWORD> ProcessesNamed(const char* exeName) {
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        // The comparison ignores case and needs the whole file name, extension included.
        if (lstrcmpiA(entry.szExeFile, exeName) == 0)
            ids.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return ids;
}

bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount() - start > milliseconds)
            return false;
        // Keep this thread's own windows alive while it waits.
        // Wide, as the program's own loop: a character posted to a Unicode window arrives
        // whole.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        SleepAnswering(20);
    }
}

void SleepAnswering(DWORD milliseconds) {
    DWORD start = GetTickCount();
    for (DWORD gone = 0; gone < milliseconds; gone = GetTickCount() - start) {
        if (MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds - gone, QS_SENDMESSAGE, 0) ==
            WAIT_OBJECT_0) {
            // Answers what was sent; what was posted waits for the caller's own turn.
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }
}

namespace {

// The processor time the processes named `exeName` have used, in 100 ns units.
unsigned long long ProcessorTime(const char* exeName) {
    unsigned long long total = 0;
    for (DWORD id : ProcessesNamed(exeName)) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        if (!process)
            continue;
        FILETIME created, ended, kernel, user;
        if (GetProcessTimes(process, &created, &ended, &kernel, &user))
            total +=
                (static_cast<unsigned long long>(kernel.dwHighDateTime) << 32 |
                 kernel.dwLowDateTime) +
                (static_cast<unsigned long long>(user.dwHighDateTime) << 32 | user.dwLowDateTime);
        CloseHandle(process);
    }
    return total;
}

} // namespace

bool WaitWhileComputing(const std::function<bool()>& condition, const char* exeName, DWORD stall) {
    unsigned long long used = ProcessorTime(exeName);
    DWORD changed = GetTickCount();
    bool held = false;
    WaitFor(
        [&] {
            if ((held = condition()))
                return true;
            unsigned long long now = ProcessorTime(exeName);
            if (now != used) {
                used = now;
                changed = GetTickCount();
            }
            return GetTickCount() - changed > stall;
        },
        INFINITE);
    return held;
}

namespace {

// Criteria and result of one search, handed to MatchWindow through the enumeration's LPARAM. A pid
// of 0, a null class or a null caption matches anything; found stays null until a window meets all
// the criteria.
struct WindowQuery {
    DWORD pid;
    const char* className;
    const char* caption;
    HWND found;
};

// Returns TRUE to go on to the next window and FALSE to stop at the first match. The caption is
// compared last because reading it sends messages to the window's owner, which can take seconds
// when that thread is busy.
BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
    auto* query = reinterpret_cast<WindowQuery*>(parameter);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (query->pid && pid != query->pid)
        return TRUE;
    if (!IsWindowVisible(window))
        return TRUE;
    char className[256];
    GetClassNameA(window, className, sizeof className);
    if (query->className && std::strcmp(className, query->className) != 0)
        return TRUE;
    if (query->caption && WindowText(window) != query->caption)
        return TRUE;
    query->found = window;
    return FALSE;
}

// The text is the longest one found so far, empty at the start.
struct ChildQuery {
    const char* className;
    std::string text;
};

BOOL CALLBACK CollectStaticText(HWND window, LPARAM parameter) {
    auto* query = reinterpret_cast<ChildQuery*>(parameter);
    char className[256];
    GetClassNameA(window, className, sizeof className);
    if (_stricmp(className, query->className) == 0) {
        std::string text = WindowText(window);
        // A message box can have a static control for its icon besides the one with the message.
        // Keeping the longest text picks the message whatever order they are enumerated in; at
        // equal length the first one stays.
        if (text.size() > query->text.size())
            query->text = text;
    }
    return TRUE;
}

struct EditQuery {
    HWND edit;
};

BOOL CALLBACK FindEdit(HWND window, LPARAM parameter) {
    char className[256];
    GetClassNameA(window, className, sizeof className);
    if (_stricmp(className, "Scintilla") == 0 && GetDlgCtrlID(window) == 15432) {
        reinterpret_cast<EditQuery*>(parameter)->edit = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

// The query lives across the polls, and the lambda fills it by reference. A time of 0 still makes
// one enumeration at least, which FindConsoleEdit uses to look without waiting.
HWND WaitForWindow(DWORD pid, const char* className, const char* caption, DWORD milliseconds) {
    WindowQuery query = {pid, className, caption, nullptr};
    WaitFor(
        [&] {
            EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
            return query.found != nullptr;
        },
        milliseconds);
    return query.found;
}

// The thread already limits the search, so the pid is left at 0. This loop does not use WaitFor
// and dispatches no messages: windows of the calling thread get none of their posted messages
// while it waits.
HWND WaitForThreadWindow(DWORD threadId, const char* className, DWORD milliseconds) {
    WindowQuery query = {0, className, nullptr, nullptr};
    DWORD start = GetTickCount();
    while (!query.found && GetTickCount() - start <= milliseconds) {
        EnumThreadWindows(threadId, MatchWindow, reinterpret_cast<LPARAM>(&query));
        if (!query.found)
            Sleep(20);
    }
    return query.found;
}

std::string WindowText(HWND window) {
    return Utf8FromWide(WideWindowText(window));
}

// Asks for the length, then for the text. Each request gives up after 5 seconds, or sooner when
// the owner hangs, so a stuck window yields an empty text instead of blocking the test.
std::wstring WideWindowText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return std::wstring();
    // WM_GETTEXT counts the terminator in the size it is given, hence the extra unit. The resize
    // to the copied count drops it again, along with any slack if the text shrank between the two
    // messages.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

void SetWideWindowText(HWND window, const std::string& utf8) {
    std::wstring wide = WideFromUtf8(utf8);
    // The message is sent directly because SetWindowText does not change a control in another
    // process. The call returns once the window has handled it.
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

std::string MessageBoxText(HWND box) {
    ChildQuery query = {"Static", ""};
    EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&query));
    return query.text;
}

bool PutTextOnClipboard(const std::string& text) {
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // Clipboard data must be in movable global memory. Once SetClipboardData succeeds the block
    // belongs to the system, so it is not freed here.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool put = false;
    if (data) {
        std::memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
        GlobalUnlock(data);
        put = SetClipboardData(CF_TEXT, data) != nullptr;
    }
    CloseClipboard();
    return put;
}

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        // The handle stays the clipboard's, so the bytes are copied before it is unlocked and the
        // clipboard closed.
        if (const char* bytes = static_cast<const char*>(GlobalLock(data)))
            text = bytes;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

bool PutUnicodeTextOnClipboard(const std::string& utf8) {
    std::wstring text = WideFromUtf8(utf8);
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // The size is in bytes and includes the terminator: "ab" takes (2 + 1) * 2 = 6.
    size_t size = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, size);
    bool put = false;
    if (data) {
        std::memcpy(GlobalLock(data), text.c_str(), size);
        GlobalUnlock(data);
        put = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
    }
    CloseClipboard();
    return put;
}

std::string UnicodeClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return std::string();
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* units = static_cast<const wchar_t*>(GlobalLock(data)))
            text = units;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return Utf8FromWide(text);
}

// Posted, not sent, so the call returns before the dialog acts on it, even when the button opens
// another modal window. The caller has to wait for the effect.
void PressButton(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

HWND FindConsoleEdit(DWORD pid) {
    HWND frame = WaitForWindow(pid, "vastiWndClass", nullptr, 0);
    if (!frame)
        return nullptr;
    EditQuery query = {nullptr};
    EnumChildWindows(frame, FindEdit, reinterpret_cast<LPARAM>(&query));
    return query.edit;
}

namespace {

struct TipSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindTipOf(HWND window, LPARAM data) {
    TipSearch* search = reinterpret_cast<TipSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    // Scintilla's own window class of its call tip.
    if (owner == search->pid && IsWindowVisible(window) && std::string(name) == "CallTip") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindCallTip(DWORD pid) {
    TipSearch search = {pid, nullptr};
    EnumWindows(FindTipOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindStatusBar(DWORD pid) {
    HWND frame = WaitForWindow(pid, "vastiWndClass", nullptr, 0);
    return frame ? FindWindowExA(frame, nullptr, "msctls_statusbar32", nullptr) : nullptr;
}

std::string StatusBarPart(HWND bar, int part) {
    DWORD pid = 0;
    GetWindowThreadProcessId(bar, &pid);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return "";
    constexpr size_t Units = 1024;
    void* remote =
        VirtualAllocEx(process, nullptr, Units * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
    std::wstring text;
    if (remote) {
        DWORD_PTR length = 0;
        if (SendMessageTimeoutW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0,
                                SMTO_ABORTIFHUNG, 5000, &length) &&
            LOWORD(length) < Units &&
            SendMessageTimeoutW(bar, SB_GETTEXTW, static_cast<WPARAM>(part),
                                reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000,
                                nullptr)) {
            std::wstring read(LOWORD(length), L'\0');
            SIZE_T got = 0;
            if (read.empty() ||
                ReadProcessMemory(process, remote, &read[0], read.size() * sizeof(wchar_t), &got))
                text = read;
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return Utf8FromWide(text);
}

bool AnswersWithin(HWND window, DWORD milliseconds) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, milliseconds,
                               &result) != 0;
}

namespace {

// The entries of a NUL-separated Unix file (/proc/PID/environ, cmdline).
std::vector<std::string> NulSeparated(const std::string& bytes) {
    std::vector<std::string> entries;
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        entries.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

bool HasEntry(const std::string& bytes, const std::string& entry) {
    for (const std::string& each : NulSeparated(bytes))
        if (each == entry)
            return true;
    return false;
}

// The Unix processes (their /proc folders, as Windows paths) whose environment holds `entry`
// and, when `comm` is given, whose command name starts with it.
std::vector<std::string> UnixProcessesWith(const std::string& entry, const char* comm) {
    std::vector<std::string> found;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &data);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || data.cFileName[0] < '1' ||
            data.cFileName[0] > '9')
            continue;
        std::string folder = std::string("Z:\\proc\\") + data.cFileName;
        if (comm && ReadTextFile(folder + "\\comm").rfind(comm, 0) != 0)
            continue;
        if (HasEntry(ReadTextFile(folder + "\\environ"), entry))
            found.push_back(folder);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return found;
}

// A Linux system call of this thread with no arguments, as the i386 kernel interface takes it
// (the test program is 32-bit, and Wine runs each Windows thread on a Unix thread of its own).
long UnixCall(long number) {
    long result = -1;
#if defined(__i386__)
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(number) : "memory");
#else
    (void)number;
#endif
    return result;
}

constexpr long GetPid = 20, GetTid = 224;

// The threads' folder of this process. Not Z:\proc\self: Wine opens a file in the wineserver,
// so that would name the server.
std::string ThisProcessTasks() {
    return "Z:\\proc\\" + std::to_string(UnixCall(GetPid)) + "\\task";
}

// The schedstat file of the calling thread.
std::string ThisThreadSchedstat() {
    return ThisProcessTasks() + "\\" + std::to_string(UnixCall(GetTid)) + "\\schedstat";
}

// The nanoseconds a thread has waited for a core (the second figure of its schedstat), or -1;
// 0 for no file. `cpu`, when given, receives the nanoseconds it ran (the first).
long long RunDelay(const std::string& schedstat, long long* cpu = nullptr) {
    long long ran = 0, delay = -1;
    if (schedstat.empty())
        return 0;
    if (std::sscanf(ReadTextFile(schedstat).c_str(), "%lld %lld", &ran, &delay) != 2)
        return -1;
    if (cpu)
        *cpu = ran;
    return delay;
}

// What the machine's waits for a core took between two readings of a clock's threads, and
// what the window's thread ran meanwhile.
struct ClockReading {
    long long caller = 0, window = 0, server = 0;
    long long windowRan = 0, serverRan = 0;
    std::map<std::string, long long> others; // the other threads of the window's process
};

void ReadOtherThreads(const AnswerClock& clock, const std::string& caller, ClockReading* reading) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((clock.tasks + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string file = clock.tasks + "\\" + data.cFileName + "\\schedstat";
        if (data.cFileName[0] >= '1' && data.cFileName[0] <= '9' && file != clock.window &&
            file != caller)
            reading->others[file] = RunDelay(file);
    } while (FindNextFileA(search, &data));
    FindClose(search);
}

// Read the other threads farthest from the answer: before the three, and after them.
ClockReading ReadClockBefore(const AnswerClock& clock, const std::string& caller) {
    ClockReading reading;
    ReadOtherThreads(clock, caller, &reading);
    reading.caller = RunDelay(caller);
    reading.window = RunDelay(clock.window, &reading.windowRan);
    reading.server = RunDelay(clock.server, &reading.serverRan);
    return reading;
}

ClockReading ReadClockAfter(const AnswerClock& clock, const std::string& caller) {
    ClockReading reading;
    reading.caller = RunDelay(caller);
    reading.window = RunDelay(clock.window, &reading.windowRan);
    reading.server = RunDelay(clock.server, &reading.serverRan);
    ReadOtherThreads(clock, caller, &reading);
    return reading;
}

// The three threads' waits, and the longest wait of one other thread of the window's process:
// the window's thread, blocked on a lock that such a thread holds (the heap's, one of the
// program's), waits as long as that thread waits for a core. The longest, not their sum:
// threads wait side by side.
long long WaitedBetween(const ClockReading& before, const ClockReading& after) {
    long long waited = 0, other = 0;
    auto add = [&](long long from, long long to) { waited += to > from ? to - from : 0; };
    add(before.caller, after.caller);
    add(before.window, after.window);
    add(before.server, after.server);
    for (const auto& thread : after.others) {
        auto then = before.others.find(thread.first);
        if (then != before.others.end() && thread.second - then->second > other)
            other = thread.second - then->second;
    }
    return waited + other;
}

} // namespace

namespace {

// The clock's files are there to read.
bool AnswerClockReads(const AnswerClock& clock) {
    std::string caller = ThisThreadSchedstat();
    if (RunDelay(caller) < 0 || RunDelay(clock.window) < 0 || RunDelay(clock.server) < 0) {
        std::fprintf(stderr, "answer clock: no schedstat in %s, %s or %s\n", caller.c_str(),
                     clock.window.c_str(), clock.server.c_str());
        return false;
    }
    return true;
}

// "WINEPREFIX=..." as the prefix's wineserver has it (which is what Z:\proc\self names, as
// above), or "".
std::string PrefixEntry() {
    for (const std::string& entry : NulSeparated(ReadTextFile("Z:\\proc\\self\\environ")))
        if (entry.rfind("WINEPREFIX=", 0) == 0)
            return entry;
    return "";
}

// The wineserver of this test's prefix, as its /proc folder; empty when not one is found.
std::string PrefixServer() {
    std::string prefix = PrefixEntry();
    std::vector<std::string> servers;
    if (!prefix.empty())
        servers = UnixProcessesWith(prefix, "wineserver");
    if (servers.size() != 1) {
        std::fprintf(stderr, "answer clock: %u wineservers with %s\n",
                     static_cast<unsigned>(servers.size()), prefix.c_str());
        return "";
    }
    return servers[0];
}

} // namespace

bool StartOwnAnswerClock(AnswerClock* clock) {
    clock->window = ThisThreadSchedstat();
    clock->tasks = ThisProcessTasks();
    std::string server = PrefixServer();
    if (server.empty())
        return false;
    clock->server = server + "\\schedstat";
    return AnswerClockReads(*clock);
}

bool StartAnswerClock(AnswerClock* clock) {
    std::string server = PrefixServer();
    if (server.empty())
        return false;
    // Every Wine process of the prefix has it in its Unix environment, as the server has.
    std::vector<std::string> windows = UnixProcessesWith(PrefixEntry(), "kestrune.exe");
    if (windows.size() != 1) {
        std::fprintf(stderr, "answer clock: %u kestrune.exe with %s\n",
                     static_cast<unsigned>(windows.size()), PrefixEntry().c_str());
        return false;
    }
    // The Unix process's own thread is Wine's main thread, which made the window.
    std::string pid = windows[0].substr(windows[0].rfind('\\') + 1);
    clock->tasks = windows[0] + "\\task";
    clock->window = clock->tasks + "\\" + pid + "\\schedstat";
    clock->server = server + "\\schedstat";
    return AnswerClockReads(*clock);
}

double HeldMilliseconds(const AnswerClock& clock, HWND window, DWORD limit, double* raw,
                        double* ran, double* serverRan) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    std::string caller = ThisThreadSchedstat();
    ClockReading before = ReadClockBefore(clock, caller);
    QueryPerformanceCounter(&start);
    DWORD_PTR result = 0;
    bool answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, limit,
                                        &result) != 0;
    QueryPerformanceCounter(&end);
    ClockReading after = ReadClockAfter(clock, caller);
    double took = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                  static_cast<double>(frequency.QuadPart);
    if (raw)
        *raw = took;
    double windowRan = static_cast<double>(after.windowRan - before.windowRan) / 1e6;
    if (ran)
        *ran = windowRan;
    if (serverRan)
        *serverRan = static_cast<double>(after.serverRan - before.serverRan) / 1e6;
    // A window that gave no answer (or one Windows calls hung) held it all its time.
    if (!answered)
        took = took > limit ? took : limit;
    // At least what the window's thread itself ran: the other threads' waits stand for its
    // being blocked, never for its own work.
    double held = took - static_cast<double>(WaitedBetween(before, after)) / 1e6;
    return held > windowRan ? held : windowRan;
}

std::string ConsoleText(HWND edit) {
    return WindowText(edit);
}

std::string Slashed(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

void PostCharacters(HWND window, const std::string& utf8) {
    for (wchar_t unit : WideFromUtf8(utf8))
        PostMessageW(window, WM_CHAR, unit, 1);
}

// The position `from` counts bytes of the UTF-8 text, not the control's UTF-16 positions. While
// the text is still shorter than `from` nothing is found and the wait goes on.
bool WaitForConsoleText(HWND edit, const std::string& needle, DWORD milliseconds, size_t from) {
    return WaitFor([&] { return ConsoleText(edit).find(needle, from) != std::string::npos; },
                   milliseconds);
}

bool EndsWithPromptMark(const std::string& text) {
    // The size test comes first because size() - 2 would wrap around on a shorter text. The blank
    // counts: "#" alone is no prompt.
    return text.size() >= 2 && text.compare(text.size() - 2, 2, "# ") == 0;
}

// Holds at once when an earlier prompt still ends the text, so after sending input it does not
// prove that the answer has come.
bool WaitForConsolePrompt(HWND edit, DWORD milliseconds) {
    return WaitFor([&] { return EndsWithPromptMark(ConsoleText(edit)); }, milliseconds);
}
