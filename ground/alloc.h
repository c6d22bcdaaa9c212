// The program's one allocator. A failed allocation is fatal and reported, so no caller
// ever sees an empty pointer. Portable: the Win32 layer installs the reporter that shows
// the message box; without one the message goes to standard error.
#pragma once

#include <cstddef>
#include <cstdint>

// A block of at least `size` bytes (uninitialised), released with free(). A size past
// INT32_MAX (a negative int converted) or an exhausted heap reports "Can't allocate %d bytes"
// (such a size as -1) and ends the process with -1.
void* CheckedAlloc(size_t size);

// Shows the allocation failure text; installed by the platform layer at start-up.
using AllocFailureReporter = void (*)(const char* text);
void SetAllocFailureReporter(AllocFailureReporter reporter);
