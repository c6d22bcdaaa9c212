// The kept place of the frame; see frame_place.h.
#include "shell/frame_place.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t MostPixels = 32767;

// One whole number, optionally signed, after blanks; `*text` moves past it.
bool ReadNumber(const char** text, int32_t* value) {
    const char* at = *text;
    while (*at == ' ')
        ++at;
    const char* digits = at + (*at == '-' ? 1 : 0);
    if (*digits < '0' || *digits > '9')
        return false;
    char* end = nullptr;
    long read = std::strtol(at, &end, 10);
    if (read < -MostPixels * 4L || read > MostPixels * 4L)
        return false;
    *value = static_cast<int32_t>(read);
    *text = end;
    return true;
}

int32_t Fit(int32_t from, int32_t length, int32_t low, int32_t high) {
    if (from + length > high)
        from = high - length;
    return from < low ? low : from;
}

} // namespace

void FormatFramePlaceSetting(const FramePlace& place, char* out, size_t capacity) {
    std::snprintf(out, capacity, "%ld %ld %ld %ld%s", static_cast<long>(place.normal.left),
                  static_cast<long>(place.normal.top), static_cast<long>(place.normal.right),
                  static_cast<long>(place.normal.bottom), place.maximized ? " maximized" : "");
}

bool ParseFramePlaceSetting(const char* text, FramePlace* place) {
    FramePlace read = {};
    if (!ReadNumber(&text, &read.normal.left) || !ReadNumber(&text, &read.normal.top) ||
        !ReadNumber(&text, &read.normal.right) || !ReadNumber(&text, &read.normal.bottom))
        return false;
    if (std::strcmp(text, " maximized") == 0)
        read.maximized = true;
    else if (*text != '\0')
        return false;
    int32_t width = read.normal.right - read.normal.left;
    int32_t height = read.normal.bottom - read.normal.top;
    if (width <= 0 || height <= 0 || width > MostPixels || height > MostPixels)
        return false;
    *place = read;
    return true;
}

PlaceRect FitInside(const PlaceRect& rect, const PlaceRect& work) {
    int32_t width = rect.right - rect.left;
    int32_t height = rect.bottom - rect.top;
    int32_t workWidth = work.right - work.left;
    int32_t workHeight = work.bottom - work.top;
    if (width > workWidth)
        width = workWidth;
    if (height > workHeight)
        height = workHeight;
    int32_t left = Fit(rect.left, width, work.left, work.right);
    int32_t top = Fit(rect.top, height, work.top, work.bottom);
    return {left, top, left + width, top + height};
}
