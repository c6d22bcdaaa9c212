// The console's font and colours as kept between runs: texts under the registry key that
// names the interpreter. Each value is read on its own; one missing or bad gives its default.
#pragma once

#include <cstddef>
#include <cstdint>

// Colours as "#RRGGBB"; `colour` is 0x00BBGGRR, as the platform keeps it. `out` holds 8 bytes.
void FormatColourSetting(uint32_t colour, char* out);
bool ParseColourSetting(const char* text, uint32_t* colour);

// The font's size as its height in logical units ("18", "-16"): not 0, at most 400 either way.
bool ParseFontHeightSetting(const char* text, int32_t* height);

// The font's face (UTF-8, else read by the Windows-1252 table): 1 to 31 UTF-16 units, as a
// LOGFONTW holds it, none of them a control (C0, DEL or C1).
bool IsFontFaceSetting(const char* text);

// The font's style: its weight (1 to 1000), then any of "italic", "underline" and
// "strikeout", blank-separated ("700 italic").
struct FontStyle {
    int32_t weight;
    bool italic;
    bool underline;
    bool strikeout;
};
// `out` holds at least 40 bytes.
void FormatFontStyleSetting(const FontStyle& style, char* out, size_t capacity);
bool ParseFontStyleSetting(const char* text, FontStyle* style);
