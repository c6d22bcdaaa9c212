// Error marking on the console. The report is gathered and read by the portable core
// (GatherReport, FindErrorLocation); this side waits for the prompt, asks for the phrase the
// recall will show, then recalls it and selects the span.
#include "input/error_mark.h"

#include "console/output_scan.h"
#include "input/error_location.h"
#include "console/transcript.h"
#include "input/phrase.h"
#include "ground/edit_control.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// The answer's output since it began or since the last prompt.
AnswerReport Report;

// A selection bound inside the range the control takes: offsets from a report are clamped
// rather than allowed to overflow.
int SelectionBound(int lineStart, int offset) {
    int64_t bound = static_cast<int64_t>(lineStart) + PromptWidth + offset;
    if (bound < 0)
        bound = 0;
    if (bound > INT_MAX)
        bound = INT_MAX;
    return static_cast<int>(bound);
}

} // namespace

void MarkErrorLocation(const char* chunk, int32_t length, bool promptArrived) {
    GatherReport(&Report, chunk, length);
    if (!promptArrived)
        return; // the recall waits for the prompt it goes after
    if (ErrorKeywordMark(Report.text) == ErrorMark::None) {
        ClearReport(&Report);
        return; // the usual answer allocates nothing
    }
    // Line-based reports count in the phrase that the recall is about to show.
    char* phrase = PhraseToRecall();
    int32_t n = 0;
    int32_t m = 0;
    ErrorMark mark = FindErrorLocation(Report.text, phrase, &n, &m);
    // The toplevel counts bytes of the phrase; the control counts UTF-16 units.
    n = PhraseOffsetInUnits(phrase, n);
    m = PhraseOffsetInUnits(phrase, m);
    std::free(phrase);
    ClearReport(&Report);
    if (mark != ErrorMark::None)
        SelectErrorSpan(n, m);
}

void ForgetErrorReport() {
    ClearReport(&Report);
}

void SelectErrorSpan(int32_t n, int32_t m) {
    HWND edit = GetTranscriptEdit();
    if (!edit)
        return;
    int lineStart = OutputEnd - PromptWidth; // the recalled phrase stands from OutputEnd
    RecallOlderPhrase();
    SetSelection(edit, SelectionBound(lineStart, n), SelectionBound(lineStart, m));
}
