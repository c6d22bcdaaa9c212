// Finding ocaml.exe: the registry value "InterpreterPath" under Software\Objective Caml,
// per user then machine-wide, else an ocaml.exe on the PATH (used, not stored, so another
// opam switch is followed next time), else the Open dialog, whose answer is stored per user.
// A path that names nothing is reported, the stored value emptied, and the user asked again.
// Then the library directory: the folder beside bin that holds the standard library.
#include "interp/interp.h"
#include "shell/file_filter.h"
#include "shell/shell.h"

#include <commdlg.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

char InterpreterExe[InterpreterPathCapacity];
char LibraryDir[InterpreterPathCapacity];
bool LibraryDirFound;

namespace {

constexpr const char* RegistryParent = "Software";
constexpr const char* RegistrySubkey = "Objective Caml";
constexpr const char* RegistryValue = "InterpreterPath";
constexpr const char* InterpreterFilter = "Ocaml interpreter|ocaml.exe";

// Asks for the interpreter until the user picks a file; gives up with the program.
void AskForInterpreter(char* candidate) {
    if (!ChooseInterpreterFile(InterpreterFilter, candidate)) {
        ShowError("Impossible to find ocaml.exe. I quit");
        std::exit(0);
    }
    WriteRegistryString(candidate, HKEY_CURRENT_USER, RegistryParent, RegistrySubkey,
                        RegistryValue);
}

bool PathExists(const char* path) {
    return _access(path, 0) == 0;
}

// An ocaml.exe in one of the PATH's folders (not the program's or the current folder).
bool FindInterpreterOnPath(char* candidate) {
    static char path[32767];
    DWORD length = GetEnvironmentVariableA("PATH", path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return false;
    char found[RegistryBufferSize];
    DWORD foundLength = SearchPathA(path, "ocaml.exe", nullptr, sizeof found, found, nullptr);
    if (foundLength == 0 || foundLength >= InterpreterPathCapacity)
        return false;
    lstrcpynA(candidate, found, RegistryBufferSize);
    return true;
}

} // namespace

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

// The dialog is told less than the buffer holds: it never writes past it.
static_assert(MAX_PATH <= RegistryBufferSize, "the interpreter's path fits the registry buffer");

int ChooseInterpreterFile(const char* filterSpec, char* result) {
    char filter[512];
    MakeFileFilter(filter, sizeof filter, filterSpec);
    char title[1024];
    std::snprintf(title, sizeof title, "Open %s", filterSpec);

    result[0] = '\0';
    OPENFILENAMEA dialog;
    PrepareFileDialog(&dialog, filter, result, MAX_PATH, "c:\\", title,
                      OFN_LONGNAMES | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                          OFN_HIDEREADONLY);
    return GetOpenFileNameA(&dialog) != 0;
}

int LocateInterpreter() {
    char candidate[RegistryBufferSize];
    if (!ReadRegistryString(HKEY_CURRENT_USER, RegistryParent, RegistrySubkey, RegistryValue,
                            candidate) &&
        !ReadRegistryString(HKEY_LOCAL_MACHINE, RegistryParent, RegistrySubkey, RegistryValue,
                            candidate) &&
        !FindInterpreterOnPath(candidate))
        AskForInterpreter(candidate);

    // A value that does not fit InterpreterExe (or carries no terminator) is refused like a
    // path that names nothing, so no copy ever runs past a buffer.
    while (!FitsInterpreterPath(candidate, sizeof candidate) || !PathExists(candidate)) {
        char message[1024];
        // Never read past the buffer: a value read from the registry may lack its NUL.
        std::snprintf(message, sizeof message, "Incorrect path for ocaml.exe:\n%.*s",
                      static_cast<int>(sizeof candidate - 1), candidate);
        ShowError(message);
        candidate[0] = '\0';
        WriteRegistryString(candidate, HKEY_CURRENT_USER, RegistryParent, RegistrySubkey,
                            RegistryValue);
        AskForInterpreter(candidate);
    }

    lstrcpynA(InterpreterExe, candidate, sizeof InterpreterExe);
    LibraryDirFound = ChooseLibraryDir(InterpreterExe, PathExists, LibraryDir, sizeof LibraryDir);
    return 1;
}
