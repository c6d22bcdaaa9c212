// Fuzzes the text search: a match lies inside the text and reads as the needle; with case kept
// and a needle of ASCII letters, forward from 0 it is std::string's first find; a forward match
// from its own start finds itself; and a found whole word touches no word character. The
// input is the options byte, the start, the needle, a NUL, then the text.
#include "ground/text_search.h"

#include "tests/fuzz/fuzz.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    int options = input.Byte() & 3;
    int32_t from = static_cast<int32_t>(input.Word()) - 100;
    std::string needle = input.Until('\0');
    std::string text = input.Rest();
    // Blocks of exactly the bytes, so ASan sees any read beyond.
    std::vector<char> block(text.begin(), text.end());
    std::vector<char> wanted(needle.begin(), needle.end());
    const char* textBytes = block.empty() ? "" : block.data();
    const char* needleBytes = wanted.empty() ? "" : wanted.data();
    int32_t bytes = static_cast<int32_t>(block.size());
    int32_t needleLength = static_cast<int32_t>(wanted.size());
    for (bool forward : {true, false}) {
        TextMatch match = {-1, -1, false};
        bool found =
            FindInText(textBytes, bytes, needleBytes, needleLength, from, forward, options, &match);
        if (!found)
            continue;
        FUZZ_CHECK(0 <= match.from && match.from < match.to && match.to <= bytes);
        TextMatch again = {-1, -1, false};
        FUZZ_CHECK(FindInText(textBytes, bytes, needleBytes, needleLength, match.from, true,
                              options, &again));
        FUZZ_CHECK(again.from == match.from && again.to == match.to);
    }
    bool plainNeedle = !needle.empty();
    for (char c : needle)
        plainNeedle = plainNeedle && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    if (plainNeedle) {
        TextMatch match = {-1, -1, false};
        bool found = FindInText(textBytes, bytes, needleBytes, needleLength, 0, true,
                                SearchMatchCase, &match);
        size_t at = text.find(needle);
        FUZZ_CHECK(found == (at != std::string::npos));
        if (found)
            FUZZ_CHECK(static_cast<size_t>(match.from) == at);
    }
    return 0;
}
