// Fuzzes OCaml's lexical rules and the two readers built on them: every token end lies past
// its start and within the text (or says none opens), and the phrase end and the colouring
// read a text alike: the first ";;" of code is the first one the colouring shows as code.
#include "console/code_style.h"
#include "ground/ocaml_lex.h"

#include "tests/fuzz/fuzz.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    std::string text = input.Rest();
    int32_t length = static_cast<int32_t>(text.size());
    // A block of exactly the text, so that a read past its end is caught.
    std::vector<char> block(text.begin(), text.end());
    const char* bytes = block.data();
    for (int32_t at = 0; at < length; ++at) {
        int32_t name = OcamlNameEnd(bytes, length, at);
        FUZZ_CHECK(name >= at && name <= length);
        FUZZ_CHECK((name > at) == IsIdentifierByte(bytes[at]));
        int32_t number = OcamlNumberEnd(bytes, length, at);
        FUZZ_CHECK(number >= at && number <= length);
        char c = bytes[at];
        int32_t end = 0;
        if (c == '"')
            end = OcamlStringEnd(bytes, length, at);
        else if (c == '{')
            end = OcamlQuotedStringEnd(bytes, length, at);
        else if (c == '\'')
            end = OcamlCharacterEnd(bytes, length, at);
        else if (c == '(' && at + 1 < length && bytes[at + 1] == '*')
            end = OcamlCommentEnd(bytes, length, at);
        else
            continue;
        FUZZ_CHECK(end == -1 || (end > at && end <= length));
        if (c == '"' || c == '(')
            FUZZ_CHECK(end > at);
        if (c == '\'' && end > 0)
            FUZZ_CHECK(bytes[end - 1] == '\'' && end - at >= 3);
    }
    std::vector<uint8_t> styles(text.size(), 0xFF);
    StyleCode(bytes, length, styles.data());
    const uint8_t operatorStyle = static_cast<uint8_t>(ConsoleStyle::Operator);
    int32_t shown = -1;
    for (int32_t i = 0; i + 1 < length && shown < 0; ++i)
        if (bytes[i] == ';' && bytes[i + 1] == ';' &&
            styles[static_cast<size_t>(i)] == operatorStyle &&
            styles[static_cast<size_t>(i) + 1] == operatorStyle)
            shown = i;
    FUZZ_CHECK(OcamlPhraseEnd(bytes, length, 0) == shown);
    return 0;
}
