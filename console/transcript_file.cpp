// The note of lost output, kept apart from the window code so that its exact bytes can be
// checked without a console.
#include "console/transcript_file.h"

#include <cstdio>

int32_t FormatLostOutputNote(int64_t lostBytes, char* out, int32_t capacity) {
    if (capacity < 1)
        return 0;
    int written = std::snprintf(out, static_cast<size_t>(capacity),
                                "[%lld bytes of older output were lost: no temporary file could "
                                "be written]\r\n",
                                static_cast<long long>(lostBytes));
    if (written < 0)
        written = 0;
    return written < capacity ? written : capacity - 1;
}
