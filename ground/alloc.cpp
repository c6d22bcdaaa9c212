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

void* CheckedAlloc(size_t size) {
    if (size <= INT32_MAX) {
        // malloc(0) may return null legally; a zero-size request still gets a real block.
        void* block = std::malloc(size == 0 ? 1 : size);
        if (block)
            return block;
    }
    char text[1024];
    std::snprintf(text, sizeof text, "Can't allocate %d bytes",
                  size <= INT32_MAX ? static_cast<int>(size) : -1);
    if (Reporter)
        Reporter(text);
    else
        std::fprintf(stderr, "%s\n", text);
    std::exit(-1);
}
