// What the type tip says: a name's type or signature and, under it, its doc comment read as
// plain text. F1 shows the first paragraph; F1 again shows the whole comment, in pages of
// TipPageLines lines when it is long, each page but the last ending with a line that says F1
// shows more. Pure text rules; input/type_tip_win.cpp shows them.
#pragma once

#include <string>

constexpr size_t TipDocWidth = 78;
constexpr size_t TipPageLines = 30;
// The last line of a page that has more after it, and of the first paragraph when the comment
// holds more.
constexpr char TipMoreLine[] = "(F1: more)";

// The tip of page `page` (0: the type and the first paragraph; 1 on: the type and a page of the
// whole comment) of `type` with the doc comment `markup` ("" for none: the type alone). *pages
// is set to the number of pages after the first (0 when the first shows it all).
std::string TypeTipPage(const std::string& type, const std::string& markup, size_t page,
                        size_t* pages);
