// Fuzzes the word at a column: the line comes in a block of exactly its length (it need not be
// terminated) and the word goes into a block of the exact capacity.
#include "input/input_text.h"

#include "ground/utf8.h"
#include "tests/fuzz/fuzz.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool IsBreak(char c) {
    return c == ' ' || c == '\t' || c == '(';
}

// The rule restated: back to a blank, tab or "(" (a "(" kept), forward to one of them, a NUL
// or the end.
std::string ExpectedWord(const std::string& line, int32_t column) {
    std::string text = CString(line); // the line ends at a NUL
    int32_t length = static_cast<int32_t>(text.size());
    if (column < 0 || column >= length)
        return "";
    int32_t begin = column;
    while (begin > 0 && !IsBreak(text[begin]))
        --begin;
    if (text[begin] == ' ' || text[begin] == '\t')
        ++begin;
    int32_t end = column;
    while (end < length && !IsBreak(text[end]))
        ++end;
    return end > begin ? text.substr(begin, end - begin) : "";
}

// The longest start of `word` of at most `limit` bytes that splits no character: a split
// inside one reads its pieces as more characters (units) than the whole.
std::string CutBetweenCharacters(const std::string& word, size_t limit) {
    auto units = [](const std::string& text) {
        return Utf16Length(text.data(), static_cast<int32_t>(text.size()));
    };
    for (size_t cut = std::min(limit, word.size());; --cut) {
        std::string head = word.substr(0, cut);
        if (cut == 0 || units(head) + units(word.substr(cut)) == units(word))
            return head;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    int32_t column = static_cast<int32_t>(input.Word()) - 8;
    int32_t capacity = static_cast<int32_t>(input.Word() % 64);
    std::string line = input.Rest();
    std::vector<char> block(line.begin(), line.end());
    std::vector<char> word(capacity == 0 ? 1 : static_cast<size_t>(capacity), 'x');
    FUZZ_CHECK(WordAtColumn(block.data(), static_cast<int32_t>(block.size()), column, word.data(),
                            capacity) == 1);
    if (capacity == 0) {
        FUZZ_CHECK(word[0] == 'x');
        return 0;
    }
    std::string expected =
        CutBetweenCharacters(ExpectedWord(line, column), static_cast<size_t>(capacity - 1));
    FUZZ_CHECK(std::memchr(word.data(), '\0', word.size()));
    FUZZ_CHECK(expected == std::string(word.data()));
    // A blank or a tab under the caret gives no word.
    if (column >= 0 && column < static_cast<int32_t>(line.size()) &&
        (line[column] == ' ' || line[column] == '\t'))
        FUZZ_CHECK(word[0] == '\0');
    return 0;
}
