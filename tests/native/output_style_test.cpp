#include "console/output_style.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadData(const char* name) {
    std::ifstream file(std::string(KESTRUNE_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The style of every byte of `output` given to one styler in the pieces that `cuts` make,
// then finished, as the console's pump gives it.
std::vector<uint8_t> Styled(const std::string& output, const std::vector<size_t>& cuts = {}) {
    OutputStyler styler = {};
    std::vector<StyleRun> runs;
    size_t from = 0;
    std::vector<size_t> ends = cuts;
    ends.push_back(output.size());
    for (size_t end : ends) {
        StyleOutputBytes(&styler, output.data() + from, static_cast<int32_t>(end - from), &runs);
        from = end;
    }
    FinishOutputStyling(&styler, &runs);
    std::vector<uint8_t> styles(output.size(), 0);
    int64_t last = 0;
    for (const StyleRun& run : runs) {
        EXPECT_GE(run.start, last) << "runs in stream order";
        EXPECT_GT(run.length, 0);
        EXPECT_NE(run.style, static_cast<uint8_t>(ConsoleStyle::Plain));
        EXPECT_LE(run.start + run.length, static_cast<int64_t>(output.size()));
        for (int64_t i = run.start; i < run.start + run.length; ++i)
            styles[static_cast<size_t>(i)] = run.style;
        last = run.start + run.length;
    }
    return styles;
}

struct Expected {
    const char* line;   // a text standing in the output, the first such
    const char* part;   // a part of it, the first from the line's start
    ConsoleStyle style; // the style of each of the part's bytes
};

void ExpectStyles(const std::string& output, const std::vector<uint8_t>& styles,
                  const std::vector<Expected>& table, const char* name) {
    for (const Expected& e : table) {
        size_t line = output.find(e.line);
        ASSERT_NE(line, std::string::npos) << name << ": no \"" << e.line << "\"";
        size_t part = output.find(e.part, line);
        ASSERT_NE(part, std::string::npos) << name << ": no \"" << e.part << "\"";
        for (size_t i = part; i < part + std::string(e.part).size(); ++i)
            ASSERT_EQ(styles[i], static_cast<uint8_t>(e.style))
                << name << ": \"" << e.part << "\" of \"" << e.line << "\" at byte " << i - part
                << " is " << StyleName(static_cast<ConsoleStyle>(styles[i])) << ", not "
                << StyleName(e.style);
    }
}

// What both toplevels print alike for the phrases of styles-phrases.ml.
const std::vector<Expected> BothToplevels = {
    // answers: the keyword, the name, the type and the value each apart
    {"- : int = 3", "-", ConsoleStyle::Keyword},
    {"- : int = 3", "int", ConsoleStyle::AnswerType},
    {"- : int = 3", "3", ConsoleStyle::AnswerValue},
    {"val x : int = 42", "val", ConsoleStyle::Keyword},
    {"val x : int = 42", "x", ConsoleStyle::AnswerName},
    {"val x : int = 42", "42", ConsoleStyle::AnswerValue},
    {"val s : string = \"hi = there\"", "\"hi = there\"", ConsoleStyle::AnswerValue},
    {"val f : int -> int -> int = <fun>", "int -> int -> int", ConsoleStyle::AnswerType},
    {"val f : int -> int -> int = <fun>", "<fun>", ConsoleStyle::AnswerValue},
    {"val ( +! ) :", "( +! )", ConsoleStyle::AnswerName},
    {"- : [> `Foo of int ] = `Foo 3", "[> `Foo of int ]", ConsoleStyle::AnswerType},
    {"- : [> `Foo of int ] = `Foo 3", "`Foo 3", ConsoleStyle::AnswerValue},
    {"val p : int * char", "(1, 'c', 2.5, [|1|])", ConsoleStyle::AnswerValue},
    {"val cl : < m : int > = <obj>", "< m : int >", ConsoleStyle::AnswerType},
    {"type t = A | B of int", "type", ConsoleStyle::Keyword},
    {"t = A | B of int", "t", ConsoleStyle::AnswerName},
    {"type t = A | B of int", "A | B of int", ConsoleStyle::AnswerType},
    {"type 'a tree =", "'a", ConsoleStyle::AnswerType},
    {"type 'a tree =", "tree", ConsoleStyle::AnswerName},
    {"module type S = sig", "module type", ConsoleStyle::Keyword},
    {"module type S = sig", "S", ConsoleStyle::AnswerName},
    {"exception E of string", "E", ConsoleStyle::AnswerName},
    {"c : object val v", "c", ConsoleStyle::AnswerName},
    // an answer over several lines: a long value, a value on the line after "=", a signature
    {"val l : int list =", "[0; 1; 2", ConsoleStyle::AnswerValue},
    {"val l : int list =", "   39]", ConsoleStyle::AnswerValue},
    {"- : string =", "\"aaaaaaaaaa", ConsoleStyle::AnswerValue},
    {"module LongSig :", "LongSig", ConsoleStyle::AnswerName},
    {"module LongSig :", "    val alpha_function : int -> int", ConsoleStyle::AnswerType},
    {"module LongSig :", "      field_two : string;", ConsoleStyle::AnswerType},
    {"module LongSig :", "  end", ConsoleStyle::AnswerType},
    {"val big : string array =", "    \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"|]",
     ConsoleStyle::AnswerValue},
    // program output, between answers and before one on its line, stays plain
    {"hello", "hello", ConsoleStyle::Plain},
    {"out\r\nmore- : int = 3", "more- : int = 3", ConsoleStyle::Plain},
    {"line1\r\nline2", "line1\r\nline2", ConsoleStyle::Plain},
    {"no newline- : unit = ()", "no newline- : unit = ()", ConsoleStyle::Plain},
    {"OCaml version", "OCaml version", ConsoleStyle::Plain},
    // an error report: its header, its source line and carets, its body
    {"Line 1, characters 8-10:\r\n1 | let x = ;;", "Line 1, characters 8-10:", ConsoleStyle::Error},
    {"Line 1, characters 8-10:\r\n1 | let x = ;;", "1 | let x = ;;", ConsoleStyle::Error},
    {"Line 1, characters 8-10:\r\n1 | let x = ;;", "^^", ConsoleStyle::Error},
    {"Line 1, characters 8-10:\r\n1 | let x = ;;", "Error: Syntax error", ConsoleStyle::Error},
    {"Line 1, characters 18-21:", "an expression was expected of type", ConsoleStyle::Error},
    // the note after an error, naming a second place
    {"might be unmatched", "might be unmatched", ConsoleStyle::Error},
    {"let g = (1 + 2;;\r\n            ^", "^", ConsoleStyle::Error},
    {"File \"bad.ml\", line 2", "File \"bad.ml\", line 2, characters 8-10:", ConsoleStyle::Error},
    // warnings, with the lines their body goes on with, and the answer after them
    {"Line 1, characters 14-20:", "Line 1, characters 14-20:", ConsoleStyle::Warning},
    {"Warning 26 [unused-var]: unused variable unused.",
     "Warning 26 [unused-var]: unused variable unused.", ConsoleStyle::Warning},
    {"val g : 'a -> 'a = <fun>", "val", ConsoleStyle::Keyword},
    {"Here is an example",
     "Here is an example of a case that is not matched:", ConsoleStyle::Warning},
    {"Here is an example of a case that is not matched:\r\n1", "\r\n1\r\n", ConsoleStyle::Warning},
    {"val h : int -> int = <fun>", "h", ConsoleStyle::AnswerName},
    {"unused variable b.", "unused variable b.", ConsoleStyle::Warning},
    {"Line 1, characters 27-28:", "Line 1, characters 27-28:", ConsoleStyle::Warning},
    // a hint, a runtime exception, the toplevel's complaints
    {"Hint: Did you mean", "Hint: Did you mean", ConsoleStyle::Hint},
    {"Exception: Not_found.", "Exception: Not_found.", ConsoleStyle::Error},
    {"Exception: Failure \"nth\".", "Exception: Failure \"nth\".", ConsoleStyle::Error},
    {"Unknown directive", "Unknown directive", ConsoleStyle::Error},
    {"Cannot find file nofile.ml.", "Cannot find file nofile.ml.", ConsoleStyle::Error},
    // the prompts are plain, and what follows a report's prompt is the next answer's
    {"^^\r\nError: Syntax error\r\n# Line 1, characters 8-22:", "# ", ConsoleStyle::Plain},
    {"Error: Syntax error\r\n# Line 1, characters 8-22:", "Line 1, characters 8-22:",
     ConsoleStyle::Error},
    {"val b : string = \"unclosed;;\\n\"", "\"unclosed;;\\n\"", ConsoleStyle::AnswerValue},
};

TEST(OutputStyle, RealOutputOfBothToplevels) {
    for (const char* name : {"styles-4.13.1.txt", "styles-5.3.0.txt"}) {
        std::string output = ReadData(name);
        ASSERT_FALSE(output.empty()) << name;
        ExpectStyles(output, Styled(output), BothToplevels, name);
    }
    std::string old = ReadData("styles-4.13.1.txt");
    ExpectStyles(
        old, Styled(old),
        {
            // 4.13's alert, with its message on the next line, before the answer
            {"Alert deprecated: Stdlib.String.lowercase",
             "Alert deprecated: Stdlib.String.lowercase", ConsoleStyle::Warning},
            {"Use String.lowercase_ascii", "Use String.lowercase_ascii", ConsoleStyle::Warning},
            {"val u : string = \"a\"", "\"a\"", ConsoleStyle::AnswerValue},
            {"1 | let u = String.lowercase", "^^^^", ConsoleStyle::Warning},
        },
        "styles-4.13.1.txt");
    std::string answers = ReadData("answers-5.3.0.txt");
    ExpectStyles(answers, Styled(answers),
                 {
                     // a record type whose closing brace stands at the line's start
                     {"type 'a r = {", "  mutable count : int;", ConsoleStyle::AnswerType},
                     {"yet_another_field : float option;\r\n}", "}", ConsoleStyle::AnswerType},
                     {"exception E of string", "exception", ConsoleStyle::Keyword},
                     {"  int option array ->", "int option array", ConsoleStyle::AnswerType},
                     {"  <fun>\r\n# val s", "<fun>", ConsoleStyle::AnswerValue},
                 },
                 "answers-5.3.0.txt");
    std::string session = ReadData("session-4.13.1.txt");
    ExpectStyles(
        session, Styled(session),
        {
            {"Line 1:\r\nError: Unbound module Nope", "Line 1:", ConsoleStyle::Error},
            {"val q : char = '\"'", "'\"'", ConsoleStyle::AnswerValue},
            {"external id2 : 'a -> 'a = \"%identity\"", "\"%identity\"", ConsoleStyle::AnswerValue},
            {"# # val c : char = 'x'", "c", ConsoleStyle::AnswerName},
        },
        "session-4.13.1.txt");
}

// Every line of a warning, however many its body takes (a list of labels, a message the
// toplevel broke), and the toplevel's words for an evaluation it gave up; program output
// right after a warning stays plain. Real output of reports-phrases.ml.
TEST(OutputStyle, EveryLineOfAWarningAndTheToplevelsFatalWords) {
    const std::vector<Expected> table = {
        {"Warning 9 [missing-record-field-pattern]", "the following labels are not bound",
         ConsoleStyle::Warning},
        {"in this record pattern:\r\nb\r\n", "\r\nb\r\n", ConsoleStyle::Warning},
        {"Either bind these labels",
         "Either bind these labels explicitly or add '; _' to the pattern.", ConsoleStyle::Warning},
        {"val f : r -> int", "val", ConsoleStyle::Keyword},
        {"listed in this record:\r\n", "the 'with' clause is useless.", ConsoleStyle::Warning},
        {"val g : r -> r", "g", ConsoleStyle::AnswerName},
        {"type-directed disambiguation,", "it will not compile with OCaml 4.00 or earlier.",
         ConsoleStyle::Warning},
        {"unused variable unused.", "unused variable unused.", ConsoleStyle::Warning},
        {"printed after a warning\r\n#", "printed after a warning", ConsoleStyle::Plain},
        {"Stack overflow during evaluation",
         "Stack overflow during evaluation (looping recursion?).", ConsoleStyle::Error},
        {"- : int = 2", "2", ConsoleStyle::AnswerValue},
    };
    for (const char* name : {"reports-4.13.1.txt", "reports-5.3.0.txt"}) {
        std::string output = ReadData(name);
        ASSERT_FALSE(output.empty()) << name;
        ExpectStyles(output, Styled(output), table, name);
    }
    // Words no pipe gives back at will: an interrupt, a lack of memory, the runtime's end.
    for (const char* words : {"Interrupted.", "Out of memory during evaluation.",
                              "Fatal error: exception Sys_error(\"Bad file descriptor\")"}) {
        std::string output = std::string("# ") + words + "\r\n# ";
        ExpectStyles(output, Styled(output), {{words, words, ConsoleStyle::Error}}, words);
    }
}

TEST(OutputStyle, TheOutputIsStyledAlikeHoweverTheReadsCutIt) {
    for (const char* name :
         {"styles-4.13.1.txt", "styles-5.3.0.txt", "reports-4.13.1.txt", "reports-5.3.0.txt"}) {
        std::string output = ReadData(name);
        std::vector<uint8_t> whole = Styled(output);
        for (size_t cut = 1; cut < output.size(); ++cut)
            ASSERT_EQ(Styled(output, {cut}), whole) << name << " cut at byte " << cut;
        std::vector<size_t> everyByte;
        for (size_t cut = 1; cut < output.size(); ++cut)
            everyByte.push_back(cut);
        EXPECT_EQ(Styled(output, everyByte), whole) << name << " a byte a read";
    }
}

TEST(OutputStyle, AReportSplitAcrossReadsIsStyledWhenItsBodyComes) {
    OutputStyler styler = {};
    std::vector<StyleRun> runs;
    std::string header = "Line 1, characters 8-10:\r\n1 | let x = ;;\r\n            ^^\r\n";
    StyleOutputBytes(&styler, header.data(), static_cast<int32_t>(header.size()), &runs);
    EXPECT_TRUE(runs.empty()) << "an error's or a warning's? not known yet";
    std::string body = "Error: Syntax error\r\n# ";
    StyleOutputBytes(&styler, body.data(), static_cast<int32_t>(body.size()), &runs);
    ASSERT_FALSE(runs.empty());
    // The run reaches back to the header, in the read before.
    EXPECT_EQ(runs.front().start, 0);
    EXPECT_EQ(runs.front().style, static_cast<uint8_t>(ConsoleStyle::Error));
    EXPECT_GE(runs.front().start + runs.front().length,
              static_cast<int64_t>(header.size() + std::string("Error: Syntax error").size()));
}

TEST(OutputStyle, OutputWithoutATrailingLineBreak) {
    // An answer cut at the chunk's end is styled as far as it came, and the rest when it
    // comes; at the answer's end (the prompt, or text of the console's own) it is decided.
    std::string answer = "val total : int = 4";
    std::vector<uint8_t> styles = Styled(answer, {9});
    ExpectStyles(answer, styles,
                 {{answer.c_str(), "total", ConsoleStyle::AnswerName},
                  {answer.c_str(), "4", ConsoleStyle::AnswerValue}},
                 "cut answer");
    // A header whose line never ended is no header; a program's text without a break stays
    // plain, and so does the question of a program waiting for its input.
    for (const char* plain : {"Line 1, characters", "Type a number: ", "val", "Errors"}) {
        std::string text = plain;
        std::vector<uint8_t> none(text.size(), 0);
        EXPECT_EQ(Styled(text), none) << plain;
    }
    // An error that ends the output with no break after its body.
    std::string error = "Line 1, characters 0-1:\r\n1 | x;;\r\n    ^\r\nError: Unbound value x";
    std::vector<uint8_t> errorStyles = Styled(error);
    for (size_t i = 0; i < error.size(); ++i) {
        if (error[i] != '\r' && error[i] != '\n') {
            ASSERT_EQ(errorStyles[i], static_cast<uint8_t>(ConsoleStyle::Error)) << i;
        }
    }
}

TEST(OutputStyle, ProgramOutputThatLooksLikeNothingStaysPlain) {
    // Lines a program prints: numbered lines, a "#" line, blanks, and bytes of every value.
    std::string flood;
    for (int i = 0; i < 50; ++i)
        flood += std::to_string(1000000 + i) + " abcdefghijklmnopqrstuvwxyz\r\n";
    flood += "#\r\n#include\r\n   indented\r\n\r\n\t\r\nValue 3\r\nLinear\r\n";
    std::vector<uint8_t> none(flood.size(), 0);
    EXPECT_EQ(Styled(flood), none);
    std::string bytes;
    for (int c = 1; c < 256; ++c)
        bytes += static_cast<char>(c);
    Styled(bytes + bytes); // stays within the text, in order: checked by Styled
}

} // namespace
