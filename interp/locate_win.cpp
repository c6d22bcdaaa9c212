// Finding ocaml.exe: the registry value "InterpreterPath" under Software\Objective Caml,
// per user then machine-wide, else an ocaml.exe on the PATH (used, not stored, so another
// opam switch is followed next time), else the Open dialog, whose answer is stored per user.
// A path that names nothing is reported, the stored value emptied, and the user asked again.
// Then the library directory: the folder beside bin that holds the standard library.
#include "interp/interp.h"

#include "ground/errors.h"
#include "ground/file_dialog.h"
#include "ground/file_filter.h"
#include "ground/registry.h"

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

    UseInterpreter(candidate);
    return 1;
}

void UseInterpreter(const char* path) {
    lstrcpynA(InterpreterExe, path, sizeof InterpreterExe);
    LibraryDirFound = ChooseLibraryDir(InterpreterExe, PathExists, LibraryDir, sizeof LibraryDir);
}
