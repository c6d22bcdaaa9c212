// A new toplevel in the same console, after Restart or a crash, and the end of a run.
// User-interface thread only.
#pragma once

#include <windows.h>

// How long the interpreter gets to act on the quit directive before it is ended.
constexpr DWORD QuitGraceMilliseconds = 2000;

// Restart: ends the toplevel as shutdown does and, once it has ended, starts a new one in the
// same console; text sent meanwhile goes to the new one. When no toplevel could be started,
// a new one is started at once. The status bar says "Restarting..." until the new prompt, or
// "No toplevel is running." when the new one could not be started either.
void RestartToplevel();
// The frame's timer `id` went off (the restart's grace time, or the wait after the output broke).
void OnRestartTimer(UINT_PTR id);
// The output of run `run` broke (MSG_OUTPUT_CLOSED): when that toplevel still runs a moment
// later, it closed its output and runs on; the console says so and stays as it is.
void OnOutputClosed(WPARAM run);
// The toplevel ended (MSG_INTERPRETER_EXITED): a new one after a restart, a crash or an end
// with a code other than 0 once it had prompted; the start-up failure box and the end of the
// program for one that never prompted; the end of the program otherwise.
void OnInterpreterExited(HWND frame);
// After each poll: the status bar says "Ready" again once a restarted toplevel prompted.
void NoteRunProgress();

// Workspace > Choose toplevel...: lists every toplevel found (FindToplevels) and "Browse...";
// the one chosen is stored as the registry value and started through Restart, the console
// kept.
void ChooseToplevel();
// Restart for a toplevel the user chose: one that ends before its first prompt has its output
// shown and leaves the program running, so that another can be chosen.
void RestartChosenToplevel();
// After each poll: the frame's title shows the OCaml version of the running toplevel once its
// banner has come.
void ShowToplevelVersion(HWND frame);
