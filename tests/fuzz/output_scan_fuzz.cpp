// Fuzzes the output scan: the text inserted from a chunk, the prompt test at its end, and the
// cut point of a trim, each checked against a plain restatement of its rule.
#include "console/output_scan.h"

#include "tests/fuzz/fuzz.h"

#include <cstring>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void CheckSkip(const std::string& chunk) {
    const char* text = SkipLeadingWhiteSpace(chunk.c_str());
    size_t skipped = static_cast<size_t>(text - chunk.c_str());
    FUZZ_CHECK(skipped <= std::strlen(chunk.c_str()));
    for (size_t i = 0; i < skipped; ++i)
        FUZZ_CHECK(IsBlank(chunk[i]));
    FUZZ_CHECK(!IsBlank(*text));
}

void CheckPrompt(const std::string& chunk) {
    std::string text = CString(chunk);
    size_t lastCr = text.rfind('\r');
    bool expected = lastCr != std::string::npos && text.substr(lastCr) == "\r\n# ";
    FUZZ_CHECK(EndsWithPrompt(chunk.c_str()) == (expected ? 1 : 0));
}

// On a block of exactly `length` bytes, so that a read past the end is caught.
void CheckTrim(const std::string& bytes) {
    int32_t length = static_cast<int32_t>(bytes.size());
    std::vector<char> block(bytes.begin(), bytes.end());
    int32_t kept = TrimKeepPosition(block.data(), length);
    if (length == 0) {
        FUZZ_CHECK(kept == 0);
        return;
    }
    FUZZ_CHECK(kept >= length / 2 && kept <= length);
    FUZZ_CHECK(kept == length || bytes[kept] == '\r');
    for (int32_t i = length / 2; i < kept; ++i)
        FUZZ_CHECK(bytes[i] != '\r');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string chunk(reinterpret_cast<const char*>(data), size);
    CheckSkip(chunk);
    CheckPrompt(chunk);
    CheckTrim(chunk);
    return 0;
}
