// Font and colour state of the console, its start-up values and the Workspace dialogs that
// change it. Every change applies to the whole transcript at once: the control has one font,
// and TranscriptWindow answers its colour messages from this state (OnColourEdit).
#include "appearance/appearance.h"

#include "appearance/custom_colours.h"
#include "console/transcript.h"
#include "shell/shell.h"

static_assert(sizeof(LOGFONTA) == 60 && sizeof(CHOOSEFONTA) == 60 && sizeof(CHOOSECOLORA) == 36,
              "the 32-bit records of the font and colour dialogs");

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

int ChooseConsoleFont(HWND owner) {
    LOGFONTA chosen = ConsoleLogFont;
    CHOOSEFONTA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &chosen;
    // No hook: Apply does nothing and the effects colour is ignored, but underline and
    // strike-out come back in the LOGFONTA and take effect.
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_APPLY;
    dialog.nFontType = SCREEN_FONTTYPE;
    if (!ChooseFontA(&dialog))
        return 0;
    DeleteObject(ConsoleFont);
    ConsoleLogFont = chosen;
    ConsoleFont = CreateFontIndirectA(&ConsoleLogFont);
    SendMessageA(GetTranscriptEdit(), WM_SETFONT, reinterpret_cast<WPARAM>(ConsoleFont), 0);
    RedrawTranscript();
    return 1;
}

COLORREF ChooseColour(COLORREF current) {
    // Made anew on every call, so colours the user defines are forgotten with the dialog.
    uint32_t fixed[CustomColourCount];
    FillCustomColours(fixed);
    COLORREF custom[CustomColourCount];
    for (int i = 0; i < CustomColourCount; ++i)
        custom[i] = fixed[i];
    CHOOSECOLORA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = FrameWindow;
    dialog.hInstance = reinterpret_cast<HWND>(AppInstance);
    dialog.rgbResult = current;
    dialog.lpCustColors = custom;
    dialog.Flags = CC_RGBINIT;
    return ChooseColorA(&dialog) ? dialog.rgbResult : current;
}

void ChangeConsoleFont() {
    ChooseConsoleFont(FrameWindow);
}

void ChangeTextColour() {
    TextColour = ChooseColour(TextColour);
    RedrawTranscript();
}

void ChangeBackColour() {
    BackColour = ChooseColour(BackColour);
    DeleteObject(BackBrush);
    BackBrush = CreateSolidBrush(BackColour);
    RedrawTranscript();
}
