// Finding ocaml.exe: the registry value "InterpreterPath" under Software\Objective Caml,
// per user then machine-wide, else an ocaml.exe on the PATH (used, not stored, so another
// opam switch is followed next time), else the Open dialog, whose answer is stored per user.
// A path that names nothing is reported, the stored value emptied, and the user asked again.
// Then the library directory: the folder beside bin that holds the standard library.
#include "interp/interp.h"

#include "ground/errors.h"
#include "ground/file_dialog.h"
#include "ground/registry.h"
#include "ground/wide_text.h"

#include <commdlg.h>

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

// A file or a folder (a folder is refused later, when it does not start).
bool PathExists(const char* path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// An ocaml.exe in one of the PATH's folders (not the program's or the current folder).
bool FindInterpreterOnPath(char* candidate) {
    static wchar_t path[32767];
    DWORD length = GetEnvironmentVariableW(L"PATH", path, sizeof path / sizeof path[0]);
    if (length == 0 || length >= sizeof path / sizeof path[0])
        return false;
    wchar_t found[RegistryBufferSize];
    DWORD foundLength =
        SearchPathW(path, L"ocaml.exe", nullptr, sizeof found / sizeof found[0], found, nullptr);
    if (foundLength == 0 || foundLength >= sizeof found / sizeof found[0])
        return false;
    return NarrowInto(found, candidate, InterpreterPathCapacity);
}

} // namespace

// Every path the dialog can give fits, as UTF-8, both InterpreterExe and the registry buffer.
static_assert(InterpreterPathCapacity <= RegistryBufferSize,
              "the interpreter's path fits the registry buffer");

int ChooseInterpreterFile(const char* filterSpec, char* result) {
    char title[1024];
    std::snprintf(title, sizeof title, "Open %s", filterSpec);
    return AskForFileName(FileDialogKind::Open, filterSpec, "c:\\", title,
                          OFN_LONGNAMES | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                              OFN_HIDEREADONLY,
                          result, InterpreterPathCapacity);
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
    // The callers hand in what FitsInterpreterPath accepted: nothing is cut.
    std::snprintf(InterpreterExe, sizeof InterpreterExe, "%s", path);
    LibraryDirFound = ChooseLibraryDir(InterpreterExe, PathExists, LibraryDir, sizeof LibraryDir);
}
