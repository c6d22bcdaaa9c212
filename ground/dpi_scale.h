// Sizes kept for 96 DPI, the screen's base, and the same sizes on a screen of another DPI.
// The console's font is kept (in the registry too) as its height at 96 DPI, so that a font
// chosen on one screen has the same size in points on every other one.
#pragma once

#include <cstdint>

constexpr uint32_t BaseDpi = 96;

// `value` at 96 DPI on a screen of `dpi`, rounded half away from zero. A value that is not 0
// never becomes 0 (a height of 0 would ask for the font's default size). A `dpi` of 0 is
// taken as 96.
int32_t ScaleToDpi(int32_t value, uint32_t dpi);
// The inverse: a size on a screen of `dpi` as it would be at 96 DPI, rounded the same way.
// For any `dpi` of 96 or more, ScaleFromDpi(ScaleToDpi(v, dpi), dpi) is `v` again.
int32_t ScaleFromDpi(int32_t value, uint32_t dpi);
