// Font and colour state of the console and their start-up values.
#include "appearance/appearance.h"

HFONT ConsoleFont;
LOGFONTA ConsoleLogFont;
COLORREF TextColour;
COLORREF BackColour = 0x00FFFFFF;
HBRUSH BackBrush;

HFONT CreateDefaultFont() {
    LOGFONTA font = {};
    font.lfHeight = 18;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynA(font.lfFaceName, "Courier", LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

void InitAppearance() {
    ConsoleFont = CreateDefaultFont();
    TextColour = 0;
    GetObjectA(ConsoleFont, sizeof ConsoleLogFont, &ConsoleLogFont);
    BackBrush = CreateSolidBrush(BackColour);
}
