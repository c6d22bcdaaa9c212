// Finding ocaml.exe, in the order of opam.h: the registry value "InterpreterPath" under
// Software\Objective Caml (per user, then machine-wide), the switch OPAM_SWITCH_PREFIX names,
// the opam root's current switch, an ocaml.exe on the PATH (used, not stored, so another
// opam switch is followed next time), else the Open dialog, whose answer is stored per user.
// A stored path that names nothing is reported and the stored value emptied; a switch that
// cannot be used is skipped with a console line saying why. Then the library directory: the
// folder beside bin that holds the standard library.
#include "finding/finding.h"
#include "finding/opam.h"

#include "ground/errors.h"
#include "ground/file_dialog.h"
#include "ground/files.h"
#include "ground/registry.h"
#include "ground/wide_text.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The toplevel in use (finding.h): written on the user-interface thread between runs.
struct UsedToplevel {
    char exe[InterpreterPathCapacity];
    char switchPrefix[InterpreterPathCapacity];
    char libraryDir[InterpreterPathCapacity];
    bool libraryDirFound;
};
UsedToplevel Used;

constexpr const char* RegistryValue = "InterpreterPath";
constexpr const char* InterpreterFilter = "Ocaml interpreter|ocaml.exe";
// An opam config or switch-state file larger than this is not opam's.
constexpr DWORD OpamFileLimit = 1 << 20;

// Asks for the interpreter until the user picks a file; gives up with the program.
void AskForInterpreter(char* candidate) {
    if (!ChooseInterpreterFile(InterpreterFilter, candidate)) {
        ShowError("Impossible to find ocaml.exe. I quit");
        std::exit(0);
    }
    WriteRegistryString(candidate, HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey, RegistryValue);
}

// An environment variable as UTF-8; empty when unset.
std::string EnvironmentText(const wchar_t* name) {
    static wchar_t value[32767];
    DWORD length = GetEnvironmentVariableW(name, value, sizeof value / sizeof value[0]);
    if (length == 0 || length >= sizeof value / sizeof value[0])
        return "";
    return Narrow(value);
}

// A whole small file; false when it cannot be opened or read, or is too large.
bool ReadSmallFile(const std::string& path, std::string* text) {
    HANDLE file =
        CreateFileW(Widen(path.c_str()).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size > OpamFileLimit) {
        ok = false;
    } else {
        text->assign(size, '\0');
        DWORD read = 0;
        ok = size == 0 || (ReadFile(file, &(*text)[0], size, &read, nullptr) && read == size);
    }
    CloseHandle(file);
    return ok;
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

// A switch candidate at `prefix`; `skip` is set when it cannot be used.
Candidate SwitchCandidate(ToplevelSource source, const std::string& prefix,
                          const std::string& describe) {
    Candidate candidate = {source, prefix + "\\bin\\ocaml.exe", prefix, ""};
    std::string problem = SwitchProblem(prefix, PathExists);
    if (candidate.exe.size() >= InterpreterPathCapacity)
        problem = "has too long a path";
    if (!problem.empty())
        candidate.skip = describe + " " + problem + ": skipped.";
    return candidate;
}

// The switch OPAM_SWITCH_PREFIX names, as opam's shell has it.
bool EnvironmentSwitch(Candidate* candidate) {
    std::string prefix = EnvironmentText(L"OPAM_SWITCH_PREFIX");
    while (prefix.size() > 3 && prefix.back() == '\\')
        prefix.pop_back();
    if (prefix.empty())
        return false;
    *candidate = SwitchCandidate(ToplevelSource::EnvironmentSwitch, prefix,
                                 "The opam switch " + prefix + " (OPAM_SWITCH_PREFIX)");
    return true;
}

std::string OpamRoot() {
    return OpamRootFolder(EnvironmentText(L"OPAMROOT"), EnvironmentText(L"LOCALAPPDATA"));
}

// The root's current switch. Without a root folder nothing is said: most users have none. A
// root whose config cannot be read, or names no usable switch, gets its line.
bool RootSwitch(Candidate* candidate) {
    std::string root = OpamRoot();
    if (root.empty() || !PathExists(root.c_str()))
        return false;
    candidate->source = ToplevelSource::RootSwitch;
    std::string config;
    std::string name;
    if (!ReadSmallFile(root + "\\config", &config)) {
        candidate->skip = "The opam root " + root +
                          " cannot be read (its config file is missing or unreadable): its "
                          "switches are not used.";
        return true;
    }
    if (!ReadConfigSwitch(config, &name)) {
        candidate->skip = "The opam root " + root + " names no current switch in its config file.";
        return true;
    }
    std::string prefix = SwitchPrefix(root, name);
    if (prefix.empty()) {
        candidate->skip = "The opam root's config file names the switch \"" + name +
                          "\", which is not a switch's name: skipped.";
        return true;
    }
    if (!PathExists(prefix.c_str())) {
        candidate->skip = "The opam root's config file names the switch \"" + name +
                          "\", which is not in " + root + ": skipped.";
        return true;
    }
    *candidate = SwitchCandidate(ToplevelSource::RootSwitch, prefix,
                                 "The opam switch \"" + name + "\" (" + prefix + ")");
    return true;
}

// The stored value (per user, then machine-wide); one that names nothing is reported and
// emptied, as the user chose it.
bool StoredCandidate(Candidate* candidate) {
    char stored[RegistryBufferSize];
    if (!ReadRegistryString(HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey, RegistryValue,
                            stored) &&
        !ReadRegistryString(HKEY_LOCAL_MACHINE, ProgramKeyParent, ProgramKey, RegistryValue,
                            stored))
        return false;
    // A value that does not fit InterpreterExe (or carries no terminator) is refused like a
    // path that names nothing, so no copy ever runs past a buffer.
    if (!FitsInterpreterPath(stored, sizeof stored) || !PathExists(stored)) {
        char message[1024];
        // Never read past the buffer: a value read from the registry may lack its NUL.
        std::snprintf(message, sizeof message, "Incorrect path for ocaml.exe:\n%.*s",
                      static_cast<int>(sizeof stored - 1), stored);
        ShowError(message);
        WriteRegistryString("", HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey, RegistryValue);
        return false;
    }
    *candidate = {ToplevelSource::Stored, stored, "", ""};
    return true;
}

// The toplevel chosen in the chooser, for the next restart; user-interface thread.
bool NextChosen;
std::string NextExe;
std::string NextSwitch;

bool SameExe(const std::string& a, const std::string& b) {
    return lstrcmpiW(Widen(a.c_str()).c_str(), Widen(b.c_str()).c_str()) == 0;
}

// The version a switch's files tell; "" when none does (its toplevel is asked then).
std::string SwitchVersion(const std::string& prefix) {
    std::string state;
    std::string version;
    if (!prefix.empty() && ReadSmallFile(prefix + "\\.opam-switch\\switch-state", &state) &&
        VersionFromSwitchState(state, &version))
        return version;
    return "";
}

void AddFound(std::vector<FoundToplevel>* found, const std::string& what, const std::string& exe,
              const std::string& prefix) {
    for (const FoundToplevel& known : *found)
        if (SameExe(known.exe, exe))
            return;
    found->push_back({what, exe, prefix, SwitchVersion(prefix)});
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

int LocateInterpreter(NoteFn note) {
    std::vector<Candidate> candidates;
    Candidate candidate;
    if (StoredCandidate(&candidate))
        candidates.push_back(candidate);
    if (EnvironmentSwitch(&candidate))
        candidates.push_back(candidate);
    candidate = {ToplevelSource::RootSwitch, "", "", ""};
    if (RootSwitch(&candidate))
        candidates.push_back(candidate);
    char onPath[InterpreterPathCapacity];
    if (FindInterpreterOnPath(onPath))
        candidates.push_back({ToplevelSource::Path, onPath, "", ""});

    int chosen = ChooseCandidate(candidates);
    // What was looked at before the one chosen and could not be used is told, in order.
    for (const Candidate& skipped : candidates)
        if (!skipped.skip.empty() &&
            (chosen < 0 || skipped.source < candidates[static_cast<size_t>(chosen)].source))
            note(skipped.skip.c_str());
    if (chosen >= 0) {
        const Candidate& use = candidates[static_cast<size_t>(chosen)];
        UseInterpreter(use.exe.c_str(), use.prefix.empty() ? nullptr : use.prefix.c_str());
        return 1;
    }

    char asked[RegistryBufferSize];
    AskForInterpreter(asked);
    while (!PathExists(asked)) {
        char message[1024];
        std::snprintf(message, sizeof message, "Incorrect path for ocaml.exe:\n%s", asked);
        ShowError(message);
        asked[0] = '\0';
        WriteRegistryString(asked, HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey, RegistryValue);
        AskForInterpreter(asked);
    }
    UseInterpreter(asked);
    return 1;
}

void UseInterpreter(const char* path, const char* switchPrefix) {
    // The callers hand in what FitsInterpreterPath accepted: nothing is cut.
    std::snprintf(Used.exe, sizeof Used.exe, "%s", path);
    std::string prefix = switchPrefix ? switchPrefix : SwitchPrefixOfExe(path, PathExists);
    // Shorter than the exe's path, which fits.
    if (prefix.size() < sizeof Used.switchPrefix)
        std::snprintf(Used.switchPrefix, sizeof Used.switchPrefix, "%s", prefix.c_str());
    else
        Used.switchPrefix[0] = '\0';
    Used.libraryDirFound =
        ChooseLibraryDir(Used.exe, PathExists, Used.libraryDir, sizeof Used.libraryDir);
}

void UseLibraryDir(const char* folder) {
    lstrcpynA(Used.libraryDir, folder, sizeof Used.libraryDir);
}

const char* InterpreterExe() {
    return Used.exe;
}

const char* InterpreterSwitch() {
    return Used.switchPrefix;
}

const char* LibraryDir() {
    return Used.libraryDir;
}

bool LibraryDirFound() {
    return Used.libraryDirFound;
}

std::vector<FoundToplevel> FindToplevels() {
    std::vector<FoundToplevel> found;
    std::string root = OpamRoot();
    if (!root.empty()) {
        std::vector<std::string> names;
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW(Widen((root + "\\*").c_str()).c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::string name = Narrow(entry.cFileName);
                if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    ClassifySwitchName(name) == SwitchNameKind::Named &&
                    PathExists((root + "\\" + name + "\\bin\\ocaml.exe").c_str()))
                    names.push_back(name);
            } while (FindNextFileW(search, &entry));
            FindClose(search);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            AddFound(&found, "opam switch \"" + name + "\"",
                     root + "\\" + name + "\\bin\\ocaml.exe", root + "\\" + name);
    }
    Candidate candidate;
    if (EnvironmentSwitch(&candidate) && candidate.skip.empty())
        AddFound(&found, "opam switch (OPAM_SWITCH_PREFIX)", candidate.exe, candidate.prefix);
    char onPath[InterpreterPathCapacity];
    if (FindInterpreterOnPath(onPath))
        AddFound(&found, "On the PATH", onPath, SwitchPrefixOfExe(onPath, PathExists));
    char stored[RegistryBufferSize];
    if (ReadRegistryString(HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey, RegistryValue,
                           stored) &&
        FitsInterpreterPath(stored, sizeof stored) && stored[0] && PathExists(stored))
        AddFound(&found, "Stored choice", stored, SwitchPrefixOfExe(stored, PathExists));
    return found;
}

void ChooseNextInterpreter(const char* exe, const char* switchPrefix) {
    if (std::strlen(exe) >= InterpreterPathCapacity)
        return;
    WriteRegistryString(exe, HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey, RegistryValue);
    NextChosen = true;
    NextExe = exe;
    NextSwitch = switchPrefix ? switchPrefix : "";
}

void ApplyChosenInterpreter() {
    if (!NextChosen)
        return;
    NextChosen = false;
    UseInterpreter(NextExe.c_str(), NextSwitch.empty() ? nullptr : NextSwitch.c_str());
}
