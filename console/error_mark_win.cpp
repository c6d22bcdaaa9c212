// Error marking on the console. The report is read by the portable FindErrorLocation; this
// side only chooses the phrase the recall will show, sends the message and selects.
#include "console/error_mark.h"

#include "console/error_location.h"
#include "console/transcript.h"
#include "input/edit_decision.h"
#include "input/phrase.h"
#include "interp/interp.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// A selection bound inside the range the control takes: offsets from a report are clamped
// rather than allowed to overflow.
WPARAM SelectionBound(int lineStart, int offset) {
    int64_t bound = static_cast<int64_t>(lineStart) + 2 + offset;
    if (bound < 0)
        bound = 0;
    if (bound > INT_MAX)
        bound = INT_MAX;
    return static_cast<WPARAM>(bound);
}

} // namespace

void MarkErrorLocation(HWND edit) {
    if (!ErrorKeywordMark(ReadBuffer))
        return; // the usual poll allocates nothing
    // Line-based reports count in the phrase that the recall is about to show.
    HistoryNode* recalled = OlderHistoryEntry(History, HistoryCursor);
    char* phrase = recalled ? JoinLinesWithCrLf(recalled->lines) : nullptr;
    int32_t n = 0;
    int32_t m = 0;
    int mark = FindErrorLocation(ReadBuffer, phrase, &n, &m);
    std::free(phrase);
    if (mark)
        SendMessageA(edit, static_cast<UINT>(mark), static_cast<WPARAM>(n), static_cast<LPARAM>(m));
}

LRESULT SelectErrorSpan(HWND edit, int n, int m) {
    int lineStart = OutputEnd - PromptWidth; // the recalled phrase stands from OutputEnd
    RecallOlderPhrase();
    SendMessageA(edit, EM_SETSEL, SelectionBound(lineStart, n),
                 static_cast<LPARAM>(SelectionBound(lineStart, m)));
    return 0;
}
