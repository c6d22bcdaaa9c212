// The frame's size, place and maximized state as kept between runs: the text of a registry
// value, and the rule that puts a kept place back inside the screen it is shown on.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlaceRect {
    int32_t left, top, right, bottom;
};

struct FramePlace {
    PlaceRect normal; // the frame when neither maximized nor minimized, in screen pixels
    bool maximized;
};

// "LEFT TOP RIGHT BOTTOM", then " maximized" when it was: "40 30 840 630 maximized".
// `out` holds at least 64 bytes.
void FormatFramePlaceSetting(const FramePlace& place, char* out, size_t capacity);
// False for anything else, and for a rectangle without width or height or of more than
// 32767 pixels either way.
bool ParseFramePlaceSetting(const char* text, FramePlace* place);

// `rect` inside `work` (the work area of the screen it is shown on): no larger than it, and
// moved the least that takes it inside. A rectangle already inside is left as it is.
PlaceRect FitInside(const PlaceRect& rect, const PlaceRect& work);
