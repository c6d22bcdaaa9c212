// Custom colours of the colour dialog: red climbs by 127 until it passes 255, then green climbs
// by 127; both are taken modulo 256.
#include "appearance/custom_colours.h"

void FillCustomColours(uint32_t colours[CustomColourCount]) {
    uint32_t red = 0, green = 0;
    for (int i = 0; i < CustomColourCount; ++i) {
        colours[i] = (red % 256) + 256 * (green % 256);
        if (red < 255)
            red += 127;
        else
            green += 127;
    }
}
