#include "console/code_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <string>
#include <vector>

namespace {

// One letter a byte, under the text in the tables (a blank takes the letter before it): c code
// (names), k keyword,
// C capitalised name, t type variable, p polymorphic variant, n number, s string or
// character, * comment, o operator or punctuation.
char Letter(uint8_t style) {
    switch (static_cast<ConsoleStyle>(style)) {
    case ConsoleStyle::Code:
        return 'c';
    case ConsoleStyle::Keyword:
        return 'k';
    case ConsoleStyle::Capitalised:
        return 'C';
    case ConsoleStyle::TypeVariable:
        return 't';
    case ConsoleStyle::PolyVariant:
        return 'p';
    case ConsoleStyle::Number:
        return 'n';
    case ConsoleStyle::String:
        return 's';
    case ConsoleStyle::Comment:
        return '*';
    case ConsoleStyle::Operator:
        return 'o';
    default:
        return '?';
    }
}

std::string Picture(const std::string& text) {
    std::vector<uint8_t> styles(text.size(), 0xFF);
    StyleCode(text.data(), static_cast<int32_t>(text.size()), styles.data());
    std::string picture;
    for (uint8_t style : styles)
        picture += Letter(style);
    return picture;
}

TEST(CodeStyle, EachKindOfTokenHasItsStyle) {
    const struct {
        const char* text;
        const char* picture;
    } cases[] = {
        {"let x = 1;;", "kkkkccoonoo"},
        {"let s = \"a;; b\" in s", "kkkkccoosssssssskkkc"},
        {"(* note *) x", "***********c"},
        {"List.map f [1; 2]", "CCCCocccccconoono"}, // the dot is an operator
        {"match v with Some y -> y | None -> 0", "kkkkkkcckkkkkCCCCCccoooccooCCCCCooon"},
        {"fun (x : 'a) -> x", "kkkkoccoottoooooc"},
        {"`Red 0x1F 1.5e-3", "pppppnnnnnnnnnnn"},
        {"'a' '\\n' '\\''", "sssssssssssss"},
        {"'\n'", "sss"}, // a quote, a line break and a quote
        {"'é'", "occc"}, // a character is one byte: a quote, then the name é'
        {"#use \"f.ml\";;", "kkkkkssssssoo"},
        {"{|raw \"q|} {id|x|}|id}", "ssssssssssssssssssssss"},
        {"x' + y_1", "cccooccc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Picture(c.text), c.picture) << c.text;
}

TEST(CodeStyle, CommentsNestAndSkipTheStringsInsideThem) {
    EXPECT_EQ(Picture("(* a (* b *) c *) 1"), "******************n");
    // A "*)" inside a string inside a comment does not end the comment.
    EXPECT_EQ(Picture("(* \"*)\" *) 1"), "***********n");
    // Nor does a quote in a character literal open a string there.
    EXPECT_EQ(Picture("(* '\"' *) 1"), "**********n");
    // A name is read whole there, its prime with it: the quote after x opens no character,
    // so the string it is followed by runs on, and the comment with it.
    EXPECT_EQ(Picture("(* x'\"' *) 1"), "************");
}

TEST(CodeStyle, WhatCannotBeReadIsColouredAsFarAsItGoes) {
    // An unclosed comment or string runs to the end of the phrase, and no further.
    EXPECT_EQ(Picture("let a = 1 (* open"), "kkkkccoonn*******");
    EXPECT_EQ(Picture("\"open;;\r\n"), "sssssssss");
    EXPECT_EQ(Picture("(* (* \"*) *)"), "************");
    // Bytes that are not UTF-8 and control bytes stay code, and what follows is read.
    EXPECT_EQ(Picture("\xff\x01 let"), "ccckkk");
    EXPECT_EQ(Picture("'"), "o");
    EXPECT_EQ(Picture("'\\"), "oc");
    EXPECT_EQ(Picture("{id|never closed"), "ssssssssssssssss");
    // Every byte gets a style, whatever the text.
    std::string every;
    for (int c = 1; c < 256; ++c)
        every += static_cast<char>(c);
    EXPECT_EQ(Picture(every).find('?'), std::string::npos);
}

TEST(CodeStyle, AMatchingBracketIsFoundAcrossStringsAndComments) {
    std::string text = "f (a \")\" (* ( *) [b; (c)])";
    std::vector<uint8_t> styles(text.size());
    StyleCode(text.data(), static_cast<int32_t>(text.size()), styles.data());
    auto match = [&](int32_t caret) {
        return MatchBracketAt(text.data(), static_cast<int32_t>(text.size()), styles.data(), caret);
    };
    int32_t open = 2;
    int32_t close = static_cast<int32_t>(text.size()) - 1;
    // The caret after a bracket, or before one.
    EXPECT_EQ(match(open + 1).at, open);
    EXPECT_EQ(match(open + 1).match, close);
    EXPECT_EQ(match(open).at, open);
    EXPECT_EQ(match(close + 1).match, open);
    int32_t square = static_cast<int32_t>(text.find('['));
    EXPECT_EQ(match(square).match, static_cast<int32_t>(text.rfind(']')));
    // A bracket inside a string or a comment is no bracket.
    EXPECT_EQ(match(static_cast<int32_t>(text.find(")\""))).at, -1);
    EXPECT_EQ(match(1).at, -1);
}

TEST(CodeStyle, ABracketWithoutAMatchIsSaidSo) {
    const struct {
        const char* text;
        int32_t caret;
        int32_t at, match;
    } cases[] = {
        {"(1 + (2", 1, 0, -1}, {"(1 + (2", 6, 5, -1}, {"1 + 2)", 6, 5, -1},
        {"[(])", 1, 0, 2}, // kinds are matched apart, as the control matches them
        {"x", 1, -1, -1},      {"", 0, -1, -1},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        std::vector<uint8_t> styles(text.size() + 1);
        StyleCode(text.data(), static_cast<int32_t>(text.size()), styles.data());
        BracketMatch found =
            MatchBracketAt(text.data(), static_cast<int32_t>(text.size()), styles.data(), c.caret);
        EXPECT_EQ(found.at, c.at) << c.text << " at " << c.caret;
        EXPECT_EQ(found.match, c.match) << c.text << " at " << c.caret;
    }
}

} // namespace

namespace {

// Styles `text` the way the editor's view does, a piece at a time: each piece starts where the
// last stopped, its text from the start of that line to `reach` bytes past the piece's end (or
// to the end, when a token runs past that).
std::vector<uint8_t> StyledInPieces(const std::string& text, int32_t piece, int32_t reach) {
    int32_t length = static_cast<int32_t>(text.size());
    std::vector<uint8_t> styles(text.size(), 0xFF);
    int32_t at = 0;
    while (at < length) {
        int32_t lineStart = at;
        while (lineStart > 0 && text[lineStart - 1] != '\n')
            --lineStart;
        int32_t stop = std::min(length, at + piece);
        int32_t end = std::min(length, stop + reach);
        uint8_t before = at > 0 ? styles[at - 1] : 0;
        int32_t next = lineStart + StyleCodePiece(text.data() + lineStart, end - lineStart,
                                                  at - lineStart, stop - lineStart, end == length,
                                                  before, styles.data() + lineStart);
        if (next == at)
            next = lineStart + StyleCodePiece(text.data() + lineStart, length - lineStart,
                                              at - lineStart, stop - lineStart, true, before,
                                              styles.data() + lineStart);
        EXPECT_GT(next, at) << "no progress at " << at;
        if (next <= at)
            break;
        at = next;
    }
    return styles;
}

std::vector<uint8_t> StyledWhole(const std::string& text) {
    std::vector<uint8_t> styles(text.size(), 0xFF);
    StyleCode(text.data(), static_cast<int32_t>(text.size()), styles.data());
    return styles;
}

const char* const PieceTexts[] = {
    "let x = 1\nlet s = \"a\nb (* not *)\" ^ {id|x|} ^ {|q|}\n(* a (* nested \"*)\" *)\n"
    " still *)\n#use \"f.ml\";;\n  #directory \"d\";;\nlet c = '\\n' and d = 'x' and 'a t = `Tag\n"
    "let n = 3.5e-2 + 0x1F   (* end *)   \n",
    "(* opened at the top and never closed\nlet x = 1\n",
    "let s = {long|\n(* no comment *)\n\"no string\n|long} let after = 1\n",
    "x' + y'a' '\\u{E9}' '\\\\' '\n' '\n",
    "let unclosed = \"runs on\nto the end (* of it *)\n",
};

} // namespace

TEST(CodeStyle, StyledAPieceAtATimeATextIsStyledAsAWhole) {
    std::vector<std::string> texts(std::begin(PieceTexts), std::end(PieceTexts));
    std::string far = "(* a long comment\n";
    for (int i = 0; i < 200; ++i)
        far += "let inside" + std::to_string(i) + " = \"*)\" (* nested *)\n";
    far += "*)\nlet after = \"a string\n";
    for (int i = 0; i < 200; ++i)
        far += "of many lines (* not a comment *)\n";
    far += "\"\nlet last = 1\n";
    texts.push_back(far);
    for (const std::string& text : texts) {
        std::vector<uint8_t> whole = StyledWhole(text);
        for (int32_t piece : {1, 2, 3, 7, 16, 100, 1000}) {
            for (int32_t reach : {0, 1, 5, 64, 100000}) {
                EXPECT_EQ(whole, StyledInPieces(text, piece, reach))
                    << "pieces of " << piece << ", reach " << reach << " of\n"
                    << text;
            }
        }
    }
}

TEST(CodeStyle, StylingGoesOnFromAnyStartOfARunOfOneStyle) {
    // The view goes on from the start of a run of one style after an edit below it: a token
    // starts there, and the rule reads on as from the top.
    std::string text = PieceTexts[0];
    std::vector<uint8_t> whole = StyledWhole(text);
    int32_t length = static_cast<int32_t>(text.size());
    for (int32_t at = 1; at < length; ++at) {
        if (whole[at] == whole[at - 1])
            continue;
        int32_t lineStart = at;
        while (lineStart > 0 && text[lineStart - 1] != '\n')
            --lineStart;
        std::vector<uint8_t> styles = whole;
        std::fill(styles.begin() + at, styles.end(), 0xFF);
        int32_t end =
            StyleCodePiece(text.data() + lineStart, length - lineStart, at - lineStart,
                           length - lineStart, true, styles[at - 1], styles.data() + lineStart);
        EXPECT_EQ(length - lineStart, end);
        EXPECT_EQ(whole, styles) << "from byte " << at;
    }
}

TEST(CodeStyle, APieceLeavesTheTokensThatWhatFollowsMayChange) {
    // The comment runs to the end of what was read, and the tokens just before it stand too
    // near that end to be sure of: none of them is styled, and styling goes on from the first.
    std::string text = "let a = 1 + 2 + 3 + 4 + 5 (* open";
    int32_t length = static_cast<int32_t>(text.size());
    std::vector<uint8_t> styles(text.size(), 0xFF);
    int32_t stopped = StyleCodePiece(text.data(), length, 0, length, false, 0, styles.data());
    EXPECT_GT(stopped, 0);
    EXPECT_LE(stopped, 26);
    for (int32_t i = stopped; i < length; ++i)
        EXPECT_EQ(0xFF, styles[i]) << i;
    // At the file's end all of it is what it is.
    EXPECT_EQ(length, StyleCodePiece(text.data(), length, stopped, length, true,
                                     styles[stopped - 1], styles.data()));
    EXPECT_EQ(StyledWhole(text), styles);
}
