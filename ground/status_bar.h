// The status bar along the bottom of the frame, and its one owner: every part of the program
// says what it has to say through the calls below, which keep the rule of status_line.h (states
// held until let go, passing messages over them for a few seconds, "Ready" when nothing is
// held), and a thread timer of the bar's own keeps the text current (the seconds of a phrase
// that runs, a message ending, a delay passing). User-interface thread only.
#pragma once

#include <windows.h>

#include "ground/status_line.h"

extern HWND StatusBar;

// Makes the bar on `parent` with `parts` parts (SetStatusParts), in the system's status font at
// `parent`'s DPI; false when it could not be made. Placing the frame's other children beside it
// is the frame's business.
bool CreateStatusBar(HWND parent, int parts);
// Gives the bar the system's status font at `dpi` (its height follows its font); the frame
// lays itself out afterwards.
void SetStatusBarDpi(UINT dpi);
// Splits the bar into 1 or 2 parts, the last one ending at `window`'s right edge; of two, the
// second is the time part, on the right. Each keeps what it says. Any other count does nothing.
void SetStatusParts(HWND window, int parts);

// A state of the program, held with `text` until released; one held again takes the new text.
// `delayMilliseconds`: it shows only once held that long.
void HoldStatus(StatusState state, const char* text, DWORD delayMilliseconds = 0);
void ReleaseStatus(StatusState state);
// A phrase went to the toplevel / its prompt came back (BeginRunning, EndRunning).
void NotePhraseRunning();
void NotePhraseDone(bool quietly = false);
// A message that shows for a few seconds over the states; ClearStatusMessage takes it away
// at once (the search that had found nothing found something).
void PassStatusMessage(const char* text);
void ClearStatusMessage();
// Brings the bar's text up to date now, and paints it. The bar's timer is a timer message,
// which waits while other messages keep coming (a flood of output, another program reading
// the console): the output pump calls this as it shows output, so that a phrase's seconds
// count on while it prints.
void RefreshStatusBar();
