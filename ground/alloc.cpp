// CheckedAlloc: malloc with a fatal, reported failure.
#include "ground/alloc.h"

#include <cstdio>
#include <cstdlib>

namespace {
AllocFailureReporter Reporter = nullptr;
}

void SetAllocFailureReporter(AllocFailureReporter reporter) {
    Reporter = reporter;
}

void* CheckedAlloc(int32_t size) {
    if (size >= 0) {
        // malloc(0) may return null legally; a zero-size request still gets a real block.
        void* block = std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
        if (block)
            return block;
    }
    char text[1024];
    std::snprintf(text, sizeof text, "Can't allocate %d bytes", static_cast<int>(size));
    if (Reporter)
        Reporter(text);
    else
        std::fprintf(stderr, "%s\n", text);
    std::exit(-1);
}
