// Editor windows: MDI children beside the "Session transcript", each holding one file in a
// Scintilla control. The frame's commands and the run commands reach them through here.
#pragma once
#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

// Opens an empty editor window (File > New file).
HWND NewEditorWindow();
// Opens PATH in an editor window, or brings its window to the front when it is open already.
// nullptr when it cannot be opened; the user was told why in a box naming the file. The file
// is read on a worker thread: the window shows at once and takes no edit until its text is
// in (EditorLoading); a read that fails then closes it, with the box.
HWND OpenEditorFile(const wchar_t* path);
// Whether the window's file is still being read / written.
bool EditorLoading(HWND editor);
bool EditorSaving(HWND editor);
// Calls `then` with the window once its text is whole: at once when it is already.
void WhenEditorLoaded(HWND editor, std::function<void(HWND)> then);
// The active MDI child when it is an editor window, else nullptr.
HWND ActiveEditorWindow();
// The editor window holding PATH (compared as Windows compares paths), else nullptr.
HWND EditorWindowOfFile(const wchar_t* path);
// The file an editor window holds; empty for a new file never saved.
std::wstring EditorFilePath(HWND editor);
// Writes the window's file, asking for a name once for a new file: the text is copied at once
// and written on a worker thread; `then` hears whether the write succeeded (a failure was told
// in a box, and the text and its unsaved mark stay; edits made meanwhile keep the mark). False
// when nothing is written: the user cancelled, or the file is still loading or being saved.
bool SaveEditorFile(HWND editor, std::function<void(HWND, bool)> then = nullptr);
// The save before a run: as SaveEditorFile, but the file of a window without unsaved changes,
// which is on disk as the window last read or wrote it, is not written again (`then` hears
// true at once); one another program changed meanwhile is written, the window's text winning
// as in any save.
bool SaveEditorFileForRun(HWND editor, std::function<void(HWND, bool)> then);
// The window's text, UTF-8 with its own line ends; the selection (empty when none); the caret.
std::string EditorText(HWND editor);
std::string EditorSelection(HWND editor);
std::size_t EditorCaretByte(HWND editor);
// Brings the window to the front and puts the caret on LINE (from 1) at byte column START
// (from 0), selecting up to END when END > START.
void ShowEditorPlace(HWND editor, int line, int start, int end);
// A squiggle under LINE's bytes START to END (red for an error, amber for a warning), kept
// until ClearEditorMarks or an edit of that text.
void MarkEditorSpan(HWND editor, int line, int start, int end, bool warning);
void ClearEditorMarks(HWND editor);

// Registers the editor windows' class; false when that fails.
bool RegisterEditorClass();
// The Scintilla control of an editor window.
HWND EditorControl(HWND editor);
// Save As: always asks for a name, starting in the file's folder, then writes as SaveEditorFile
// does; `now` writes on this thread before returning (a window about to close), and its result
// is the write's. False when cancelled (or, `now`, failed).
bool SaveEditorFileAs(HWND editor, bool now = false,
                      std::function<void(HWND, bool)> then = nullptr);
// File > "Edit file...": the Open dialog (several files at once), each chosen file in an
// editor window; starts in the active file's folder, else the folder used last.
void ChooseFilesToEdit();
// Whether any editor window is open.
bool EditorWindowsOpen();
// Close All: every editor window closes, each with unsaved changes asked about (Save, Don't
// save, Cancel). False when the user cancelled: that window and those after it stay open.
bool CloseEditorWindows();
// Before quitting: for each window with unsaved changes, Save / Don't save / Cancel. False on
// Cancel (or a failed save): nothing is to close.
bool AskToSaveEditors();
// Edit > Go to line... (Ctrl+G) in the active editor window.
void GoToLineInEditor(HWND editor);
// The keys that only an editor window has (Ctrl+G...), for a key message to one of their
// controls; true when the key was a command. Called by the message loop before the frame's
// keys.
bool TakeEditorKey(MSG* message);
// The editor windows take the console's font and colours again (after the Workspace commands).
void RestyleEditorWindows();
// `kestrune.exe /edit FILE...`: the files wait until the frame exists, then open
// (OpenFilesToEdit, at the end of the start-up).
void EditFileLater(const wchar_t* path);
void OpenFilesToEdit();
