// The launch recipe of the user's toplevel: its command line, its environment block and its
// folder, made from the toplevel in use each time a toplevel is started, so that a restart
// follows a toplevel chosen meanwhile.
#include "finding/finding.h"
#include "finding/opam.h"

#include "ground/files.h"
#include "ground/wide_text.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The folder the toplevel starts in (UTF-8): written by NoteStartFolder before the first
// run's thread starts; read-only from then on.
char StartDir[InterpreterPathCapacity];

// The toplevel's environment block: this program's environment with what the toplevel needs
// set (opam.h), each entry widened, with its NUL, and a NUL at the end.
std::wstring ChildEnvironmentBlock(const char* libraryDir, const SwitchLayout* layout) {
    std::vector<std::wstring> ownWide;
    std::vector<std::string> own;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = strings; *entry; entry += lstrlenW(entry) + 1) {
            ownWide.push_back(entry);
            own.push_back(Narrow(entry));
        }
        FreeEnvironmentStringsW(strings);
    }
    std::vector<std::string> child = ChildEnvironment(own, libraryDir, layout);
    std::wstring block;
    for (size_t i = 0; i < child.size(); ++i) {
        // An entry left as it was goes as it came, even one that is not valid UTF-16.
        block += i < own.size() && child[i] == own[i] ? ownWide[i] : Widen(child[i].c_str());
        block += L'\0';
    }
    block += L'\0';
    return block;
}

} // namespace

ToplevelLaunch UserToplevelLaunch() {
    // The program's own environment stays as it is: the toplevel gets a block of its own.
    const char* switchPrefix = InterpreterSwitch();
    SwitchLayout layout;
    if (switchPrefix[0])
        layout = ReadSwitchLayout(switchPrefix, PathExists);
    const SwitchLayout* inSwitch = switchPrefix[0] ? &layout : nullptr;
    ToplevelLaunch launch;
    launch.commandLine = Widen(ToplevelCommandLine(InterpreterExe(), inSwitch).c_str());
    // Without a standard library beside it, the toplevel's own default or the user's
    // OCAMLLIB may still find one.
    launch.environment =
        ChildEnvironmentBlock(LibraryDirFound() ? LibraryDir() : nullptr, inSwitch);
    launch.directory = Widen(StartDir);
    return launch;
}

void NoteStartFolder() {
    wchar_t directory[MAX_PATH];
    DWORD length = GetCurrentDirectoryW(MAX_PATH, directory);
    if (length == 0 || length >= MAX_PATH || !NarrowInto(directory, StartDir, sizeof StartDir))
        StartDir[0] = '\0';
}
