// The colour dialog's sixteen custom colours.
#include "appearance/custom_colours.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The dialog opens with the same colours every time: none is left to the stack's garbage
// (each call starts from a buffer of other bytes), and all are of red and green alone.
TEST(CustomColours, TheSameSixteenOfRedAndGreenOnEveryCall) {
    uint32_t first[CustomColourCount];
    uint32_t second[CustomColourCount];
    std::fill(first, first + CustomColourCount, 0xFFFFFFFFu);
    std::fill(second, second + CustomColourCount, 0xA5A5A5A5u);
    FillCustomColours(first);
    FillCustomColours(second);
    for (int i = 0; i < CustomColourCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i], second[i]);
        EXPECT_EQ(0u, first[i] & 0xFFFF0000u) << "blue, or bits past a COLORREF";
    }
    EXPECT_EQ(0u, first[0]) << "the first is black";
}

} // namespace
