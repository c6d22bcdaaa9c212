// The program's text model: every text it holds is UTF-8, the console (a wide edit control)
// holds UTF-16. These are the rules between the two, the same for every way text goes.
// Counts say what they count: "bytes" of UTF-8, "units" of UTF-16 (a character outside the
// Basic Multilingual Plane is two units, a surrogate pair).
//
// Reading bytes: a well-formed UTF-8 sequence (no overlong form, no encoded surrogate, nothing
// past U+10FFFF) is its character; every other byte is one character by the Windows-1252
// table (its five unassigned bytes as the C1 controls of the same value), so output of an old
// program or a binary dump is shown byte for byte: nothing is dropped and nothing becomes '?'.
// Writing units: a lone surrogate becomes U+FFFD.
#pragma once

#include <cstdint>
#include <string>

// The character that Windows-1252 gives byte `byte` (0 to 255).
char32_t Windows1252Character(unsigned char byte);

// The length in bytes of the well-formed sequence at text[0..bytes), with its character in
// *character: 1 to 4. 0 when text[0] does not begin one (the byte then stands for itself by
// the Windows-1252 table), -1 when the bytes so far could begin one but it is cut off at
// `bytes`.
int32_t DecodeUtf8Sequence(const char* text, int32_t bytes, char32_t* character);

// Whether text[0..bytes) is well-formed UTF-8 throughout.
bool IsValidUtf8(const char* text, int32_t bytes);

// The units text[0..bytes) becomes.
int32_t Utf16Length(const char* text, int32_t bytes);
// text[0..bytes) as UTF-16 in `out`, which holds Utf16Length(text, bytes) units (no
// terminator is written); returns the units written.
int32_t Utf8ToUtf16(const char* text, int32_t bytes, char16_t* out);
std::u16string Utf8ToUtf16(const char* text, int32_t bytes);

// The bytes units[0..count) become.
int32_t Utf8Length(const char16_t* units, int32_t count);
// units[0..count) as UTF-8 in `out`, which holds Utf8Length(units, count) bytes (no
// terminator); returns the bytes written.
int32_t Utf16ToUtf8(const char16_t* units, int32_t count, char* out);
std::string Utf16ToUtf8(const char16_t* units, int32_t count);

// Text that may not be UTF-8 (a line of an older file), as UTF-8: kept as it is when it is
// well-formed UTF-8 throughout, else read whole by the Windows-1252 table.
std::string Utf8FromLegacyText(const std::string& text);

// text[0..bytes) as well-formed UTF-8, each byte that is not part of a well-formed sequence
// replaced by its character by the Windows-1252 table; well-formed text comes back as it is.
std::string WellFormedUtf8(const char* text, int32_t bytes);

// How many bytes at the end of text[0..bytes) are the start of a sequence cut off by the end
// (0 to 3): output that a read split inside a character holds them back for the next read.
int32_t CutSequenceLength(const char* text, int32_t bytes);

// Output read in pieces: the bytes of a character split between two reads wait in `held`
// until the rest arrives.
struct Utf8Stream {
    char held[4];
    int32_t heldLength; // 0 to 3
};
// The complete text of held bytes + chunk[0..length); a cut-off tail is held back. Held bytes
// that the chunk does not continue come out as they are (the Windows-1252 rule reads them).
std::string TakeCompleteUtf8(Utf8Stream* stream, const char* chunk, int32_t length);
// The held bytes, given up on (no more output came): they come out and the stream empties.
std::string FlushUtf8Stream(Utf8Stream* stream);
