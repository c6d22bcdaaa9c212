// Fuzzes the top-level phrase at a caret and the text Send phrase makes of it: the phrase lies
// in the buffer without blanks at its ends, holds the caret when the caret is on code, and
// says its own line and column; what is sent has CR LF line ends only.
#include "editor/top_phrase.h"

#include "tests/fuzz/fuzz.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    uint32_t word = input.Word();
    std::string text = input.Rest();
    int32_t length = static_cast<int32_t>(text.size());
    int32_t caret = length ? static_cast<int32_t>(word % (length + 2)) - 1 : 0;

    TopPhrase phrase = TopPhraseAt(text.data(), length, caret);
    FUZZ_CHECK(0 <= phrase.from && phrase.from <= phrase.to && phrase.to <= length);
    if (phrase.from == phrase.to) {
        for (char c : text)
            FUZZ_CHECK(IsBlank(c));
        return 0;
    }
    FUZZ_CHECK(!IsBlank(text[phrase.from]) && !IsBlank(text[phrase.to - 1]));
    if (caret >= 0 && caret < length && !IsBlank(text[caret]))
        FUZZ_CHECK(phrase.from <= caret && caret < phrase.to);
    int32_t line = 1;
    int32_t lineStart = 0;
    for (int32_t i = 0; i < phrase.from; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    FUZZ_CHECK(phrase.firstLine == line && phrase.firstColumn == phrase.from - lineStart);

    std::string sent = PhraseToSend(text.data() + phrase.from, phrase.to - phrase.from);
    std::string inside =
        text.substr(static_cast<size_t>(phrase.from), static_cast<size_t>(phrase.to - phrase.from));
    FUZZ_CHECK(!sent.empty() ||
               inside.find_first_not_of(std::string("\0 \t\r\n\f", 6)) == std::string::npos);
    for (size_t i = 0; i < sent.size(); ++i) {
        if (sent[i] == '\r')
            FUZZ_CHECK(i + 1 < sent.size() && sent[i + 1] == '\n');
        if (sent[i] == '\n')
            FUZZ_CHECK(i > 0 && sent[i - 1] == '\r');
    }
    return 0;
}
