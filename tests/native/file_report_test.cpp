// Reports as places in a file's buffer: file headers of a #use, the reports of a phrase sent
// from an editor moved to the phrase's own lines, spans cut into lines, and the file a
// report's name stands for.
#include "editor/file_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(FileReport, FileHeadersOfAUseWithTheirKinds) {
    // OCaml 5.3's answer to #use of a file with a warning and then an error.
    const char* output = "File \"C:/work/shapes.ml\", line 2, characters 4-5:\n"
                         "2 | let x = 1\n"
                         "        ^\n"
                         "Warning 32 [unused-value-declaration]: unused value x.\n"
                         "File \"shapes.ml\", lines 3-4, characters 8-3:\n"
                         "3 | let y = (1 +\n"
                         "4 |   2\n"
                         "Error: This expression has type int\n"
                         "File \"shapes.ml\", line 9:\n"
                         "  This '(' might be unmatched\n"
                         "Line 1, characters 0-3:\n"
                         "Error: not a file's\n"
                         "# ";
    auto reports = FileReportsIn(output);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].file, "C:/work/shapes.ml");
    EXPECT_EQ(reports[0].kind, ReportKind::Warning);
    EXPECT_EQ(reports[0].firstLine, 2);
    EXPECT_EQ(reports[0].firstColumn, 4);
    EXPECT_EQ(reports[0].lastColumn, 5);
    EXPECT_EQ(reports[1].kind, ReportKind::Error);
    EXPECT_EQ(reports[1].lastLine, 4);
    EXPECT_EQ(reports[2].kind, ReportKind::Error); // a note takes the report's before it
    EXPECT_EQ(reports[2].firstColumn, 0);
    EXPECT_TRUE(FileReportsIn("").empty());
    EXPECT_TRUE(FileReportsIn(nullptr).empty());
}

TEST(FileReport, PhraseReportsMoveToThePhraseLines) {
    // The phrase began at line 10, column 0 of the file; the toplevel counts from its line 1.
    const char* phrase = "let f x =\r\n  x + y;;";
    const char* output = "Line 2, characters 6-7:\n"
                         "2 |   x + y;;\n"
                         "          ^\n"
                         "Error: Unbound value y\n";
    auto reports = PhraseReportsIn(output, phrase, TopPhrase{0, 0, 10, 0});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, ReportKind::Error);
    EXPECT_EQ(reports[0].firstLine, 11);
    EXPECT_EQ(reports[0].firstColumn, 6);
    EXPECT_EQ(reports[0].lastLine, 11);
    EXPECT_EQ(reports[0].lastColumn, 7);

    // A phrase that began mid-line: its first line's columns move with it.
    const char* second = "let b = c;;";
    const char* answer = "Line 1, characters 8-9:\n1 | let b = c;;\n            ^\n"
                         "Error: Unbound value c\n";
    reports = PhraseReportsIn(answer, second, TopPhrase{0, 0, 4, 12});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].firstLine, 4);
    EXPECT_EQ(reports[0].firstColumn, 20);
    EXPECT_EQ(reports[0].lastColumn, 21);

    // A line the phrase does not have marks nothing.
    EXPECT_TRUE(PhraseReportsIn("Line 7, characters 0-1:\nError: x\n", second, {}).empty());
}

TEST(FileReport, SpansStayOnTheirLines) {
    const char* text = "let a = 1\r\nlet b =\r\n  a +\r\n  2\r\n";
    int32_t length = static_cast<int32_t>(std::strlen(text));
    const struct {
        const char* name;
        FileReport report;
        std::vector<LineSpan> spans;
    } cases[] = {
        {"one line", {"", ReportKind::Error, 1, 4, 1, 5}, {{1, 4, 5}}},
        {"whole line", {"", ReportKind::Error, 2, 0, 2, 0}, {{2, 0, 7}}},
        {"several lines", {"", ReportKind::Error, 2, 4, 4, 3}, {{2, 4, 7}, {3, 0, 5}, {4, 0, 3}}},
        {"columns past the line end, CR excluded",
         {"", ReportKind::Error, 1, 8, 1, 99},
         {{1, 8, 9}}},
        {"no width at the line end", {"", ReportKind::Error, 1, 9, 1, 9}, {{1, 9, 10}}},
        {"line past the text", {"", ReportKind::Error, 40, 0, 41, 2}, {}},
        {"line 0", {"", ReportKind::Error, 0, 0, 0, 2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto spans = SpansOnLines(text, length, c.report);
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].line, c.spans[i].line);
            EXPECT_EQ(spans[i].start, c.spans[i].start);
            EXPECT_EQ(spans[i].end, c.spans[i].end);
        }
    }
}

TEST(FileReport, ReportedNamesResolveAgainstTheFolder) {
    const struct {
        const char* name;
        const char* folder;
        const char* path;
    } cases[] = {
        {"shapes.ml", "C:\\work\\course", "C:\\work\\course\\shapes.ml"},
        {"./lib/shapes.ml", "C:\\work", "C:\\work\\lib\\shapes.ml"},
        {"../shapes.ml", "C:\\work\\course", "C:\\work\\shapes.ml"},
        {"C:/other/x.ml", "C:\\work", "C:\\other\\x.ml"},
        {"D:\\x\\..\\y.ml", "C:\\work", "D:\\y.ml"},
        {"\\\\server\\share\\a.ml", "C:\\work", "\\\\server\\share\\a.ml"},
        {"/c/a.ml", "C:\\work", "\\c\\a.ml"},
        {"..\\..\\..\\a.ml", "C:\\w", "C:\\a.ml"},
        {"a.ml", "", "a.ml"},
        {"../a.ml", "", "..\\a.ml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReportedFilePath(c.name, c.folder), c.path);
    }
}

} // namespace
