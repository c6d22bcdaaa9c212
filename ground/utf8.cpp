// UTF-8 and UTF-16 by hand, with one decoding rule shared by every conversion and position
// map, so that a position counted over bytes and the same text in the control always agree.
#include "ground/utf8.h"

#include <cstring>
#include <type_traits>

namespace {

// 0x80 to 0x9F of Windows-1252; the unassigned bytes keep their own value.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The character at text[0..bytes) by the reading rule, and the bytes it takes (at least 1).
int32_t ReadCharacter(const char* text, int32_t bytes, char32_t* character) {
    // A cut-off sequence (-1) falls through like an invalid one (0): its first byte is read alone,
    // and the next call starts at the byte after it.
    int32_t length = DecodeUtf8Sequence(text, bytes, character);
    if (length > 0)
        return length;
    *character = Windows1252Character(static_cast<unsigned char>(text[0]));
    return 1;
}

int32_t UnitsOf(char32_t character) {
    return character >= 0x10000 ? 2 : 1;
}

// The limits must match the branches of WriteUtf8: Utf8Length adds these counts to size the
// buffers that WriteUtf8 fills.
int32_t BytesOf(char32_t character) {
    if (character < 0x80)
        return 1;
    if (character < 0x800)
        return 2;
    if (character < 0x10000)
        return 3;
    return 4;
}

// The character at units[0..count) and the units it takes; a lone surrogate is U+FFFD.
int32_t ReadUnits(const char16_t* units, int32_t count, char32_t* character) {
    char16_t first = units[0];
    // The count is tested before units[1] is read, so a high surrogate at the very end counts as a
    // lone one. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
    if (first >= 0xD800 && first <= 0xDBFF && count > 1 && units[1] >= 0xDC00 &&
        units[1] <= 0xDFFF) {
        *character = 0x10000 + ((char32_t(first) - 0xD800) << 10) + (char32_t(units[1]) - 0xDC00);
        return 2;
    }
    *character = (first >= 0xD800 && first <= 0xDFFF) ? char32_t(0xFFFD) : char32_t(first);
    return 1;
}

// Writes one to four bytes without a terminator and returns the place after the last. U+20AC
// becomes E2 82 AC.
char* WriteUtf8(char32_t character, char* out) {
    if (character < 0x80) {
        *out++ = static_cast<char>(character);
    } else if (character < 0x800) {
        *out++ = static_cast<char>(0xC0 | (character >> 6));
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (character >> 12));
        *out++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (character >> 18));
        *out++ = static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    }
    return out;
}

// The inverse of ReadUnits for a pair: U+1F600 less 0x10000 is 0xF600, whose upper bits give D83D
// and low ten bits DE00. It must write as many units as UnitsOf counts.
char16_t* WriteUtf16(char32_t character, char16_t* out) {
    if (character >= 0x10000) {
        *out++ = static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    } else {
        *out++ = static_cast<char16_t>(character);
    }
    return out;
}

} // namespace

char32_t Windows1252Character(unsigned char byte) {
    // Outside 0x80 to 0x9F the table's characters have the byte's own value, so 0xE9 is U+00E9.
    if (byte >= 0x80 && byte <= 0x9F)
        return Windows1252High[byte - 0x80];
    return byte;
}

// *character is set only when the result is positive; callers look at the length before using it.
int32_t DecodeUtf8Sequence(const char* text, int32_t bytes, char32_t* character) {
    if (bytes <= 0)
        return 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    unsigned char lead = s[0];
    if (lead < 0x80) {
        *character = lead;
        return 1;
    }
    int32_t length = 0;
    char32_t value = 0;
    // The second byte's range is narrower after some leads: it is what rules out overlong
    // forms, encoded surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could begin only overlong forms; like stray continuation
    // bytes and F5 upwards, they end in the final else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // After E0, a second byte below A0 would give a value under 0x800, which fits two bytes;
        // after ED, one above 9F would give a surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        // After F0, a second byte below 90 would stay under 0x10000; after F4, one above 8F would
        // pass U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    for (int32_t i = 1; i < length; ++i) {
        // Reached only when the bytes present have passed their checks: E2 82 at the end gives -1,
        // while E2 41 gives 0. CutSequenceLength relies on the difference.
        if (i >= bytes)
            return -1;
        unsigned char next = s[i];
        if (i == 1 ? (next < low || next > high) : !IsContinuation(next))
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    *character = value;
    return length;
}

bool IsValidUtf8(const char* text, int32_t bytes) {
    char32_t character;
    for (int32_t i = 0; i < bytes;) {
        int32_t length = DecodeUtf8Sequence(text + i, bytes - i, &character);
        // A sequence cut off at the end (-1) makes the text invalid too.
        if (length <= 0)
            return false;
        i += length;
    }
    return true;
}

int32_t Utf16Length(const char* text, int32_t bytes) {
    int32_t units = 0;
    char32_t character;
    for (int32_t i = 0; i < bytes;) {
        if (static_cast<unsigned char>(text[i]) < 0x80) { // the usual text: one step a byte
            ++i;
            ++units;
            continue;
        }
        i += ReadCharacter(text + i, bytes - i, &character);
        units += UnitsOf(character);
    }
    return units;
}

namespace {

// in[0..count) written out character by character, ASCII copied straight; the count written.
template <typename In, typename Out, typename Read, typename Write>
int32_t Transcode(const In* in, int32_t count, Out* out, Read read, Write write) {
    Out* start = out;
    char32_t character;
    for (int32_t i = 0; i < count;) {
        // Plain char may be signed, and a byte such as 0xE2 would then be negative and pass as
        // ASCII; the unsigned cast prevents that.
        if (static_cast<std::make_unsigned_t<In>>(in[i]) < 0x80) {
            *out++ = static_cast<Out>(in[i++]);
            continue;
        }
        // Both readers take at least one element, so the loop always advances.
        i += read(in + i, count - i, &character);
        out = write(character, out);
    }
    return static_cast<int32_t>(out - start);
}

} // namespace

int32_t Utf8ToUtf16(const char* text, int32_t bytes, char16_t* out) {
    return Transcode(text, bytes, out, ReadCharacter, WriteUtf16);
}

std::u16string Utf8ToUtf16(const char* text, int32_t bytes) {
    if (!text || bytes <= 0)
        return std::u16string();
    // Measured first, then filled: both passes read through ReadCharacter, so the count and the
    // units written agree.
    std::u16string units(static_cast<size_t>(Utf16Length(text, bytes)), u'\0');
    Utf8ToUtf16(text, bytes, &units[0]);
    return units;
}

int32_t Utf8Length(const char16_t* units, int32_t count) {
    int32_t bytes = 0;
    char32_t character;
    for (int32_t i = 0; i < count;) {
        i += ReadUnits(units + i, count - i, &character);
        bytes += BytesOf(character);
    }
    return bytes;
}

int32_t Utf16ToUtf8(const char16_t* units, int32_t count, char* out) {
    return Transcode(units, count, out, ReadUnits, WriteUtf8);
}

std::string Utf16ToUtf8(const char16_t* units, int32_t count) {
    if (!units || count <= 0)
        return std::string();
    std::string text(static_cast<size_t>(Utf8Length(units, count)), '\0');
    Utf16ToUtf8(units, count, &text[0]);
    return text;
}

std::string Utf8FromLegacyText(const std::string& text) {
    int32_t bytes = static_cast<int32_t>(text.size());
    // One bad byte decides for the whole text: C3 A9 FF becomes three characters, although C3 A9
    // alone would have been kept as one.
    if (IsValidUtf8(text.data(), bytes))
        return text;
    std::string converted;
    // Only a first estimate: a byte such as 0x80 becomes three bytes, and the string then grows by
    // itself.
    converted.reserve(text.size() * 2);
    char encoded[4];
    for (unsigned char byte : text) {
        char* end = WriteUtf8(Windows1252Character(byte), encoded);
        converted.append(encoded, static_cast<size_t>(end - encoded));
    }
    return converted;
}

std::string WellFormedUtf8(const char* text, int32_t bytes) {
    if (bytes <= 0)
        return std::string();
    if (IsValidUtf8(text, bytes))
        return std::string(text, static_cast<size_t>(bytes));
    std::string converted;
    converted.reserve(static_cast<size_t>(bytes) + static_cast<size_t>(bytes) / 2);
    char encoded[4];
    char32_t character;
    for (int32_t i = 0; i < bytes;) {
        int32_t length = ReadCharacter(text + i, bytes - i, &character);
        char* end = WriteUtf8(character, encoded);
        converted.append(encoded, static_cast<size_t>(end - encoded));
        i += length;
    }
    return converted;
}

int32_t CutSequenceLength(const char* text, int32_t bytes) {
    // A sequence is at most four bytes: its start is among the last three.
    for (int32_t back = 1; back <= 3 && back <= bytes; ++back) {
        unsigned char byte = static_cast<unsigned char>(text[bytes - back]);
        if (IsContinuation(byte))
            continue;
        char32_t character;
        // The decoder gets just the tail from this lead byte: E2 82 gives -1, so 2 bytes are cut;
        // a complete or invalid sequence gives 0.
        return DecodeUtf8Sequence(text + bytes - back, back, &character) == -1 ? back : 0;
    }
    // Three continuation bytes, or nothing but continuation bytes in a shorter text: no lead is
    // waiting for more.
    return 0;
}

std::string TakeCompleteUtf8(Utf8Stream* stream, const char* chunk, int32_t length) {
    // Held bytes go in front before the cut is measured, so a split character is joined again: E2
    // 82 held and AC 41 arriving come out as four bytes with nothing held. The stream must start
    // with heldLength 0.
    std::string text(stream->held, static_cast<size_t>(stream->heldLength));
    if (length > 0)
        text.append(chunk, static_cast<size_t>(length));
    int32_t cut = CutSequenceLength(text.data(), static_cast<int32_t>(text.size()));
    // `text` is a copy, so `held` can be overwritten here; the cut is at most 3 bytes and fits it.
    std::memcpy(stream->held, text.data() + text.size() - cut, static_cast<size_t>(cut));
    stream->heldLength = cut;
    text.resize(text.size() - static_cast<size_t>(cut));
    return text;
}

std::string FlushUtf8Stream(Utf8Stream* stream) {
    // Copied out before the length is reset, which alone empties the stream; the bytes left in
    // `held` no longer count.
    std::string text(stream->held, static_cast<size_t>(stream->heldLength));
    stream->heldLength = 0;
    return text;
}
