// Text search over UTF-8 by characters. The needle is decoded and folded once; the text is
// walked character by character, ASCII bytes compared directly, or, when the needle can only
// begin at an ASCII byte, from one such byte to the next, sixteen bytes a step. Case folding is a
// small table of the scripts the console meets most, not Unicode's full one.
#include "ground/text_search.h"

#include "ground/utf8.h"

#include <cstring>
#include <vector>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace {

// Pairs laid out upper, lower, upper, lower... from `first` to `last`.
bool InAlternatingRange(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last && (c - first) % 2 == 0;
}

// The character at text[at..bytes) and its length in bytes (at least 1).
char32_t CharacterAt(const char* text, int32_t bytes, int32_t at, int32_t* length) {
    char32_t character = 0;
    int32_t sequence = DecodeUtf8Sequence(text + at, bytes - at, &character);
    if (sequence > 0) {
        *length = sequence;
        return character;
    }
    *length = 1;
    return Windows1252Character(static_cast<unsigned char>(text[at]));
}

// The character that ends just before byte `at` (> 0).
char32_t CharacterBefore(const char* text, int32_t bytes, int32_t at) {
    for (int32_t back = 2; back <= 4 && back <= at; ++back) {
        char32_t character = 0;
        if (DecodeUtf8Sequence(text + at - back, bytes - (at - back), &character) == back)
            return character;
    }
    return Windows1252Character(static_cast<unsigned char>(text[at - 1]));
}

struct Needle {
    std::vector<char32_t> characters; // folded unless case counts
    int options;
};

char32_t Folded(char32_t character, int options) {
    return (options & SearchMatchCase) ? character : FoldCase(character);
}

Needle MakeNeedle(const char* needle, int32_t bytes, int options) {
    Needle made;
    made.options = options;
    for (int32_t at = 0; at < bytes;) {
        int32_t length = 1;
        made.characters.push_back(Folded(CharacterAt(needle, bytes, at, &length), options));
        at += length;
    }
    return made;
}

// The end of a match of `needle` starting at character start `at`, or -1.
int32_t MatchAt(const char* text, int32_t bytes, int32_t at, const Needle& needle) {
    int32_t end = at;
    for (char32_t wanted : needle.characters) {
        if (end >= bytes)
            return -1;
        unsigned char byte = static_cast<unsigned char>(text[end]);
        if (byte < 0x80) {
            if (Folded(byte, needle.options) != wanted)
                return -1;
            ++end;
            continue;
        }
        int32_t length = 1;
        if (Folded(CharacterAt(text, bytes, end, &length), needle.options) != wanted)
            return -1;
        end += length;
    }
    if (needle.options & SearchWholeWord) {
        if (at > 0 && IsWordCharacter(CharacterBefore(text, bytes, at)))
            return -1;
        int32_t length = 1;
        if (end < bytes && IsWordCharacter(CharacterAt(text, bytes, end, &length)))
            return -1;
    }
    return end;
}

// The next byte at or after `at`, before `to`, that is `a` or `b`; `to` when none. Sixteen bytes
// a step where the processor has SSE2 (every x86 that runs Windows today), so that one pass
// over a full console takes a few milliseconds.
#if defined(__i386__) || defined(__x86_64__)
__attribute__((target("sse2"))) const char* NextOfPair(const char* at, const char* to,
                                                       unsigned char a, unsigned char b) {
    const __m128i wantA = _mm_set1_epi8(static_cast<char>(a));
    const __m128i wantB = _mm_set1_epi8(static_cast<char>(b));
    for (; to - at >= 16; at += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        int hits = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, wantA), _mm_cmpeq_epi8(block, wantB)));
        if (hits)
            return at + __builtin_ctz(static_cast<unsigned>(hits));
    }
    for (; at < to; ++at)
        if (static_cast<unsigned char>(*at) == a || static_cast<unsigned char>(*at) == b)
            return at;
    return to;
}
#else
const char* NextOfPair(const char* at, const char* to, unsigned char a, unsigned char b) {
    for (; at < to; ++at)
        if (static_cast<unsigned char>(*at) == a || static_cast<unsigned char>(*at) == b)
            return at;
    return to;
}
#endif

// Whether a character other than ASCII folds to the ASCII `first` (as U+0130 folds to 'i'):
// a match may then begin at a byte from 0x80 on.
bool FoldsFromBeyondAscii(char32_t first, int options) {
    if (first >= 0x80)
        return true;
    if (options & SearchMatchCase)
        return false;
    // The table's scripts end below U+2000; past them every character folds to itself.
    struct Sources {
        bool folds[0x80] = {};
        Sources() {
            for (char32_t c = 0x80; c < 0x2000; ++c)
                if (FoldCase(c) < 0x80)
                    folds[FoldCase(c)] = true;
        }
    };
    static const Sources sources;
    return sources.folds[first];
}

// Walks the character starts of text[from..to) and calls `found` for each match until it
// returns false. A start inside a sequence is reached only when `from` is one.
template <typename Found>
void EachMatch(const char* text, int32_t bytes, int32_t from, int32_t to, const Needle& needle,
               Found found) {
    const char32_t first = needle.characters[0];
    if (!FoldsFromBeyondAscii(first, needle.options)) {
        // A match begins only at one of the (one or two) ASCII bytes of its first character,
        // and an ASCII byte always begins a character: the walk jumps from one to the next.
        unsigned char lower = static_cast<unsigned char>(first);
        unsigned char upper = lower;
        if (!(needle.options & SearchMatchCase) && lower >= 'a' && lower <= 'z')
            upper = static_cast<unsigned char>(lower - 32);
        const char* end = text + to;
        for (const char* at = text + from; (at = NextOfPair(at, end, lower, upper)) < end; ++at) {
            int32_t start = static_cast<int32_t>(at - text);
            int32_t matchEnd = MatchAt(text, bytes, start, needle);
            if (matchEnd >= 0 && !found(start, matchEnd))
                return;
        }
        return;
    }
    for (int32_t at = from; at < to;) {
        unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            // Most positions fail on their first byte: tested before anything else.
            if (Folded(byte, needle.options) == first) {
                int32_t end = MatchAt(text, bytes, at, needle);
                if (end >= 0 && !found(at, end))
                    return;
            }
            ++at;
            continue;
        }
        int32_t length = 1;
        CharacterAt(text, bytes, at, &length);
        int32_t end = MatchAt(text, bytes, at, needle);
        if (end >= 0 && !found(at, end))
            return;
        at += length;
    }
}

} // namespace

char32_t FoldCase(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c == 0x178)
        return 0xFF;
    if (c == 0x130)
        return 'i';
    // Latin Extended-A: capitals on the even places, then (from Ĺ) on the odd ones.
    if (InAlternatingRange(c, 0x100, 0x12E) || InAlternatingRange(c, 0x132, 0x136) ||
        InAlternatingRange(c, 0x14A, 0x176) || InAlternatingRange(c, 0x139, 0x147) ||
        InAlternatingRange(c, 0x179, 0x17D))
        return c + 1;
    // Greek.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 32;
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return c + 37;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 63;
    if (c == 0x3C2)
        return 0x3C3;
    // Cyrillic.
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (InAlternatingRange(c, 0x460, 0x480) || InAlternatingRange(c, 0x48A, 0x4BE) ||
        InAlternatingRange(c, 0x4D0, 0x52E))
        return c + 1;
    if (c >= 0x4C1 && c <= 0x4CE && (c & 1))
        return c + 1;
    if (c == 0x4C0)
        return 0x4CF;
    return c;
}

bool IsWordCharacter(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '\'';
    if (c < 0xC0 || c == 0xD7 || c == 0xF7)
        return false;
    return !(c >= 0x2000 && c <= 0x206F);
}

bool FindInText(const char* text, int32_t bytes, const char* needle, int32_t needleBytes,
                int32_t from, bool forward, int options, TextMatch* match) {
    if (!text || !needle || bytes <= 0 || needleBytes <= 0)
        return false;
    if (from < 0)
        from = 0;
    if (from > bytes)
        from = bytes;
    Needle made = MakeNeedle(needle, needleBytes, options);
    bool found = false;
    auto take = [&](int32_t at, int32_t end) {
        match->from = at;
        match->to = end;
        found = true;
        return !forward; // forward stops at the first; backward keeps the last
    };
    if (forward) {
        EachMatch(text, bytes, from, bytes, made, take);
        // Past the end, only the starts before `from` are new: the rest were seen.
        if (!found)
            EachMatch(text, bytes, 0, from, made, take);
    } else {
        EachMatch(text, bytes, 0, from, made, take);
        if (!found)
            EachMatch(text, bytes, from, bytes, made, take);
    }
    if (found)
        match->wrapped = forward ? match->from < from : match->from >= from;
    return found;
}

bool TextHolds(const char* text, const char* needle, int options) {
    if (!needle || !*needle)
        return true;
    if (!text)
        return false;
    TextMatch match;
    return FindInText(text, static_cast<int32_t>(std::strlen(text)), needle,
                      static_cast<int32_t>(std::strlen(needle)), 0, true, options, &match);
}
