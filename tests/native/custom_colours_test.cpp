// The colour dialog's sixteen custom colours.
#include "appearance/custom_colours.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomColours, SixteenFixedEntries) {
    const struct {
        uint32_t red, green;
    } expected[CustomColourCount] = {
        {0, 0},     {127, 0},   {254, 0},   {125, 0},   {125, 127}, {125, 254},
        {125, 125}, {125, 252}, {125, 123}, {125, 250}, {125, 121}, {125, 248},
        {125, 119}, {125, 246}, {125, 117}, {125, 244},
    };
    uint32_t colours[CustomColourCount];
    FillCustomColours(colours);
    for (int i = 0; i < CustomColourCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(colours[i], expected[i].red + 256 * expected[i].green);
    }
}

} // namespace
