// Fuzzes the colouring of output: however the reads cut the output (at the 0x01 bytes of the
// input, which are taken out), every byte gets the same style as when it comes in one read;
// the runs stand in the stream, in order, one style each that is not Plain, within the styles.
#include "console/output_style.h"

#include "tests/fuzz/fuzz.h"

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Styled(const std::vector<std::string>& chunks, size_t total) {
    OutputStyler styler = {};
    std::vector<StyleRun> runs;
    for (const std::string& chunk : chunks)
        StyleOutputBytes(&styler, chunk.data(), static_cast<int32_t>(chunk.size()), &runs);
    FinishOutputStyling(&styler, &runs);
    FUZZ_CHECK(styler.seen == static_cast<int64_t>(total));
    std::vector<uint8_t> styles(total, 0);
    int64_t last = 0;
    for (const StyleRun& run : runs) {
        FUZZ_CHECK(run.start >= last);
        FUZZ_CHECK(run.length > 0);
        FUZZ_CHECK(run.start + run.length <= static_cast<int64_t>(total));
        FUZZ_CHECK(run.style != static_cast<uint8_t>(ConsoleStyle::Plain));
        FUZZ_CHECK(run.style < ConsoleStyleCount);
        for (int64_t i = run.start; i < run.start + run.length; ++i)
            styles[static_cast<size_t>(i)] = run.style;
        last = run.start + run.length;
    }
    return styles;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    std::vector<std::string> chunks;
    std::string whole;
    while (!input.Done()) {
        chunks.push_back(input.Until(1));
        whole += chunks.back();
    }
    FUZZ_CHECK(Styled(chunks, whole.size()) == Styled({whole}, whole.size()));
    return 0;
}
