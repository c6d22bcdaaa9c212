#include "console/code_style.h"

#include <gtest/gtest.h>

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
