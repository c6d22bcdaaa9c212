// The console's appearance: one font and two colours for the whole transcript, with the
// brush that paints its background. This subsystem creates and deletes the font and the
// brush; the others only pass the handles on. Everything here belongs to the user-interface
// thread.
#pragma once

#include <windows.h>

// Set by InitAppearance and replaced by the Workspace commands; null or zero before.
extern HFONT ConsoleFont;       // ConsoleLogFont made for ConsoleDpi
extern LOGFONTW ConsoleLogFont; // the font as kept: its height and width are for 96 DPI
extern UINT ConsoleDpi;         // the DPI of the screen the console is on
extern COLORREF TextColour;
extern COLORREF BackColour;
// Whether the console colours what it shows (phrases as code, answers, reports) or shows it in
// TextColour alone: off when the environment variable KESTRUNE_COLOURING is "off" at start-up.
extern bool ColouringOn;
// Whether the console wraps long lines at its right edge (Workspace > Wrap lines): off unless
// kept on from an earlier run.
extern bool WrapLines;

// The default font: the face "Courier New" at a cell height of 18 pixels at 96 DPI, normal
// weight, fixed pitch of the modern family, in the default character set: a face every
// Windows has, with Latin, Greek and Cyrillic, and font linking shows what it lacks from
// another. The text's colour is not the font's: it is TextColour.
LOGFONTW DefaultConsoleLogFont();

// Start-up values, for the screen's DPI: the font and colours kept from an earlier run
// (SaveAppearanceSettings), and for each one missing or bad its default: the default font,
// black text, white background. User-interface thread, as everything here.
void InitAppearance();

// Makes ConsoleFont anew for a screen of `dpi` (the old one deleted): true when it changed,
// false when it was already made for `dpi` or the new one could not be made. ConsoleLogFont,
// and so what is kept, stays as it is.
bool SetConsoleDpi(UINT dpi);

// A font of the caller's own (it deletes it), made as ConsoleFont is: for a window that may
// outlive ConsoleFont, which a change of DPI or the Font command replaces and deletes.
HFONT CopyConsoleFont();

// Keeps the font (face, size, style), both colours and the line wrap for the next runs. The
// Workspace commands call it after each change.
void SaveAppearanceSettings();
// The registry values, under HKCU\Software\Objective Caml.
constexpr const char* FontFaceSetting = "FontFace";
constexpr const char* FontSizeSetting = "FontSize";
constexpr const char* FontStyleSetting = "FontStyle";
constexpr const char* TextColourSetting = "TextColour";
constexpr const char* BackColourSetting = "BackColour";
constexpr const char* WrapLinesSetting = "WrapLines"; // "1" or "0"

// The Font dialog, opened on the current font. On a choice the old font is deleted and
// ConsoleFont is the new one, for ConsoleDpi: 1 (giving it to the console is the console's
// business). The dialog measures points at the screen's DPI; its height is kept for 96.
// Cancelled or failed: nothing changes and 0 is returned.
int ChooseConsoleFont(HWND owner);

// The colour dialog, opened on `current` with the sixteen fixed custom colours. The chosen
// colour, or `current` when the dialog was cancelled or failed.
COLORREF ChooseColour(COLORREF current);
