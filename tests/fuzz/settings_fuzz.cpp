// Fuzzes the readers of the settings' values (the registry texts of the font and colours): a
// value read is in its range and written back reads the same.
#include "appearance/settings.h"

#include "tests/fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = {data, size};
    std::string text = CString(input.Rest());
    uint32_t colour = 0x12345678;
    if (ParseColourSetting(text.c_str(), &colour)) {
        FUZZ_CHECK(colour <= 0x00FFFFFF);
        char written[8];
        FormatColourSetting(colour, written);
        uint32_t again = 0;
        FUZZ_CHECK(ParseColourSetting(written, &again) && again == colour);
    } else {
        FUZZ_CHECK(colour == 0x12345678);
    }
    int32_t height = 12345;
    if (ParseFontHeightSetting(text.c_str(), &height))
        FUZZ_CHECK(height != 0 && height >= -400 && height <= 400);
    else
        FUZZ_CHECK(height == 12345);
    FontStyle style = {-1, false, false, false};
    if (ParseFontStyleSetting(text.c_str(), &style)) {
        FUZZ_CHECK(style.weight >= 1 && style.weight <= 1000);
        char written[40];
        FormatFontStyleSetting(style, written, sizeof written);
        FontStyle again = {};
        FUZZ_CHECK(ParseFontStyleSetting(written, &again));
        FUZZ_CHECK(again.weight == style.weight && again.italic == style.italic &&
                   again.underline == style.underline && again.strikeout == style.strikeout);
    }
    if (IsFontFaceSetting(text.c_str()))
        FUZZ_CHECK(!text.empty() && text.size() <= 31 * 3);
    return 0;
}
