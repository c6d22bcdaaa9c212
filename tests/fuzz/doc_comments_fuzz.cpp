// Fuzzes the doc-comment reader and the markup: any text reads without a crash, each doc is a
// comment's inside found in the text, and the plain text and its extracts keep their shape
// (no blank runs, the sentence on one line, wrapping that only moves blanks).
#include "assistant/doc_comments.h"

#include "tests/fuzz/fuzz.h"

namespace {

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n')
            out += c;
    return out;
}

void CheckPlain(const std::string& markup) {
    std::string plain = DocPlainText(markup);
    FUZZ_CHECK(plain.find("\n\n\n") == std::string::npos);
    FUZZ_CHECK(plain.empty() || (plain.back() != ' ' && plain.back() != '\n'));
    FUZZ_CHECK(plain.empty() || plain[0] != '\n');
    std::string sentence = FirstSentence(plain);
    FUZZ_CHECK(sentence.find('\n') == std::string::npos);
    FUZZ_CHECK(FirstParagraph(plain).size() <= plain.size());
    std::string wrapped = WrapDocText(plain, 20);
    FUZZ_CHECK(WithoutBlanks(wrapped) == WithoutBlanks(plain));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    uint8_t mode = input.Byte();
    std::string text = input.Rest();
    if (mode % 2 == 0) {
        CheckPlain(text);
        return 0;
    }
    DocIndex index = ReadDocComments(text);
    for (const auto& entry : index.docs) {
        FUZZ_CHECK(text.find("(**" + entry.second + "*)") != std::string::npos);
        const std::string* found = FindDoc(index, entry.first);
        FUZZ_CHECK(found);
        CheckPlain(entry.second);
    }
    for (const auto& alias : index.aliases)
        FUZZ_CHECK(!alias.first.empty() && !alias.second.empty());
    return 0;
}
