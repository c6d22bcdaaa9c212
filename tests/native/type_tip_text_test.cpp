// The type tip's text: the type alone, with the doc's first paragraph, and the whole comment in
// pages.
#include "input/type_tip_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TypeTipText, TheTypeAloneWithoutADoc) {
    size_t pages = 9;
    EXPECT_EQ("val f : int", TypeTipPage("val f : int", "", 0, &pages));
    EXPECT_EQ(0u, pages);
    EXPECT_EQ("val f : int", TypeTipPage("val f : int", "  \n ", 0, &pages));
}

TEST(TypeTipText, FirstParagraphThenTheWholeComment) {
    size_t pages = 0;
    const std::string doc = " Does [f].\n   @raise Failure sometimes.\n\n   More {b here}. ";
    EXPECT_EQ("val f : int\nDoes f.\n@raise Failure sometimes.\n(F1: more)",
              TypeTipPage("val f : int", doc, 0, &pages));
    EXPECT_EQ(1u, pages);
    EXPECT_EQ("val f : int\nDoes f.\n@raise Failure sometimes.\n\nMore here.",
              TypeTipPage("val f : int", doc, 1, &pages));
    // One paragraph: nothing more to show.
    EXPECT_EQ("val g : int\nAll of it.", TypeTipPage("val g : int", " All of it. ", 0, &pages));
    EXPECT_EQ(0u, pages);
}

TEST(TypeTipText, ALongCommentInPagesThatSayThereIsMore) {
    std::string doc = " Head.\n\n";
    for (int i = 0; i < 70; ++i)
        doc += " {[ line" + std::to_string(i) + " ]}\n";
    size_t pages = 0;
    TypeTipPage("t", doc, 0, &pages);
    ASSERT_EQ(3u, pages); // 72 lines: 30, 30, 12
    std::string second = TypeTipPage("t", doc, 2, &pages);
    EXPECT_EQ(0u, second.find("t\n  line28\n"));
    EXPECT_NE(std::string::npos, second.find("  line57\n(F1: more)"));
    std::string last = TypeTipPage("t", doc, 3, &pages);
    EXPECT_EQ(std::string::npos, last.find("(F1: more)"));
    EXPECT_NE(std::string::npos, last.find("  line69"));
    // Past the last page: the first again.
    EXPECT_EQ(TypeTipPage("t", doc, 0, &pages), TypeTipPage("t", doc, 4, &pages));
}

} // namespace
