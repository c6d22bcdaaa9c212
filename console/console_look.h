// The Workspace commands that change how the console looks: its font, its text colour and its
// background colour, each kept for the next runs (SaveAppearanceSettings).
#pragma once

#include <windows.h>

// The Font dialog; on a choice the console takes the new font and is redrawn.
void ChangeConsoleFont();
// The colour dialogs. The console is redrawn (and the background one makes a new brush) even
// when the dialog was cancelled.
void ChangeTextColour();
void ChangeBackColour();
// Workspace > Wrap lines: the console wraps long lines at its edge, or no longer does; kept
// for the next runs.
void ToggleWrapLines();
// The menu's Wrap lines item checked when the console wraps.
void CheckWrapLinesItem(HMENU menu);
// The console on a screen of `dpi`: its font made anew at that DPI, given to the control and
// redrawn. Nothing is kept: the kept font does not depend on the screen.
void ScaleConsoleTo(UINT dpi);
