// Placing the style runs of one output: the console's bytes take theirs in as few changes of
// the control as possible, the backfill's are kept beside it until it goes in.
#include "console/style_runs.h"

#include "console/backfill.h"
#include "ground/code_view.h"

#include <cstdint>
#include <vector>

namespace {

// The console's styles of one output, gathered so that runs close to one another reach the
// control as one change: under Wine each change of the control costs a repaint request of
// its own. The bytes between the runs are plain, as they went in.
struct StyleBatch {
    int start = -1;
    std::vector<uint8_t> styles;
};
constexpr int StyleBatchGap = 4096;

void FlushStyles(HWND edit, StyleBatch* batch) {
    if (!batch->styles.empty())
        CodeViewSetStyles(edit, batch->start, batch->styles.data(),
                          static_cast<int>(batch->styles.size()));
    batch->styles.clear();
    batch->start = -1;
}

void StyleConsoleBytes(HWND edit, StyleBatch* batch, int64_t at, int64_t length, uint8_t style) {
    if (at < 0) { // trimmed away
        length += at;
        at = 0;
    }
    if (length <= 0)
        return;
    int64_t end = batch->start + static_cast<int64_t>(batch->styles.size());
    if (batch->start >= 0 && (at < end || at - end > StyleBatchGap))
        FlushStyles(edit, batch);
    if (batch->start < 0)
        batch->start = static_cast<int>(at);
    batch->styles.resize(static_cast<size_t>(at - batch->start), 0);
    batch->styles.insert(batch->styles.end(), static_cast<size_t>(length), style);
}

} // namespace

void ApplyOutputRuns(HWND edit, const std::vector<StyleRun>& runs, const OutputPlace& place) {
    int64_t waitingEnd = place.kept + place.waiting;
    int64_t shownEnd = waitingEnd + place.shown;
    StyleBatch batch;
    for (const StyleRun& run : runs) {
        int64_t a = run.start - place.streamStart;
        int64_t b = a + run.length;
        auto part = [&](int64_t from, int64_t to, auto apply) {
            from = from > a ? from : a;
            to = to < b ? to : b;
            if (to > from)
                apply(from, to - from);
        };
        // Bytes of the output before this one: where that output stands now.
        part(INT64_MIN, 0, [&](int64_t from, int64_t length) {
            if (place.kept > 0)
                return;
            if (place.waiting > 0 && place.backfillFrom > 0)
                StyleBackfill(place.backfillFrom + from, length, run.style);
            else
                StyleConsoleBytes(edit, &batch, place.shownAt + from, length, run.style);
        });
        part(place.kept, waitingEnd, [&](int64_t from, int64_t length) {
            StyleBackfill(place.backfillFrom + from - place.kept, length, run.style);
        });
        part(waitingEnd, shownEnd, [&](int64_t from, int64_t length) {
            StyleConsoleBytes(edit, &batch, place.shownAt + from - waitingEnd, length, run.style);
        });
    }
    FlushStyles(edit, &batch);
}
