// Fuzzes the derivation of the console's colours: for any text colour and any background,
// every style's text and every extra look keeps at least MinimumContrast against what it is
// drawn on, and the styles of text are drawn on the background itself.
#include "appearance/style_palette.h"

#include "tests/fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    uint32_t text = input.Byte() | uint32_t(input.Byte()) << 8 | uint32_t(input.Byte()) << 16;
    uint32_t back = input.Byte() | uint32_t(input.Byte()) << 8 | uint32_t(input.Byte()) << 16;
    for (int i = 0; i < ConsoleStyleCount; ++i) {
        StyleColours colours = StyleColoursFor(static_cast<ConsoleStyle>(i), text, back);
        FUZZ_CHECK(colours.back == back);
        FUZZ_CHECK(colours.fore <= 0xFFFFFF);
        FUZZ_CHECK(ContrastRatio(colours.fore, colours.back) >= MinimumContrast);
    }
    for (int i = 0; i < ExtraLookCount; ++i) {
        StyleColours colours = ExtraColoursFor(static_cast<ExtraLook>(i), text, back);
        FUZZ_CHECK(ContrastRatio(colours.fore, colours.back) >= MinimumContrast);
    }
    return 0;
}
