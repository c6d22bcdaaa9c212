// The toplevels opam installs, by opam's own rules: the root (OPAMROOT, else
// %LOCALAPPDATA%\opam), the current switch its config file names, the order in which the
// toplevels found are tried, and what a switch's toplevel is given: the environment opam's
// own would set, and -I for the switch's topfind. Pure text rules: the Win32 layer reads the
// files, the environment and the registry and hands them in.
//
// A switch name from a config file is outside input: it becomes a path only when it is a
// plain folder name (or an absolute folder without "." or ".." parts, a local switch), and
// every argument of a command line is quoted by the rules the child's runtime parses.
#pragma once

#include "finding/library_dir.h"

#include <string>
#include <vector>

// The opam root: `opamRoot` (OPAMROOT) when not empty, else `localAppData` + "\opam"; empty
// when both are empty.
std::string OpamRootFolder(const std::string& opamRoot, const std::string& localAppData);

// The string value of the top-level field "switch:" of an opam config file (comments,
// quotes and escapes as opam writes them). False when there is none.
bool ReadConfigSwitch(const std::string& text, std::string* name);

enum class SwitchNameKind {
    Named,  // a folder of the root
    Local,  // an absolute folder: a project's local switch, its "_opam" folder
    Unsafe, // anything else (separators, "." or "..", quotes, ':'...): never a path
};
SwitchNameKind ClassifySwitchName(const std::string& name);
// The switch's prefix: root\name, or name\_opam for a local switch; empty when unsafe.
std::string SwitchPrefix(const std::string& root, const std::string& name);

// What a switch holds that its toplevel needs. `prefix` without a trailing backslash.
struct SwitchLayout {
    std::string prefix;
    bool stublibs;       // lib\stublibs
    bool ocamlStublibs;  // lib\ocaml\stublibs
    bool toplevelFolder; // lib\toplevel
    bool topfind;        // lib\toplevel\topfind
};
SwitchLayout ReadSwitchLayout(const std::string& prefix, FileExistsFn exists);

// The switch an ocaml.exe belongs to: `exe` is prefix\bin\ocaml.exe (letter case aside) and
// prefix\.opam-switch, which opam makes in every switch, is there; empty otherwise.
std::string SwitchPrefixOfExe(const std::string& exe, FileExistsFn exists);

// Why the switch at `prefix` cannot be started, as the console says it ("has no
// bin\ocaml.exe"); empty when it can: its ocaml.exe and a standard library (lib\ocaml or lib)
// are there.
std::string SwitchProblem(const std::string& prefix, FileExistsFn exists);

// Where a toplevel was found, in the order they are tried.
enum class ToplevelSource {
    Stored,            // the registry value: the user's own choice
    EnvironmentSwitch, // OPAM_SWITCH_PREFIX
    RootSwitch,        // the opam root's current switch
    Path,              // ocaml.exe on the PATH
};
struct Candidate {
    ToplevelSource source;
    std::string exe;    // empty: nothing found there
    std::string prefix; // the switch's, for the switch sources
    std::string skip;   // found but not usable: the console line that says why
};
// The index of the candidate to start: by source order, the first with an exe and nothing
// against it; -1 when there is none (the Open dialog asks).
int ChooseCandidate(const std::vector<Candidate>& candidates);

// The environment of the toplevel: `parent` (NAME=VALUE entries as the program's own
// environment has them, in its order) with OCAMLLIB set to `libraryDir` when not null,
// _NO_DEBUG_HEAP=1, and, for a switch (`layout` not null), what opam's environment sets:
// OPAM_SWITCH_PREFIX, CAML_LD_LIBRARY_PATH (its stublibs folders that exist), OCAML_TOPLEVEL_PATH
// (lib\toplevel, when there) and its bin first on the PATH. Names compare without letter case;
// a variable set replaces the entry in place, a new one goes at the end; nothing else changes.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& parent,
                                          const char* libraryDir, const SwitchLayout* layout);

// `argument` quoted for a command line, so that the child's runtime reads it back exactly.
std::string QuoteArgument(const std::string& argument);
// The toplevel's command line: the quoted exe, and -I lib\toplevel when the switch's
// topfind is there (so that #use "topfind" finds it).
std::string ToplevelCommandLine(const std::string& exe, const SwitchLayout* layout);

// The version `ocaml.exe -version` answers ("The OCaml toplevel, version 4.13.1"); false when
// the text holds none.
bool ParseVersionAnswer(const std::string& answer, std::string* version);
// The version of the compiler installed in a switch, from its .opam-switch\switch-state
// (the package "ocaml", else "ocaml-base-compiler" or "ocaml-variants"); false when none.
bool VersionFromSwitchState(const std::string& text, std::string* version);
// The version a banner shows ("OCaml version 5.3.0"); false when none is in `text`.
bool VersionFromBanner(const std::string& text, std::string* version);
