// Fuzzes the history file's reader: a text it reads gives phrases that, written again, read
// back the same; and phrases of any UTF-8 text (the lines a user typed) written and read back
// are the phrases that went in, whatever their lines hold.
#include "input/history_file.h"

#include "ground/utf8.h"

#include "tests/fuzz/fuzz.h"

namespace {

// What of `phrases` the file keeps: the phrases with lines, the newest HistoryFileLimit.
HistoryPhrases Kept(const HistoryPhrases& phrases) {
    HistoryPhrases kept;
    for (const HistoryPhrase& phrase : phrases)
        if (!phrase.empty())
            kept.push_back(phrase);
    if (kept.size() > HistoryFileLimit)
        kept.erase(kept.begin(), kept.end() - HistoryFileLimit);
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = {data, size};
    bool asFile = input.Byte() & 1;
    if (asFile) {
        std::string text = std::string(HistoryFileHeader) + "\r\n" + input.Rest();
        HistoryPhrases read = {{"untouched"}};
        if (!ParseHistoryFile(text, &read)) {
            FUZZ_CHECK(read.size() == 1 && read[0].size() == 1 && read[0][0] == "untouched");
            return 0;
        }
        HistoryPhrases again;
        FUZZ_CHECK(ParseHistoryFile(FormatHistoryFile(read), &again));
        FUZZ_CHECK(again == Kept(read));
        return 0;
    }
    // Phrases: lines split at 0x01, phrases at 0x02; a line's bytes may be anything else.
    HistoryPhrases phrases;
    HistoryPhrase phrase;
    std::string line;
    while (!input.Done()) {
        uint8_t c = input.Byte();
        if (c == 1 || c == 2) {
            // What the console gives is UTF-8: its text was UTF-16.
            if (!IsValidUtf8(line.data(), static_cast<int32_t>(line.size())))
                line = Utf8FromLegacyText(line);
            phrase.push_back(line);
            line.clear();
            if (c == 2) {
                phrases.push_back(phrase);
                phrase.clear();
            }
        } else if (c != 0) { // a NUL is never typed: the console drops it
            line.push_back(static_cast<char>(c));
        }
    }
    HistoryPhrases read;
    FUZZ_CHECK(ParseHistoryFile(FormatHistoryFile(phrases), &read));
    FUZZ_CHECK(read == Kept(phrases));
    return 0;
}
