// Tab and F1 in an editor window's view. User-interface thread only.
#pragma once

#include <windows.h>

// Tab: the identifier before the caret completed, or the list of the names that fit; false
// when no identifier stands there (Tab then indents).
bool CompleteInEditor(HWND view);
// F1: a tip under the caret with the type or signature of the name there; false when no name
// stands there.
bool ShowEditorNameHelp(HWND view);
