// The text boundary on any bytes: output cut into reads anywhere comes out as the whole read at
// once, the first read never ends inside a character, the counts agree with the conversions,
// and a round trip through UTF-16 is the identity on what comes out and is what the console
// shows.
#include "fuzz.h"

#include "ground/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = {data, size};
    size_t cut = input.Word();
    std::string text = input.Rest();
    int32_t bytes = static_cast<int32_t>(text.size());
    if (cut > text.size())
        cut = text.size();

    std::u16string units = Utf8ToUtf16(text.data(), bytes);
    FUZZ_CHECK(static_cast<int32_t>(units.size()) == Utf16Length(text.data(), bytes));
    std::string back = Utf16ToUtf8(units.data(), static_cast<int32_t>(units.size()));
    FUZZ_CHECK(static_cast<int32_t>(back.size()) ==
               Utf8Length(units.data(), static_cast<int32_t>(units.size())));
    FUZZ_CHECK(IsValidUtf8(back.data(), static_cast<int32_t>(back.size())));
    FUZZ_CHECK(Utf8ToUtf16(back.data(), static_cast<int32_t>(back.size())) == units);
    if (IsValidUtf8(text.data(), bytes))
        FUZZ_CHECK(back == text && Utf8FromLegacyText(text) == text);
    // What the console shows: the same characters, as well-formed UTF-8.
    std::string shown = WellFormedUtf8(text.data(), bytes);
    FUZZ_CHECK(shown == back);

    Utf8Stream stream = {};
    std::string first = TakeCompleteUtf8(&stream, text.data(), static_cast<int32_t>(cut));
    std::string second = TakeCompleteUtf8(&stream, text.data() + cut, bytes - int32_t(cut));
    std::string rest = FlushUtf8Stream(&stream);
    FUZZ_CHECK(first + second + rest == text);
    std::u16string pieces = Utf8ToUtf16(first.data(), int32_t(first.size())) +
                            Utf8ToUtf16(second.data(), int32_t(second.size())) +
                            Utf8ToUtf16(rest.data(), int32_t(rest.size()));
    FUZZ_CHECK(pieces == units);
    return 0;
}
