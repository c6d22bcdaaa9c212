// The colours of one output put where its bytes went: the console, the backfill, or the kept
// text (which is plain).
#pragma once

#include <windows.h>

#include "console/output_style.h"

#include <cstdint>
#include <vector>

// Where the bytes of one output went, in the order they came: the first `kept` to the kept
// text, the next `waiting` into the backfill from byte `backfillFrom` of it, and `shown` into
// the console from `shownAt`. The output before it ends just before `shownAt` in the console,
// or, when the backfill took back what was shown of it, just before `backfillFrom`.
struct OutputPlace {
    int64_t streamStart; // the styler's offset of the output's first byte
    int64_t kept, waiting, shown;
    int64_t backfillFrom;
    int shownAt;
};

// Each run's bytes take their style where they went: in the console, in the backfill, or
// nowhere when they went to the kept text, which is plain.
void ApplyOutputRuns(HWND edit, const std::vector<StyleRun>& runs, const OutputPlace& place);
