// The DPI scaling of sizes; see dpi_scale.h.
#include "ground/dpi_scale.h"

namespace {

// value * numerator / denominator, rounded half away from zero, at least 1 in size when
// `value` is not 0.
int32_t ScaleBy(int32_t value, uint32_t numerator, uint32_t denominator) {
    if (value == 0)
        return 0;
    if (numerator == 0)
        numerator = BaseDpi;
    if (denominator == 0)
        denominator = BaseDpi;
    int64_t size = value < 0 ? -static_cast<int64_t>(value) : value;
    int64_t scaled = (size * numerator * 2 + denominator) / (denominator * 2);
    if (scaled < 1)
        scaled = 1;
    if (scaled > INT32_MAX)
        scaled = INT32_MAX;
    return static_cast<int32_t>(value < 0 ? -scaled : scaled);
}

} // namespace

int32_t ScaleToDpi(int32_t value, uint32_t dpi) {
    return ScaleBy(value, dpi, BaseDpi);
}

int32_t ScaleFromDpi(int32_t value, uint32_t dpi) {
    return ScaleBy(value, BaseDpi, dpi);
}
