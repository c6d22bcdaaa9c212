// Small texts of the editor windows: their titles, and the line Go to line reads.
#pragma once

#include <string>

// The last part of a path, after its last '\' or '/'.
std::string FileNameOf(const std::string& path);

// A window's title: the file's name, or "Untitled N" for a new file never saved, and " *"
// after it while the window holds changes not saved.
std::string EditorTitle(const std::string& path, int untitledNumber, bool changed);

// The line (from 1) that the text of Go to line names in a file of `lines` lines: digits,
// blanks around them allowed; a number past the end is the last line. False for anything
// else (empty, a sign, letters, 0).
bool ParseLineNumber(const std::string& text, int lines, int* line);
