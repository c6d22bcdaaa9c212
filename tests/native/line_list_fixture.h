// Helpers for tests over line lists: build a list from texts, read it back while checking that
// its count and links agree.
#pragma once

#include "input/line_list.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

inline LineList* MakeLineList(const std::vector<const char*>& lines) {
    LineList* list = NewLineList();
    for (const char* line : lines)
        AppendLine(list, line);
    return list;
}

// The texts along `next` ("<null>" for a node without text). Fails the test when the links do
// not mirror each other or the count disagrees with the chain.
inline std::vector<std::string> LinesOf(const LineList* list) {
    std::vector<std::string> lines;
    const LineNode* previous = nullptr;
    for (const LineNode* node = list->first; node; node = node->next) {
        EXPECT_EQ(node->previous, previous) << "at line " << lines.size();
        lines.push_back(node->text ? node->text : "<null>");
        previous = node;
    }
    EXPECT_EQ(list->count, static_cast<int32_t>(lines.size()));
    return lines;
}

using Lines = std::vector<std::string>;
