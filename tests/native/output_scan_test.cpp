// Output pump text rules: what is inserted, when the chunk ends with a prompt, and where a trim
// cuts. Chunks are copied into blocks of their exact size so reads past them are caught.
#include "console/output_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<char> Exact(const std::string& bytes) {
    std::vector<char> block(bytes.begin(), bytes.end());
    block.push_back('\0');
    return block;
}

TEST(OutputScan, InsertedTextAndPrompt) {
    const struct {
        const char* name;
        std::string chunk;
        const char* inserted;
        int prompt;
    } cases[] = {
        {"leading white space dropped", "\r\n  x\r\n# ", "x\r\n# ", 1},
        {"tabs dropped, inner blanks kept", "\t\t a b\r\n", "a b\r\n", 0},
        {"white space only", " \t\r\n\r\n", "", 0},
        {"prompt alone is skipped into no prompt", "\r\n# ", "# ", 0},
        {"answer and prompt", "- : int = 3\r\n# ", "- : int = 3\r\n# ", 1},
        {"text after the prompt", "a\r\n# x", "a\r\n# x", 0},
        {"two blanks after hash", "a\r\n#  ", "a\r\n#  ", 0},
        {"hash without blank", "a\r\n#", "a\r\n#", 0},
        {"CR at the very end", "a\r\n# \r", "a\r\n# \r", 0},
        {"lone CR last", "a\r", "a\r", 0},
        {"LF without CR", "a\n# ", "a\n# ", 0},
        {"prompt earlier, not last", "# \r\nx\r\n", "# \r\nx\r\n", 0},
        {"NUL ends the chunk", std::string("x\r\n# \0tail\r\n", 12), "x\r\n# ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> chunk = Exact(c.chunk);
        const char* text = SkipLeadingWhiteSpace(chunk.data());
        EXPECT_STREQ(text, c.inserted);
        EXPECT_EQ(EndsWithPrompt(text), c.prompt);
    }
    EXPECT_EQ(SkipLeadingWhiteSpace(nullptr), nullptr);
    EXPECT_EQ(EndsWithPrompt(nullptr), 0);
}

TEST(OutputScan, PromptAloneCountsAtTheStartOfALine) {
    const struct {
        const char* text;
        bool atLineStart;
        int prompt;
    } cases[] = {
        {"# ", true, 1},       // the banner came in the chunk before
        {"# ", false, 0},      // after other text on the line: "x# " is no prompt
        {"x\r\n# ", false, 1}, // the usual chunk, wherever it lands
        {"#  ", true, 0},      // more than the prompt
        {"# x", true, 0},      // the prompt and typed text are not a fresh prompt
        {"", true, 0},         // white space alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.atLineStart ? " at a line start" : ""));
        EXPECT_EQ(c.prompt, ShowsPrompt(c.text, c.atLineStart));
    }
    EXPECT_EQ(0, ShowsPrompt(nullptr, true));
}

TEST(OutputScan, TrimKeepsFromTheBreakAfterTheMiddle) {
    const struct {
        const char* name;
        std::string text;
        int32_t position;
    } cases[] = {
        {"three lines", "AAAA\r\nBBBB\r\nCCCC", 10},
        {"no CR in second half", "AA\r\nBBBBBBBBBB", 14},
        {"CR right at the middle", "ab\rc", 2},
        {"single CR", "\r", 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No terminator: the scan must stay within the given length.
        std::vector<char> block(c.text.begin(), c.text.end());
        EXPECT_EQ(TrimKeepPosition(block.data(), static_cast<int32_t>(block.size())), c.position);
    }
    EXPECT_EQ(TrimKeepPosition(nullptr, 5), 0);
    EXPECT_EQ(TrimKeepPosition("abc", -1), 0);
}

} // namespace
