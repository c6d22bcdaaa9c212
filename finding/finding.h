// Finding the user's toplevel and how to start it: where ocaml.exe is (the registry, opam
// switches, the PATH, the Open dialog), its switch and its standard library, the toplevels the
// chooser lists, and the launch recipe (command line, environment, folder) that the run and the
// assistant both start from.
//
// The toplevel in use is one record of this room (locate_win.cpp), written by LocateInterpreter,
// UseInterpreter and ApplyChosenInterpreter on the user-interface thread, and only between runs:
// a run's interpreter thread reads it while it starts the toplevel. Others read it through the
// functions below. Its paths are UTF-8, widened where they reach the system.
#pragma once

#include "finding/library_dir.h"

#include <string>
#include <vector>

// The toplevel's ocaml.exe; empty before LocateInterpreter.
const char* InterpreterExe();
// The opam switch InterpreterExe belongs to (its prefix), empty when none: its toplevel is
// started in the switch's environment (opam.h).
const char* InterpreterSwitch();
// The folder of its standard library, as derived from InterpreterExe (library_dir.h).
const char* LibraryDir();
// Whether LibraryDir holds the standard library; only then does it become OCAMLLIB.
bool LibraryDirFound();

// Hands a line of the program's own to the console (AddConsoleNote, a layer above).
using NoteFn = void (*)(const char* line);

// Finds ocaml.exe, in this order: the registry value (the user's own choice), the opam switch
// OPAM_SWITCH_PREFIX names, the opam root's current switch, an ocaml.exe on the PATH, else
// the Open dialog; fills the toplevel in use (exe, switch, library directory).
// A stored path that names nothing is reported in the error box and the stored value emptied;
// a switch that cannot be used is skipped with a line to `note` saying why.
// Ends the process with exit code 0 when the user gives up. Returns 1.
int LocateInterpreter(NoteFn note);
// Takes `path` as InterpreterExe and derives LibraryDir and LibraryDirFound from it; the
// switch is `switchPrefix` when given, else the one the path lies in (SwitchPrefixOfExe).
void UseInterpreter(const char* path, const char* switchPrefix = nullptr);
// Takes `folder` as LibraryDir, as found, leaving the rest of the toplevel in use as it is:
// for a test that points the library's readers at a folder of its own.
void UseLibraryDir(const char* folder);

// A toplevel the chooser lists: what it is ("opam switch \"main\"", "On the PATH"), its
// ocaml.exe, its switch's prefix (or empty), and its OCaml version when its switch's files
// tell it (else empty: its toplevel is asked, version_question.h).
struct FoundToplevel {
    std::string what;
    std::string exe;
    std::string prefix;
    std::string version;
};
// Every toplevel found: each switch of the opam root (and OPAM_SWITCH_PREFIX's) by name, the
// PATH's, the stored one; each exe once. Reads files only: it never waits on a toplevel.
// User-interface thread.
std::vector<FoundToplevel> FindToplevels();
// Stores `exe` as the registry value and makes it (in `switchPrefix`, or none) the toplevel
// the next run starts.
void ChooseNextInterpreter(const char* exe, const char* switchPrefix);
// Before a restart starts the next run: the toplevel chosen, if any, becomes InterpreterExe
// (with its switch and library directory).
void ApplyChosenInterpreter();

// The Open dialog for the interpreter, filtered by `filterSpec` ("description|pattern"). `result`
// holds at least InterpreterPathCapacity bytes, which any path the dialog takes (MAX_PATH
// units) fits as UTF-8; a longer path is refused by the dialog. 1 with the chosen path in
// `result`, 0 when the user cancelled or the dialog failed. User-interface thread.
int ChooseInterpreterFile(const char* filterSpec, char* result);

// How the user's toplevel is started: its command line (the quoted exe, and -I for its
// switch's topfind), its environment block (this program's with OCAMLLIB and the switch's
// variables set, opam.h) and its folder. The run starts from it, and so does the assistant.
struct ToplevelLaunch {
    std::wstring commandLine;
    std::wstring environment;
    std::wstring directory;
};
ToplevelLaunch UserToplevelLaunch();
// Takes the current folder as the one every toplevel starts in (none when it does not fit):
// once, on the user-interface thread before the first run starts.
void NoteStartFolder();
