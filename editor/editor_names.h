// Tab and F1 in an editor window's view. User-interface thread only.
#pragma once

#include <windows.h>

// Tab: the identifier before the caret completed, or the list of the names that fit; false
// when no identifier stands there (Tab then indents).
bool CompleteInEditor(HWND view);
// The list Tab opened has a new highlighted name: the tip beside it follows, as the console's
// does.
void FollowEditorList(HWND view);
// F1: a tip under the caret with the type or signature of the name there and, for a library's
// name, its doc comment, as the console's F1 shows them (F1 again: more of the doc); false when
// no name stands there.
bool ShowEditorNameHelp(HWND view);
