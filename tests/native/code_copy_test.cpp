// Copy code: the phrases of a selection without the prompts and answers between them.
#include "console/code_copy.h"

#include <gtest/gtest.h>

namespace {

// A console of two phrases and their answers, then a prompt with input typed.
const std::string Console = "# let x = 1;;\r\nval x : int = 1\r\n# let f y =\r\n  y + x;;\r\n"
                            "val f : int -> int = <fun>\r\n# f 2";

// Where `code` stands in Console.
TextSpan SpanOf(const std::string& code) {
    size_t at = Console.find(code);
    return {static_cast<int32_t>(at), static_cast<int32_t>(at + code.size())};
}

TEST(CopyCode, TakesThePhrasesOfTheSelectionWithoutPromptsAndAnswers) {
    const std::vector<TextSpan> spans = {SpanOf("let x = 1;;"), SpanOf("let f y =\r\n  y + x;;"),
                                         SpanOf("f 2")};
    const struct {
        const char* name;
        size_t from, to; // the selection, in Console
        std::string code;
    } cases[] = {
        {"everything", 0, Console.size(), "let x = 1;;\r\nlet f y =\r\n  y + x;;\r\nf 2\r\n"},
        {"one phrase and its answer", 0, Console.find("# let f"), "let x = 1;;\r\n"},
        {"from inside a phrase to inside the next", Console.find("1;;"), Console.find("+ x"),
         "1;;\r\nlet f y =\r\n  y \r\n"},
        {"answers only", Console.find("val x"), Console.find("# let f"), ""},
        {"nothing selected", 5, 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string selected = Console.substr(c.from, c.to - c.from);
        std::vector<TextSpan> inside;
        for (TextSpan span : spans)
            inside.push_back(
                {span.from - static_cast<int32_t>(c.from), span.to - static_cast<int32_t>(c.from)});
        EXPECT_EQ(c.code, CodeOfSelection(selected, inside));
    }
}

TEST(CopyCode, SpansReachingPastTheSelectionOrOverlappingAreCut) {
    EXPECT_EQ("abc\r\n", CodeOfSelection("abc", {{-4, 10}}));
    EXPECT_EQ("ab\r\ncd\r\n", CodeOfSelection("abcd", {{0, 2}, {1, 4}}));
    EXPECT_EQ("ab\r\n", CodeOfSelection("ab\r\n", {{0, 4}}));
}

} // namespace
