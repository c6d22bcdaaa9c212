// Sizes between 96 DPI and the screen's: the console's font height kept for 96 DPI is drawn
// at the screen's, and a height the Font dialog gives at the screen's is kept for 96 again.
#include "ground/dpi_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(DpiScale, ScalesAndRoundsHalfAwayFromZero) {
    const struct {
        int32_t value;
        uint32_t dpi;
        int32_t at, back; // ScaleToDpi(value, dpi), ScaleFromDpi(value, dpi)
    } cases[] = {
        {18, 96, 18, 18},    {18, 144, 27, 12},  {18, 192, 36, 9}, {-16, 120, -20, -13},
        {-13, 144, -20, -9}, {1, 144, 2, 1},     {1, 288, 3, 1},   {-1, 288, -3, -1},
        {0, 192, 0, 0},      {400, 0, 400, 400}, {7, 72, 5, 9},    {3, 48, 2, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.dpi << " DPI");
        EXPECT_EQ(c.at, ScaleToDpi(c.value, c.dpi));
        EXPECT_EQ(c.back, ScaleFromDpi(c.value, c.dpi));
    }
}

// A kept font that goes through the Font dialog unchanged on any screen is kept as it was.
TEST(DpiScale, EveryKeptHeightComesBackFromAnyScreenAtOrAbove96) {
    for (uint32_t dpi = 96; dpi <= 480; ++dpi)
        for (int32_t height = -400; height <= 400; ++height)
            if (ScaleFromDpi(ScaleToDpi(height, dpi), dpi) != height)
                FAIL() << height << " at " << dpi << " DPI comes back as "
                       << ScaleFromDpi(ScaleToDpi(height, dpi), dpi);
}

} // namespace
