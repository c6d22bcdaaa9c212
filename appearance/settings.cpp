// The appearance settings' texts; see settings.h.
#include "appearance/settings.h"

#include "ground/utf8.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A LOGFONTW's face holds 32 units with its terminator.
constexpr int32_t MaxFaceUnits = 31;

// Gives 0 to 15, or -1 for a character that is no hex digit. Both cases of letter are read,
// although FormatColourSetting writes capitals only.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A decimal integer, optionally signed, that is the whole of `text` and fits in [-limit, limit].
bool ParseWholeInteger(const char* text, long limit, long* value) {
    if (!text || !*text)
        return false;
    const char* at = text;
    bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    // A sign with nothing after it is no number.
    if (!*at)
        return false;
    long result = 0;
    for (; *at; ++at) {
        if (*at < '0' || *at > '9')
            return false;
        // The limit is tested after each digit, so a long run of digits is refused before it can
        // overflow: with a limit of 400, "4000" stops at its fourth digit.
        result = result * 10 + (*at - '0');
        if (result > limit)
            return false;
    }
    *value = negative ? -result : result;
    return true;
}

} // namespace

// The lowest byte is red, so the bytes are written from the low end up: 0x00FF8000 becomes
// "#0080FF". With the terminator that fills the 8 bytes exactly, and the top byte is dropped.
void FormatColourSetting(uint32_t colour, char* out) {
    std::snprintf(out, 8, "#%02X%02X%02X", static_cast<unsigned>(colour & 0xFF),
                  static_cast<unsigned>((colour >> 8) & 0xFF),
                  static_cast<unsigned>((colour >> 16) & 0xFF));
}

// The length is checked first, so the six digits are all there to read. `colour` is written only
// on success; "#0080FF" gives 0x00FF8000.
bool ParseColourSetting(const char* text, uint32_t* colour) {
    if (!text || std::strlen(text) != 7 || text[0] != '#')
        return false;
    int digits[6];
    for (int i = 0; i < 6; ++i)
        if ((digits[i] = HexDigit(text[i + 1])) < 0)
            return false;
    uint32_t red = static_cast<uint32_t>(digits[0] * 16 + digits[1]);
    uint32_t green = static_cast<uint32_t>(digits[2] * 16 + digits[3]);
    uint32_t blue = static_cast<uint32_t>(digits[4] * 16 + digits[5]);
    *colour = red | (green << 8) | (blue << 16);
    return true;
}

// Zero is refused because a LOGFONT height of 0 asks for the font mapper's default size. The sign
// is kept: a positive height is that of the cell, a negative one that of the characters.
bool ParseFontHeightSetting(const char* text, int32_t* height) {
    long value = 0;
    if (!ParseWholeInteger(text, 400, &value) || value == 0)
        return false;
    *height = static_cast<int32_t>(value);
    return true;
}

bool IsFontFaceSetting(const char* text) {
    if (!text)
        return false;
    size_t bytes = std::strlen(text);
    // At most three bytes a unit: a longer text is refused undecoded.
    if (bytes == 0 || bytes > 3 * MaxFaceUnits)
        return false;
    int32_t length = static_cast<int32_t>(bytes);
    if (Utf16Length(text, length) > MaxFaceUnits)
        return false;
    for (int32_t at = 0; at < length;) {
        char32_t character;
        int32_t taken = DecodeUtf8Sequence(text + at, length - at, &character);
        // A byte that starts no valid sequence counts as one Windows-1252 character, so the loop
        // moves on by at least one byte each time.
        if (taken <= 0) {
            character = Windows1252Character(static_cast<unsigned char>(text[at]));
            taken = 1;
        }
        if (character < 0x20 || (character >= 0x7F && character <= 0x9F))
            return false;
        at += taken;
    }
    return true;
}

// The longest text for a weight in range, "1000 italic underline strikeout", takes 32 bytes with
// its terminator.
void FormatFontStyleSetting(const FontStyle& style, char* out, size_t capacity) {
    std::snprintf(out, capacity, "%d%s%s%s", static_cast<int>(style.weight),
                  style.italic ? " italic" : "", style.underline ? " underline" : "",
                  style.strikeout ? " strikeout" : "");
}

// The weight must come first; the other words may follow in any order, but a repeated or unknown
// one refuses the whole text. `style` is untouched unless everything was read.
bool ParseFontStyleSetting(const char* text, FontStyle* style) {
    if (!text)
        return false;
    // strtok writes terminators into what it splits, so it works on a copy.
    char copy[64];
    if (std::strlen(text) >= sizeof copy)
        return false;
    std::strcpy(copy, text);
    FontStyle parsed = {};
    bool weightSeen = false;
    for (char* word = std::strtok(copy, " "); word; word = std::strtok(nullptr, " ")) {
        long weight = 0;
        if (!weightSeen) {
            if (!ParseWholeInteger(word, 1000, &weight) || weight < 1)
                return false;
            parsed.weight = static_cast<int32_t>(weight);
            weightSeen = true;
        } else if (std::strcmp(word, "italic") == 0 && !parsed.italic) {
            parsed.italic = true;
        } else if (std::strcmp(word, "underline") == 0 && !parsed.underline) {
            parsed.underline = true;
        } else if (std::strcmp(word, "strikeout") == 0 && !parsed.strikeout) {
            parsed.strikeout = true;
        } else {
            return false;
        }
    }
    // An empty text, or one of blanks alone, yields no word and so no weight.
    if (!weightSeen)
        return false;
    *style = parsed;
    return true;
}
