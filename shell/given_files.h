// Files given to the program (the command line, a drop on the window): each is loaded as Open
// loads it, in order, once the toplevel has prompted; a missing one gets an error box.
// User-interface thread only.
#pragma once

#include <windows.h>

#include <shellapi.h>

// Adds `path` (UTF-8) to the files waiting; null or empty is ignored.
void GiveFile(const char* path);
// Loads the next file given while a prompt stands, one at each prompt; called after each poll.
void LoadGivenFiles();
// WM_DROPFILES of the frame: every dropped file is given, then loading is tried.
void OnDropFiles(HDROP drop);
