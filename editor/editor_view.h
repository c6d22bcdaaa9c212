// The code view of an editor window (ground/code_view.h) set up for editing OCaml (line
// numbers, indentation, the console's colours) and what it does on the control's
// notifications. User-interface thread only.
#pragma once

#include "editor/editor_file.h"

#include <windows.h>

#include <string>

// Control id of an editor window's view.
constexpr int EditorViewId = 15500;

// A new view filling `parent`, styled as the console; null when it could not be made.
HWND CreateEditorView(HWND parent);
// The console's font and colours given to the view, its line-number margin sized to them.
void ApplyEditorLook(HWND view);
// The whole text replaced by `text` (UTF-8), new lines typed as `lineEnds`; no undo of it, and
// the unchanged state is the loaded one.
void LoadEditorText(HWND view, const std::string& text, LineEnds lineEnds);
// The same in steps, so that a long text goes in across several messages: the view emptied and
// read-only (no edit is taken while the text arrives) with room for `length` bytes, pieces
// appended, then editable again with no undo of it and the unchanged state the loaded one.
void BeginEditorLoad(HWND view, LineEnds lineEnds, size_t length);
void AppendEditorText(HWND view, const char* bytes, size_t length);
void EndEditorLoad(HWND view);
// The whole text, UTF-8 with its own line ends, copied in one piece.
std::string CopyEditorViewText(HWND view);
// The view's notifications: colours as it shows text, brackets at the caret, indentation
// after Enter, marks dropped from text that changes.
void OnEditorViewNotify(const NMHDR* header);
// Whether the text differs from the state last loaded or saved, and that it is saved now.
bool EditorViewChanged(HWND view);
void MarkEditorViewSaved(HWND view);
