// Output pump text rules: what of each chunk goes in, whether the output ends with a prompt
// however the polls cut it, where a trim cuts and how positions move. Every output case is fed
// whole and split at every byte, and must give the same text and the same prompt answer.
#include "console/output_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds toplevel output through the scan in pieces and checks that the cuts make no difference.
// One `OutputScan` carries the state from chunk to chunk, so a prompt or a run of blanks may begin
// in one and end in another; `BeginAnswer` and `NoteWakeLine` change how the next output is
// treated. The later tests cover functions that work on a bare block of text or on positions and
// need no scan.
struct Fed {
    std::string text;
    bool prompt;
};

// Feeds the chunks in order, each from a block of its exact size so reads past it are caught;
// an answer begins before the first chunk.
Fed Feed(const std::vector<std::string>& chunks) {
    OutputScan scan{};
    Fed fed{"", false};
    for (const std::string& chunk : chunks) {
        std::vector<char> in(chunk.begin(), chunk.end());
        // One byte more than the input, for the terminator. The 'x' filling means that the NUL
        // checked below was really written.
        std::vector<char> out(chunk.size() + 1, 'x');
        int32_t kept = FilterOutput(&scan, in.data(), static_cast<int32_t>(in.size()), out.data());
        EXPECT_EQ('\0', out[static_cast<size_t>(kept)]);
        fed.text.append(out.data(), static_cast<size_t>(kept));
        fed.prompt = OutputEndsWithPrompt(&scan);
    }
    return fed;
}

// White space is dropped until an answer's first other character, even across chunks, and kept
// after that. The output ends with a prompt only if its last characters are CR LF, hash, blank, or
// if hash and blank are all the answer has. So "a\n# " and "a# " do not count, while "\r\n# "
// does. NULs are removed before either rule applies.
TEST(OutputScan, AnswersFedWholeAndSplitAtEveryByte) {
    const struct {
        const char* name;
        std::vector<std::string> chunks; // one poll each
        std::string inserted;
        bool prompt;
    } cases[] = {
        {"banner",
         {"        OCaml version 4.13.1\r\n\r\n# "},
         "OCaml version 4.13.1\r\n\r\n# ",
         true},
        {"answer start drops white space", {"\r\n  x\r\n# "}, "x\r\n# ", true},
        {"answer start across blank chunks",
         {"  ", "\r\n", "\t ", "- : int = 3\r\n# "},
         "- : int = 3\r\n# ",
         true},
        {"CR LF opening a later chunk kept",
         {"line 1", "\r\nline 2\r\n", "\r\n# "},
         "line 1\r\nline 2\r\n\r\n# ",
         true},
        {"blanks opening a later chunk kept",
         {"a:\r\n", "    b\r\n", "\t c"},
         "a:\r\n    b\r\n\t c",
         false},
        {"prompt split after CR", {"x\r", "\n# "}, "x\r\n# ", true},
        {"prompt split after LF", {"x\r\n", "# "}, "x\r\n# ", true},
        {"prompt split after hash", {"x\r\n#", " "}, "x\r\n# ", true},
        {"prompt alone is an answer's prompt", {"\r\n# "}, "# ", true},
        {"NUL dropped, the rest kept",
         {std::string("x\0y\r\n- : unit = ()\r\n# ", 23)},
         "xy\r\n- : unit = ()\r\n# ",
         true},
        {"NUL inside the prompt", {std::string("a\r\n#\0 ", 6)}, "a\r\n# ", true},
        {"NUL only", {std::string("\0\0", 2)}, "", false},
        {"NUL then blanks at answer start", {std::string("\0 \r\nz", 5)}, "z", false},
        {"text after the prompt", {"a\r\n# x"}, "a\r\n# x", false},
        {"two blanks after hash", {"a\r\n#  "}, "a\r\n#  ", false},
        {"hash without blank", {"a\r\n#"}, "a\r\n#", false},
        {"CR after the prompt", {"a\r\n# \r"}, "a\r\n# \r", false},
        {"LF without CR", {"a\n# "}, "a\n# ", false},
        {"prompt earlier, not last", {"# \r\nx\r\n"}, "# \r\nx\r\n", false},
        {"hash and blank inside a line", {"a# "}, "a# ", false},
        {"white space only", {" \t\r\n\r\n"}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fed whole = Feed(c.chunks);
        EXPECT_EQ(c.inserted, whole.text);
        EXPECT_EQ(c.prompt, whole.prompt);
        std::string all;
        for (const std::string& chunk : c.chunks)
            all += chunk;
        // The polls are joined first, so the cuts also fall where no poll ended. Starting at 1 and
        // stopping before the size keeps both halves non-empty.
        for (size_t cut = 1; cut < all.size(); ++cut) {
            SCOPED_TRACE("split at " + std::to_string(cut));
            Fed split = Feed({all.substr(0, cut), all.substr(cut)});
            EXPECT_EQ(c.inserted, split.text);
            EXPECT_EQ(c.prompt, split.prompt);
        }
    }
}

TEST(OutputScan, EachSentPhraseBeginsAnAnswer) {
    OutputScan scan{};
    char out[64];
    // The count of 14 takes in the literal's own terminator, a NUL that the filter drops, so the
    // prompt is still the last thing seen.
    FilterOutput(&scan, "  OCaml\r\n\r\n# ", 14, out);
    ASSERT_TRUE(OutputEndsWithPrompt(&scan));
    EXPECT_EQ(2, FilterOutput(&scan, "\r\n", 2, out)) << "no answer began: kept";
    EXPECT_FALSE(OutputEndsWithPrompt(&scan));

    BeginAnswer(&scan);
    EXPECT_EQ(0, FilterOutput(&scan, "  \r\n", 4, out)) << "a continuation prompt is dropped";
    EXPECT_FALSE(OutputEndsWithPrompt(&scan));
    // Nothing but dropped blanks has come since the answer began, so hash and blank count as a
    // prompt without a line break before them.
    EXPECT_EQ(2, FilterOutput(&scan, "# ", 2, out)) << "an answer of a prompt alone";
    EXPECT_STREQ("# ", out);
    EXPECT_TRUE(OutputEndsWithPrompt(&scan));
    EXPECT_EQ(3, FilterOutput(&scan, "  7", 3, out)) << "after the answer's text, kept";
    EXPECT_FALSE(OutputEndsWithPrompt(&scan));
}

// After a wake line: blanks right after a prompt are the toplevel's continuation prompt for
// the empty line it read, until the prompt of an answer begun after the wake line. `before`
// goes in before the wake line, then `after` (also cut at every byte), with an answer begun
// at each '|' of it.
TEST(OutputScan, AfterAWakeLineTheContinuationPromptAfterAPromptIsDropped) {
    // In the first case two of the three blanks after the hash are dropped, the first being part
    // of the prompt, which therefore still counts as last. In the fourth, the blanks before '|'
    // go, but the new answer's prompt ends the dropping and "  x" stays.
    const struct {
        const char* name;
        std::string before, after;
        std::string inserted; // from `after`
        bool prompt;
    } cases[] = {
        {"after the interrupt's prompt", "OCaml\r\n\r\n# ", "Interrupted.\r\n#   ",
         "Interrupted.\r\n# ", true},
        {"answer of a phrase queued before the wake line", "x",
         "Interrupted.\r\n# - : int = 3\r\n#   ", "Interrupted.\r\n# - : int = 3\r\n# ", true},
        {"blanks not after a prompt kept", "x", "a\r\n  b\r\n# \r\n  c", "a\r\n  b\r\n# \r\n  c",
         false},
        {"the next answer's prompt ends it", "# ", "  |- : int = 3\r\n#   x",
         "- : int = 3\r\n#   x", false},
        {"an answer of a prompt alone ends it", "# ", "|#   7", "#   7", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 0, where the first flush passes an empty piece: a chunk without bytes must
        // change nothing.
        for (size_t cut = 0; cut < c.after.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            OutputScan scan{};
            char out[128];
            FilterOutput(&scan, c.before.data(), static_cast<int32_t>(c.before.size()), out);
            NoteWakeLine(&scan);
            std::string inserted;
            std::string piece;
            // Passes on what has gathered since the last cut or mark, and empties it so that
            // nothing is fed twice.
            auto flush = [&] {
                int32_t kept =
                    FilterOutput(&scan, piece.data(), static_cast<int32_t>(piece.size()), out);
                inserted.append(out, static_cast<size_t>(kept));
                piece.clear();
            };
            for (size_t i = 0; i < c.after.size(); ++i) {
                if (i == cut)
                    flush();
                if (c.after[i] == '|') {
                    // The text before the mark belongs to the earlier answer, so it has to reach
                    // the scan before `BeginAnswer` does.
                    flush();
                    BeginAnswer(&scan);
                } else {
                    piece += c.after[i];
                }
            }
            flush();
            EXPECT_EQ(c.inserted, inserted);
            EXPECT_EQ(c.prompt, OutputEndsWithPrompt(&scan));
        }
    }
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
        {"a lone LF is no line break", "a\rb\nc\r\nddddddddddddddd\r\n", 22},
        {"single CR", "\r", 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No terminator: the scan must stay within the given length.
        std::vector<char> block(c.text.begin(), c.text.end());
        int32_t kept = TrimKeepPosition(block.data(), static_cast<int32_t>(block.size()));
        EXPECT_EQ(c.position, kept);
    }
    EXPECT_EQ(0, TrimKeepPosition(nullptr, 5));
    EXPECT_EQ(0, TrimKeepPosition("abc", -1));
}

// A trim cuts where it is asked, but never past the first CR from its piece's end on, nor
// before what must go.
TEST(OutputScan, ATrimCutsAtMostAPieceButAtLeastWhatMustGo) {
    const std::string text = "AAAA\r\nBBBB\r\nCCCC\r\nDDDD"; // CRs at 4, 10, 16
    const struct {
        const char* name;
        int32_t wanted, least, most, cut;
    } cases[] = {
        {"the wanted cut within the piece", 10, 0, 12, 10},
        {"a piece short of the wanted cut ends at its next CR", 16, 0, 5, 10},
        {"a piece ending on a CR stops there", 16, 0, 4, 4},
        {"what must go wins over the piece", 16, 13, 5, 13},
        {"no CR after the piece: the wanted cut", 22, 0, 17, 22},
        {"a piece past the text changes nothing", 16, 0, 100, 16},
        {"nothing wanted", 0, 0, 5, 0},
        {"the result stays within the text", 99, 99, 100, 22},
    };
    std::vector<char> block(text.begin(), text.end()); // no terminator to read
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cut, BoundedTrimCut(block.data(), static_cast<int32_t>(block.size()), c.wanted,
                                        c.least, c.most));
    }
    EXPECT_EQ(0, BoundedTrimCut(nullptr, 5, 3, 0, 1));
}

// The earliest start is the length minus `keep`, and from there it moves only forward, so the part
// is never longer than asked. With 14 bytes and `keep` 7 that is 7, and the next line starts at
// 12. If the only line start left is the end of the text, the start stays, as an empty part would
// show nothing: 12 - 5 = 7. For a piece it moves just past a split CR LF or character.
TEST(OutputScan, TheNewestPartStartsOnALineOrACharacter) {
    // "\xC3\xA9" is one character (e with an acute accent) in two bytes.
    const struct {
        const char* name;
        std::string text;
        int32_t keep;
        bool wholeLine;
        int32_t start;
    } cases[] = {
        {"all of it fits", "aaaa\r\nbbbb", 10, true, 0},
        {"exactly fits", "aaaa\r\nbbbb", 10, false, 0},
        {"on to the next line", "aaaa\r\nbbbb\r\ncc", 7, true, 12},
        {"a line starts right there", "aaaa\r\nbbbb\r\ncc", 8, true, 6},
        {"the line break straddles it", "aaaa\r\nbbbb\r\ncc", 9, true, 6},
        {"no line starts in it: one long line's last part", "kkkkkkkkkk\r\n", 5, true, 7},
        {"a long line without a break", "kkkkkkkkkk", 4, true, 6},
        {"only the final break: its last part", "aa\r\nkkkkkk\r\n", 5, true, 7},
        {"a piece: any character", "aaaa\r\nbbbb\r\ncc", 6, false, 8},
        {"never between CR and LF", "aaaa\r\nbbbb", 5, false, 6},
        {"never inside a character",
         "aa\xC3\xA9\xC3\xA9"
         "bb",
         5, false, 4},
        {"nothing kept", "abc", 0, true, 3},
        {"empty", "", 5, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> block(c.text.begin(), c.text.end());
        EXPECT_EQ(c.start, NewestPartStart(block.data(), static_cast<int32_t>(block.size()), c.keep,
                                           c.wholeLine));
    }
    EXPECT_EQ(0, NewestPartStart(nullptr, 30, 10, true));
}

// An insertion moves positions at or after its point: 10 becomes 17 when 7 characters go in at 10,
// while 5 stays. A trim subtracts the start of the kept text and stops at 0, so 4 with a trim at
// 10 becomes 0 and not -6.
TEST(OutputScan, PositionsStayOnTheirText) {
    const struct {
        const char* name;
        int32_t position;
        int32_t at;       // insertion point, or -1 for a trim
        int32_t distance; // characters inserted, or kept position of the trim
        int32_t after;
    } cases[] = {
        {"older text stays", 5, 10, 7, 5},
        {"at the insertion point moves along", 10, 10, 7, 17},
        {"in the input moves along", 12, 10, 7, 19},
        {"nothing inserted", 12, 10, 0, 12},
        {"trim: kept text moves down", 30, -1, 10, 20},
        {"trim: the kept start becomes 0", 10, -1, 10, 0},
        {"trim: removed text goes to 0", 4, -1, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t after = c.at < 0 ? PositionAfterTrim(c.position, c.distance)
                                 : PositionAfterInsertion(c.position, c.at, c.distance);
        EXPECT_EQ(c.after, after);
    }
}

} // namespace
