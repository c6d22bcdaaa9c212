// Fuzzes the phrase forms: lines taken from the input (split at LF bytes) become a line list,
// whose wire text and display text are checked against plain restatements and whose phrase-end
// test agrees with a plain search where no string, character or comment can open,
// and the input area's text is split into lines and turned into its paste and program-input
// forms.
#include "input/input_text.h"

#include "tests/fuzz/fuzz.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The line breaks of the input area: CR LF, or a CR or LF alone.
size_t BreakAt(const std::string& text, size_t i) {
    if (text[i] == '\r')
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    return text[i] == '\n' ? 1 : 0;
}

// The text of the input area split into lines, and its paste and program-input forms.
void CheckInputText(const std::string& bytes) {
    std::string text = CString(bytes);
    std::vector<std::string> lines(1);
    std::string pasted, program;
    for (size_t i = 0; i < text.size();) {
        size_t width = BreakAt(text, i);
        if (width) {
            lines.emplace_back();
            pasted += "\r\n";
            program += "\n";
            i += width;
        } else {
            lines.back() += text[i];
            pasted += text[i];
            program += text[i];
            ++i;
        }
    }
    program += "\n";
    LineList* list = SplitInputLines(text.c_str());
    FUZZ_CHECK(list->count == static_cast<int32_t>(lines.size()));
    size_t k = 0;
    for (LineNode* node = list->first; node; node = node->next, ++k)
        FUZZ_CHECK(k < lines.size() && lines[k] == node->text);
    FUZZ_CHECK(k == lines.size());
    FreeLineList(list);
    char* paste = PasteText(text.c_str());
    char* wire = ProgramInputWireText(text.c_str());
    FUZZ_CHECK(pasted == paste);
    FUZZ_CHECK(program == wire);
    std::free(paste);
    std::free(wire);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckInputText(std::string(reinterpret_cast<const char*>(data), size));
    FuzzInput input{data, size};
    std::vector<std::string> lines;
    LineList* list = NewLineList();
    while (!input.Done()) {
        std::string line = input.Until('\n');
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
        // The last line holding more than blanks and tabs decides; a ";;" of code ends the
        // phrase, and without quotes, braces or parentheses every ";;" is code.
        bool ends = false;
        for (const std::string& line : lines)
            if (line.find_first_not_of(" \t") != std::string::npos)
                ends = line.find(";;") != std::string::npos;
        int last = LastLineEndsPhrase(list);
        FUZZ_CHECK(!last || ends);
        bool plain = expectedWire.find_first_of("\"'{(") == std::string::npos;
        if (plain) {
            FUZZ_CHECK(last == (ends ? 1 : 0));
        }
        int32_t length = static_cast<int32_t>(expectedWire.size());
        int32_t end = CodePhraseEnd(expectedWire.data(), length, 0);
        FUZZ_CHECK(end == -1 || (end + 1 < length && expectedWire.compare(end, 2, ";;") == 0));
        if (plain)
            FUZZ_CHECK(end == static_cast<int32_t>(expectedWire.find(";;")));
    }
    std::free(wire);
    std::free(display);
    FreeLineList(list);
    return 0;
}
