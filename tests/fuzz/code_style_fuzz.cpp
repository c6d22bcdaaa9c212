// Fuzzes the colouring of phrases and the bracket at the caret: every byte of any text gets a
// style of the table; a bracket found stands at the caret or just before it, is an operator,
// and its match is the partner of its kind, an operator too, with the brackets of that kind
// between them balanced.
#include "console/code_style.h"

#include "tests/fuzz/fuzz.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The other bracket of its pair: pairs stand side by side in "()[]{}".
char Partner(char c) {
    const char* pairs = "()[]{}";
    const char* at = std::strchr(pairs, c);
    return at && c ? pairs[(at - pairs) ^ 1] : '\0';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    int32_t caret = static_cast<int32_t>(input.Word());
    std::string text = input.Rest();
    int32_t length = static_cast<int32_t>(text.size());
    // A block of exactly the text, so that a read past its end is caught.
    std::vector<char> block(text.begin(), text.end());
    std::vector<uint8_t> styles(text.size(), 0xFF);
    StyleCode(block.data(), length, styles.data());
    for (uint8_t style : styles)
        FUZZ_CHECK(style < ConsoleStyleCount);
    if (length > 0)
        caret %= length + 1;
    BracketMatch found = MatchBracketAt(block.data(), length, styles.data(), caret);
    if (found.at < 0) {
        FUZZ_CHECK(found.match == -1);
        return 0;
    }
    uint8_t operatorStyle = static_cast<uint8_t>(ConsoleStyle::Operator);
    FUZZ_CHECK(found.at == caret - 1 || found.at == caret);
    FUZZ_CHECK(styles[static_cast<size_t>(found.at)] == operatorStyle);
    if (found.match < 0)
        return 0;
    char bracket = text[static_cast<size_t>(found.at)];
    FUZZ_CHECK(text[static_cast<size_t>(found.match)] == Partner(bracket));
    FUZZ_CHECK(styles[static_cast<size_t>(found.match)] == operatorStyle);
    int32_t from = found.at < found.match ? found.at : found.match;
    int32_t to = found.at < found.match ? found.match : found.at;
    int depth = 0;
    for (int32_t i = from; i <= to; ++i) {
        if (styles[static_cast<size_t>(i)] != operatorStyle)
            continue;
        char c = text[static_cast<size_t>(i)];
        char open = bracket == '(' || bracket == ')'   ? '('
                    : bracket == '[' || bracket == ']' ? '['
                                                       : '{';
        if (c == open)
            ++depth;
        else if (c == Partner(open))
            --depth;
        FUZZ_CHECK(depth >= 0 || i == to);
    }
    FUZZ_CHECK(depth == 0);
    return 0;
}
