// Font and colour state of the console, its start-up values and the Workspace dialogs that
// change it. Every change applies to the whole transcript at once: the control has one font,
// and TranscriptWindow answers its colour messages from this state (OnColourEdit). Fonts are
// the wide records, so that a face of any name is kept (as UTF-8 in the registry). The font is
// kept for 96 DPI and made for the screen's, so that it has its size in points everywhere
// and the registry holds what earlier versions wrote.
#include "appearance/appearance.h"

#include "appearance/custom_colours.h"
#include "appearance/settings.h"
#include "ground/app_window.h"
#include "ground/dpi.h"
#include "ground/registry.h"
#include "ground/wide_text.h"

#include <cstdio>

static_assert(sizeof(LOGFONTW) == 92 && sizeof(CHOOSEFONTW) == 60 && sizeof(CHOOSECOLORW) == 36,
              "the 32-bit records of the font and colour dialogs");

HFONT ConsoleFont;
LOGFONTW ConsoleLogFont;
UINT ConsoleDpi = BaseDpi;
COLORREF TextColour;
COLORREF BackColour = 0x00FFFFFF;
bool ColouringOn = true;
bool WrapLines;

LOGFONTW DefaultConsoleLogFont() {
    LOGFONTW font = {};
    font.lfHeight = 18;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(font.lfFaceName, L"Courier New", LF_FACESIZE);
    return font;
}

namespace {

// `font`, kept for 96 DPI, made for a screen of `dpi`.
HFONT MakeFontForDpi(LOGFONTW font, UINT dpi) {
    font.lfHeight = ScaleToDpi(font.lfHeight, dpi);
    font.lfWidth = ScaleToDpi(font.lfWidth, dpi);
    return CreateFontIndirectW(&font);
}

bool ReadSetting(const char* name, char* buffer) {
    return ReadRegistryString(HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey, name, buffer) != 0;
}

void WriteSetting(const char* name, const char* text) {
    WriteRegistryString(text, HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey, name);
}

// The kept font and colours over the defaults, each value on its own.
void ApplySavedSettings() {
    char text[RegistryBufferSize];
    uint32_t colour;
    if (ReadSetting(TextColourSetting, text) && ParseColourSetting(text, &colour))
        TextColour = colour;
    if (ReadSetting(BackColourSetting, text) && ParseColourSetting(text, &colour))
        BackColour = colour;
    if (ReadSetting(WrapLinesSetting, text))
        WrapLines = lstrcmpA(text, "1") == 0;
    LOGFONTW font = ConsoleLogFont;
    bool changed = false;
    // IsFontFaceSetting keeps the face within LF_FACESIZE units: it always fits.
    if (ReadSetting(FontFaceSetting, text) && IsFontFaceSetting(text) &&
        WidenInto(text, font.lfFaceName, LF_FACESIZE))
        changed = true;
    int32_t height;
    if (ReadSetting(FontSizeSetting, text) && ParseFontHeightSetting(text, &height)) {
        font.lfHeight = height;
        font.lfWidth = 0;
        changed = true;
    }
    FontStyle style;
    if (ReadSetting(FontStyleSetting, text) && ParseFontStyleSetting(text, &style)) {
        font.lfWeight = style.weight;
        font.lfItalic = style.italic;
        font.lfUnderline = style.underline;
        font.lfStrikeOut = style.strikeout;
        changed = true;
    }
    if (!changed)
        return;
    HFONT saved = MakeFontForDpi(font, ConsoleDpi);
    if (!saved)
        return;
    DeleteObject(ConsoleFont);
    ConsoleFont = saved;
    ConsoleLogFont = font;
}

} // namespace

void InitAppearance() {
    ConsoleDpi = ScreenDpi();
    ConsoleLogFont = DefaultConsoleLogFont();
    ConsoleFont = MakeFontForDpi(ConsoleLogFont, ConsoleDpi);
    TextColour = 0;
    BackColour = 0x00FFFFFF;
    WrapLines = false;
    ApplySavedSettings();
    char colouring[8] = {};
    DWORD length = GetEnvironmentVariableA("KESTRUNE_COLOURING", colouring, sizeof colouring);
    ColouringOn = !(length > 0 && length < sizeof colouring && lstrcmpiA(colouring, "off") == 0);
}

HFONT CopyConsoleFont() {
    return MakeFontForDpi(ConsoleLogFont, ConsoleDpi);
}

bool SetConsoleDpi(UINT dpi) {
    if (ConsoleFont && dpi == ConsoleDpi)
        return false;
    HFONT made = MakeFontForDpi(ConsoleLogFont, dpi);
    if (!made)
        return false;
    DeleteObject(ConsoleFont);
    ConsoleFont = made;
    ConsoleDpi = dpi;
    return true;
}

void SaveAppearanceSettings() {
    char text[64];
    FormatColourSetting(TextColour, text);
    WriteSetting(TextColourSetting, text);
    FormatColourSetting(BackColour, text);
    WriteSetting(BackColourSetting, text);
    WriteSetting(FontFaceSetting, Narrow(ConsoleLogFont.lfFaceName).c_str());
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(ConsoleLogFont.lfHeight));
    WriteSetting(FontSizeSetting, text);
    FontStyle style = {ConsoleLogFont.lfWeight ? static_cast<int32_t>(ConsoleLogFont.lfWeight)
                                               : 400,
                       ConsoleLogFont.lfItalic != 0, ConsoleLogFont.lfUnderline != 0,
                       ConsoleLogFont.lfStrikeOut != 0};
    FormatFontStyleSetting(style, text, sizeof text);
    WriteSetting(FontStyleSetting, text);
    WriteSetting(WrapLinesSetting, WrapLines ? "1" : "0");
}

int ChooseConsoleFont(HWND owner) {
    // The dialog turns heights into points at the screen's DPI, whatever screen it is on.
    UINT dialogDpi = ScreenDpi();
    LOGFONTW chosen = ConsoleLogFont;
    chosen.lfHeight = ScaleToDpi(chosen.lfHeight, dialogDpi);
    chosen.lfWidth = ScaleToDpi(chosen.lfWidth, dialogDpi);
    CHOOSEFONTW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &chosen;
    // No hook: Apply does nothing and the effects colour is ignored, but underline and
    // strike-out come back in the LOGFONTW and take effect.
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_APPLY;
    dialog.nFontType = SCREEN_FONTTYPE;
    if (!ChooseFontW(&dialog))
        return 0;
    chosen.lfHeight = ScaleFromDpi(chosen.lfHeight, dialogDpi);
    chosen.lfWidth = ScaleFromDpi(chosen.lfWidth, dialogDpi);
    DeleteObject(ConsoleFont);
    ConsoleLogFont = chosen;
    ConsoleFont = MakeFontForDpi(ConsoleLogFont, ConsoleDpi);
    return 1;
}

COLORREF ChooseColour(COLORREF current) {
    // Made anew on every call, so colours the user defines are forgotten with the dialog.
    uint32_t fixed[CustomColourCount];
    FillCustomColours(fixed);
    COLORREF custom[CustomColourCount];
    for (int i = 0; i < CustomColourCount; ++i)
        custom[i] = fixed[i];
    CHOOSECOLORW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = FrameWindow;
    dialog.hInstance = reinterpret_cast<HWND>(AppInstance);
    dialog.rgbResult = current;
    dialog.lpCustColors = custom;
    dialog.Flags = CC_RGBINIT;
    return ChooseColorW(&dialog) ? dialog.rgbResult : current;
}
