// The frame's kept place: its registry text both ways, and putting it back inside a screen.
#include "shell/frame_place.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FramePlace, TextGoesBothWaysAndAnythingElseIsRefused) {
    const FramePlace places[] = {
        {{40, 30, 840, 630}, false},
        {{-1880, -8, -40, 1040}, true}, // on a screen left of the main one, maximized
    };
    for (const FramePlace& place : places) {
        char text[64];
        FormatFramePlaceSetting(place, text, sizeof text);
        FramePlace read = {};
        ASSERT_TRUE(ParseFramePlaceSetting(text, &read)) << text;
        EXPECT_EQ(place.normal.left, read.normal.left) << text;
        EXPECT_EQ(place.normal.top, read.normal.top) << text;
        EXPECT_EQ(place.normal.right, read.normal.right) << text;
        EXPECT_EQ(place.normal.bottom, read.normal.bottom) << text;
        EXPECT_EQ(place.maximized, read.maximized) << text;
    }
    char text[64];
    FormatFramePlaceSetting({{40, 30, 840, 630}, true}, text, sizeof text);
    EXPECT_STREQ("40 30 840 630 maximized", text);
    for (const char* bad : {"", "40 30 840", "40 30 840 630 minimized", "40 30 840 630x",
                            "a 30 840 630", "40 30 40 630", "40 630 840 30", "0 0 40000 600",
                            "40 30 840 630 maximized extra", "99999999999 0 1 1"}) {
        FramePlace read = {{1, 2, 3, 4}, true};
        EXPECT_FALSE(ParseFramePlaceSetting(bad, &read)) << bad;
        EXPECT_EQ(1, read.normal.left) << "left as it was: " << bad;
    }
}

TEST(FramePlace, APlaceOffTheScreenComesBackInsideIt) {
    const PlaceRect screen = {0, 0, 1024, 768};
    const struct {
        const char* name;
        PlaceRect kept, shown;
    } cases[] = {
        {"inside: left alone", {40, 30, 840, 630}, {40, 30, 840, 630}},
        {"on a screen now gone, to the right", {1500, 100, 2300, 700}, {224, 100, 1024, 700}},
        {"above and left", {-900, -500, -100, 100}, {0, 0, 800, 600}},
        {"larger than the screen", {-10, -10, 2000, 1500}, {0, 0, 1024, 768}},
        {"partly below", {100, 500, 900, 1100}, {100, 168, 900, 768}},
    };
    for (const auto& c : cases) {
        PlaceRect fitted = FitInside(c.kept, screen);
        EXPECT_EQ(c.shown.left, fitted.left) << c.name;
        EXPECT_EQ(c.shown.top, fitted.top) << c.name;
        EXPECT_EQ(c.shown.right, fitted.right) << c.name;
        EXPECT_EQ(c.shown.bottom, fitted.bottom) << c.name;
    }
    // A work area that does not start at the origin (a task bar on the left).
    PlaceRect fitted = FitInside({0, 0, 400, 300}, {60, 0, 1024, 768});
    EXPECT_EQ(60, fitted.left);
    EXPECT_EQ(460, fitted.right);
}

} // namespace
