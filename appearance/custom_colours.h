// The sixteen custom colours the colour dialog opens with. They come from a fixed counter walk
// rather than a table, and are the same on every call.
#pragma once

#include <cstdint>

constexpr int CustomColourCount = 16;

// Fills `colours` with CustomColourCount COLORREF values (red + 256 * green, blue 0).
void FillCustomColours(uint32_t colours[CustomColourCount]);
