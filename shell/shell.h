// The application shell: the windows set once at start-up, the operations every part of
// the program shares (error box, yes/no question), and the start-up and shutdown sequence.
#pragma once

#include <windows.h>

extern HINSTANCE AppInstance;
extern HWND FrameWindow;
extern HWND StatusBar;
extern HWND MdiClient;
extern HWND TranscriptWindow;
extern UINT_PTR PollTimer;
extern HACCEL AcceleratorTable;

// Error box captioned "Error" (text cut to 254 characters), owned by FrameWindow, which is
// restored first when minimized. Returns the pressed button's id. Safe from any thread.
int ShowError(const char* text);

// Yes/No box captioned "Ocaml"; true exactly when the answer is Yes.
bool AskYesNo(const char* text);

// The program's file dialogs: an OPENFILENAMEA of the older 76-byte form owned by
// FrameWindow, the first filter of `filter` (a NUL-separated list) selected, the name in
// `file` (capacity bytes); every other field zero.
void PrepareFileDialog(OPENFILENAMEA* dialog, const char* filter, char* file, DWORD capacity,
                       const char* initialDir, const char* title, DWORD flags);

// Registers the two window classes; false when either fails.
bool RegisterWindowClasses();

// Window classes, default font and colours, accelerator table.
bool InitResources(HACCEL* accelerators);

HWND CreateFrameWindow();
bool CreateStatusBar(const char* text, HWND parent, int parts);
void SetStatusParts(HWND window, int parts);
void SetStatusText(const char* text, int part, int type);
HWND CreateMdiClient(HWND frame);
HWND CreateTranscriptWindow(const char* title, bool show);
LRESULT CALLBACK FrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
void CALLBACK PollTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
// PollTimer runs every 10 ms once text was sent and while output comes in small pieces, every
// 100 ms after a second without output or when a poll takes a large chunk. NoteInputSent: text
// went to the toplevel. NotePollResult: a poll took `bytes` of output. CurrentPollPeriod: the
// period PollTimer runs at now, in milliseconds.
void NoteInputSent();
void NotePollResult(int bytes);
UINT CurrentPollPeriod();

// How long the interpreter gets to act on the quit directive before it is ended.
constexpr DWORD QuitGraceMilliseconds = 2000;

// Restart: ends the toplevel as shutdown does and, once it has ended, starts a new one in the
// same console. The status bar says "Restarting..." until the new prompt.
void RestartToplevel();
// The frame's timer `id` went off (the restart's grace time).
void OnRestartTimer(UINT_PTR id);
// The toplevel ended (MSG_INTERPRETER_EXITED): a new one after a restart or a crash once it
// had prompted; the start-up failure box and the end of the program for one that never
// prompted; the end of the program otherwise.
void OnInterpreterExited(HWND frame);
// After each poll: the status bar says "Ready" again once a restarted toplevel prompted.
void NoteRunProgress();

// Files given to the program (the command line, a drop on the window): each is loaded as
// Open loads it, in order, once the toplevel has prompted; a missing one gets an error box.
void GiveFile(const char* path);
// Loads the next file given while a prompt stands, one at each prompt; called after each poll.
void LoadGivenFiles();
// WM_DROPFILES of the frame.
void OnDropFiles(HDROP drop);

// Menu commands reaching the frame.
void DispatchCommand(HWND frame, WPARAM wParam, LPARAM lParam);

// The whole life of the program: start-up, message loop, shutdown. Returns the exit code.
int RunKestrune(HINSTANCE instance);
