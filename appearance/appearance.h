// The console's appearance: one font and two colours for the whole transcript, with the
// brush that paints its background. This subsystem creates and deletes the font and the
// brush; the others only pass the handles on.
#pragma once

#include <windows.h>

extern HFONT ConsoleFont;
extern LOGFONTA ConsoleLogFont; // describes ConsoleFont; the Font dialog starts from it
extern COLORREF TextColour;
extern COLORREF BackColour;
extern HBRUSH BackBrush;

// Black "Courier" 18, fixed pitch.
HFONT CreateDefaultFont();

// Start-up values: the default font and its LOGFONTA, black text, the white brush.
void InitAppearance();
