// The history file's text: every phrase round-trips, a line of an older 8-bit file is read by
// Windows-1252, the cap keeps the newest, a damaged text is refused whole, and a merge keeps
// the phrases of both runs.
#include "input/history_file.h"

#include <gtest/gtest.h>

namespace {

TEST(HistoryFile, EveryPhraseComesBackAsItWent) {
    const HistoryPhrases phrases = {
        {"1+2;;"},
        {"let f x =", "  x + 1;;"},
        {"let s = \"a", "", "b\";;"},                   // an empty line inside a phrase
        {"\\x", "\\", "a\\b;;"},                        // lines that start with or hold a backslash
        {"a\rb", "c\nd;;", "\r\n"},                     // line breaks inside a line
        {";;"},                                         // the OCaml separator alone
        {std::string(HistoryFileHeader)},               // the header as a phrase
        {"\t tabs and blanks  ", "\x01\x7f\xc2\x85;;"}, // controls, a C1 one in UTF-8
        {"\xc3\xbf \xce\xbb \xe5\xa4\xa9 \xf0\x9f\x90\xab;;"}, // high characters, as UTF-8
    };
    std::string text = FormatHistoryFile(phrases);
    HistoryPhrases back;
    ASSERT_TRUE(ParseHistoryFile(text, &back)) << text;
    EXPECT_EQ(phrases, back);
}

TEST(HistoryFile, LinesOfAnOlderFileThatAreNotUtf8AreReadAsWindows1252) {
    const std::string header = std::string(HistoryFileHeader) + "\r\n";
    const struct {
        const char* name;
        std::string lines;    // as the file holds them, each followed by CR LF
        HistoryPhrase phrase; // as read
    } cases[] = {
        {"Latin-1 letter", "let s = \"caf\xe9\";;", {"let s = \"caf\xc3\xa9\";;"}},
        {"UTF-8 stays", "\"\xce\xbb \xe5\xa4\xa9\";;", {"\"\xce\xbb \xe5\xa4\xa9\";;"}},
        // One stray byte: the whole line is read by the table, its UTF-8 too.
        {"mixed line", "\xce\xbb \xe9;;", {"\xc3\x8e\xc2\xbb \xc3\xa9;;"}},
        {"euro sign and an unassigned byte", "\x80\x81;;", {"\xe2\x82\xac\xc2\x81;;"}},
        // Each line on its own.
        {"two lines", "(* \xe9 *)\r\n\xce\xbb;;", {"(* \xc3\xa9 *)", "\xce\xbb;;"}},
        {"escaped line", "\\caf\xe9\\n;;", {"caf\xc3\xa9\n;;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryPhrases phrases;
        ASSERT_TRUE(ParseHistoryFile(header + c.lines + "\r\n\r\n", &phrases));
        EXPECT_EQ(HistoryPhrases({c.phrase}), phrases);
    }
}

TEST(HistoryFile, IsReadableText) {
    std::string text = FormatHistoryFile({{"let f x =", "  x + 1;;"}, {"", "f 2;;"}});
    EXPECT_EQ(std::string(HistoryFileHeader) +
                  "\r\nlet f x =\r\n  x + 1;;\r\n\r\n\\\r\nf 2;;\r\n\r\n",
              text);
}

TEST(HistoryFile, KeepsTheNewestThousand) {
    HistoryPhrases phrases;
    for (int i = 0; i < 1005; ++i)
        phrases.push_back({std::to_string(i) + ";;"});
    HistoryPhrases back;
    ASSERT_TRUE(ParseHistoryFile(FormatHistoryFile(phrases), &back));
    ASSERT_EQ(1000u, back.size());
    EXPECT_EQ("5;;", back.front()[0]);
    EXPECT_EQ("1004;;", back.back()[0]);

    HistoryPhrases merged = MergeHistory(phrases, {{"new;;"}});
    ASSERT_EQ(1000u, merged.size());
    EXPECT_EQ("6;;", merged.front()[0]);
    EXPECT_EQ("new;;", merged.back()[0]);
}

TEST(HistoryFile, DamagedTextIsRefusedWhole) {
    const std::string header = std::string(HistoryFileHeader) + "\r\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no header", "1+2;;\r\n\r\n"},
        {"cut inside a phrase", header + "1+2;;\r\n\r\nlet x =\r\n"},
        {"cut inside a line", header + "1+2;;\r\n\r\nlet x"},
        {"NUL byte", header + std::string("1+\0;;\r\n\r\n", 10)},
        {"bad escape", header + "\\\\q\r\n\r\n"},
        {"escape at the end", header + "\\a\\\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryPhrases phrases = {{"kept;;"}};
        EXPECT_FALSE(ParseHistoryFile(c.text, &phrases));
        EXPECT_EQ(HistoryPhrases({{"kept;;"}}), phrases);
    }
    HistoryPhrases phrases;
    EXPECT_TRUE(ParseHistoryFile(header, &phrases)) << "a header alone is an empty history";
    EXPECT_TRUE(phrases.empty());
    EXPECT_TRUE(ParseHistoryFile(header + "a;;\n\nb;;\n\n", &phrases)) << "LF line ends";
    EXPECT_EQ(HistoryPhrases({{"a;;"}, {"b;;"}}), phrases);
}

TEST(HistoryFile, MergeKeepsBothRuns) {
    // Run A and run B both started from {old}; A ended first.
    HistoryPhrases afterA = MergeHistory({{"old;;"}}, {{"a;;"}});
    HistoryPhrases afterB = MergeHistory(afterA, {{"b1;;"}, {"b2;;"}});
    EXPECT_EQ(HistoryPhrases({{"old;;"}, {"a;;"}, {"b1;;"}, {"b2;;"}}), afterB);
}

} // namespace
