// Run file and Send phrase: an editor window's file or phrase goes into the console as if
// typed, and the places the answers report go back to the files' windows. What is sent waits
// for the toplevel's prompt, one text at each, so that every answer follows its own text.
// User-interface thread only.
#pragma once

#include <windows.h>

#include "console/report_header.h"

#include <cstdint>

// Their keys, F5 and Ctrl+Enter, belong to the editor windows' table: the console keeps
// Ctrl+Enter for a line break.

// Run file (F5): saves the active editor window's file, then the session's working folder
// becomes the file's (#cd, unless the last #cd the session was given is that one already) and
// the file is loaded (#use), each said in the console. Nothing
// but a note in the status bar without an editor window.
void RunEditorFile();
// Send phrase (Ctrl+Enter): the selection of the active editor window, or else the top-level
// phrase at its caret, with the ";;" it needs, entered in the console in place of its input.
void SendEditorPhrase();
// Each poll: the next text waiting, once the toplevel shows its prompt.
void SubmitRunSteps();

// The console's output, chunk by chunk: at the prompt that ends an answer, every place its
// reports name in a file is marked in that file's window when it is open, and the places of a
// phrase sent from an editor window in that window; the first error's (else warning's) window
// comes to the front with the caret on it. After Run file the file's window is opened if need
// be and its earlier marks go first.
void MarkFileReports(const char* chunk, int32_t length, bool promptArrived);
// A new answer begins: what was gathered goes.
void ForgetFileReports();
// A new toplevel starts in the folder the first one did: relative names count from there again.
void ForgetSessionFolder();
// A double click on a report naming a file: its window, opened if need be, with the caret on
// the place. False when the file could not be opened (its box said why).
bool ShowReportedPlace(const ReportHeader& header);
