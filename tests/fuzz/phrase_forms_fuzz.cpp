// Fuzzes the phrase forms: lines taken from the input (split at LF bytes) become a line list,
// whose wire text, display text and phrase-end test are checked against plain restatements,
// and each line goes through the prompt-mark and paste clean-ups.
#include "input/input_text.h"

#include "tests/fuzz/fuzz.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void CheckCleanUps(const std::string& line) {
    int32_t length = static_cast<int32_t>(line.size());
    std::string expected =
        line.size() >= 2 && line[0] == '#' && line[1] == ' ' ? line.substr(2) : line;
    // The buffer holds length + 1 bytes, as the contract asks, and no more.
    std::vector<char> text(line.begin(), line.end());
    text.push_back('z');
    FUZZ_CHECK(StripPromptMark(text.data(), length) == static_cast<int32_t>(expected.size()));
    FUZZ_CHECK(std::memcmp(text.data(), expected.data(), expected.size()) == 0);
    FUZZ_CHECK(text[expected.size()] == '\0');

    std::vector<char> pasted(line.begin(), line.end());
    pasted.push_back('z');
    for (char& c : expected)
        if (c == '\n' || c == '\r')
            c = ' ';
    FUZZ_CHECK(CleanPastedLine(pasted.data(), length) == static_cast<int32_t>(expected.size()));
    FUZZ_CHECK(std::memcmp(pasted.data(), expected.data(), expected.size()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    std::vector<std::string> lines;
    LineList* list = NewLineList();
    while (!input.Done()) {
        std::string line = input.Until('\n');
        CheckCleanUps(line);
        lines.push_back(CString(line));
        AppendLine(list, lines.back().c_str());
    }

    char* wire = PhraseWireText(list);
    char* display = PhraseDisplayText(list);
    if (lines.empty()) {
        FUZZ_CHECK(!wire && !display);
        FUZZ_CHECK(LastLineEndsPhrase(list) == 0);
    } else {
        std::string expectedWire, expectedDisplay;
        for (const std::string& line : lines) {
            if (!expectedWire.empty())
                expectedWire += "\r\n";
            expectedWire += line;
            if (!expectedDisplay.empty())
                expectedDisplay += ' ';
            expectedDisplay += line;
        }
        expectedWire += "\n";
        for (char& c : expectedDisplay)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        FUZZ_CHECK(wire && expectedWire == wire);
        FUZZ_CHECK(display && expectedDisplay == display);
        // The display form is one line: the History dialog lists it as such.
        FUZZ_CHECK(!std::strpbrk(display, "\r\n\t"));
        bool ends = lines.back().find(";;") != std::string::npos;
        FUZZ_CHECK(LastLineEndsPhrase(list) == (ends ? 1 : 0));
        FUZZ_CHECK(TextEndsPhrase(wire) == (expectedWire.find(";;") != std::string::npos ? 1 : 0));
    }
    std::free(wire);
    std::free(display);
    FreeLineList(list);
    return 0;
}
