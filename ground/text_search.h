// Searching UTF-8 text as a reader sees it: characters, not bytes, compared with or without
// case, a whole word or anywhere. Every text is read by utf8.h's rule (a byte that begins no
// well-formed sequence is its Windows-1252 character), so Find, the history search and the
// History dialog's filter agree on what a text holds. Positions are bytes; the Win32 layer maps
// them to the control's units.
#pragma once

#include <cstdint>

// The lower-case partner of `character` for the letters of ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic (final sigma folds to sigma); every other character is its own.
char32_t FoldCase(char32_t character);

// Letters, digits, '_' and '\'' of ASCII, and every character past U+00BF but the signs × and
// ÷ and the general punctuation block: what a whole-word match may not touch.
bool IsWordCharacter(char32_t character);

constexpr int SearchMatchCase = 1; // case counts (by default it does not)
constexpr int SearchWholeWord = 2; // a match neither begins nor ends inside a word

struct TextMatch {
    int32_t from, to; // bytes of the text, `to` excluded
    bool wrapped;     // found only after the search went past the text's end (or start)
};

// The first match of needle[0..needleBytes) in text[0..bytes) that starts at or after byte
// `from`, else (wrapping) the first one from the start; `forward` false: the last match that
// starts before `from`, else (wrapping) the last one in the text. `from` is clamped to the text.
// False for an empty needle or no match anywhere, *match then untouched.
bool FindInText(const char* text, int32_t bytes, const char* needle, int32_t needleBytes,
                int32_t from, bool forward, int options, TextMatch* match);

// Whether the terminated `text` holds the terminated `needle` by `options` (null as empty; an
// empty needle is in every text).
bool TextHolds(const char* text, const char* needle, int options);
