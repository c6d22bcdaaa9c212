// Error marking on the console. The report is gathered and read by the portable core
// (GatherReport, FindErrorLocation, ReportSpans); this side waits for the prompt, asks for the
// phrase the recall will show, puts squiggles under the places named in the phrase as it was
// sent, then recalls it and selects the error's span. A double click on a header reads the
// lines above it and selects what the core (PlaceOfReportLine) finds there.
#include "input/error_mark.h"

#include "console/output_scan.h"
#include "input/error_location.h"
#include "console/transcript.h"
#include "input/paste.h"
#include "input/phrase.h"
#include "input/recall.h"
#include "ground/code_view.h"
#include "ground/status_bar.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

bool (*GoToFilePlace)(const ReportHeader& header);

namespace {

// The answer's output since it began or since the last prompt.
AnswerReport GatheredAnswer;

// A position inside the range the control takes: offsets from a report are clamped rather
// than allowed to overflow.
int ClampedPosition(int base, int32_t offset) {
    int64_t bound = static_cast<int64_t>(base) + offset;
    if (bound < 0)
        bound = 0;
    if (bound > INT_MAX)
        bound = INT_MAX;
    return static_cast<int>(bound);
}

// How far above a clicked header its phrase is looked for: a long phrase and a long report
// fit, and a click never reads the whole console.
constexpr int LinesAboveAHeader = 400;

// Whether the gathered answer can mark anything: every report that marks has "Error" in its
// body, or one of the old keywords. The usual answer stops here and allocates nothing.
bool MayReportAnError(const char* report) {
    return std::strstr(report, "Error") || ErrorKeywordMark(report) != ErrorMark::None;
}

// Whether it can name a place in the phrase: every header that does names characters.
bool MayNameAPlace(const char* report) {
    return std::strstr(report, "haracters ") != nullptr;
}

// The squiggles under the places the reports name, in the phrase they answer: the last one
// sent, as the console marked it, when it holds the text the offsets count in (`phrase`, the
// one the recall shows). A place of no width gets the character after it.
void UnderlineReportedPlaces(const char* report, const char* phrase) {
    HWND edit = GetTranscriptEdit();
    int from = 0;
    int to = 0;
    std::string shown;
    if (!edit || !phrase ||
        !CodeViewLastMarkedBefore(edit, TextMark::Phrase, OutputEnd, &from, &to) ||
        !CodeViewText(edit, from, to, &shown) || shown != phrase)
        return;
    for (const ReportSpan& span : ReportSpans(report, phrase)) {
        int start = ClampedPosition(from, span.from);
        int end = ClampedPosition(from, span.to);
        if (end == start)
            ++end;
        if (start >= to)
            continue;
        CodeViewMark(edit, span.kind == ReportKind::Warning ? TextMark::Warning : TextMark::Error,
                     start, end < to ? end : to);
    }
}

} // namespace

namespace {

// The gathered answer examined at its prompt: its places squiggled in the phrase it answers,
// and true with the error's span n to m when it reports an error there.
bool ExamineAnswer(int32_t* n, int32_t* m) {
    bool error = MayReportAnError(GatheredAnswer.text);
    if (!error && !MayNameAPlace(GatheredAnswer.text))
        return false;
    // Line-based reports count in the phrase that the recall is about to show.
    char* phrase = PhraseToRecall();
    UnderlineReportedPlaces(GatheredAnswer.text, phrase);
    ErrorMark mark = error ? FindErrorLocation(GatheredAnswer.text, phrase, n, m) : ErrorMark::None;
    std::free(phrase);
    return mark != ErrorMark::None;
}

} // namespace

void MarkErrorLocation(const char* chunk, int32_t length, bool promptArrived) {
    GatherReport(&GatheredAnswer, chunk, length);
    if (!promptArrived)
        return; // the recall waits for the prompt it goes after
    int32_t n = 0;
    int32_t m = 0;
    bool failed = ExamineAnswer(&n, &m);
    ClearReport(&GatheredAnswer);
    if (ContinuePaste(failed, n, m))
        return;
    if (failed)
        ShowFailedPhrase(OlderHistoryEntry(PhraseHistory, HistoryCursor), n, m);
}

void ForgetErrorReport() {
    ClearReport(&GatheredAnswer);
}

bool GoToReportPlace(HWND edit, int line) {
    int first = line > LinesAboveAHeader ? line - LinesAboveAHeader : 0;
    int from = CodeViewLineIndex(edit, first);
    int after = CodeViewLineIndex(edit, line + 2); // the source line under the header comes too
    std::string text;
    if (from < 0 || !CodeViewText(edit, from, after, &text))
        return false;
    ReportPlace place = PlaceOfReportLine(text.c_str(), CodeViewLineIndex(edit, line) - from);
    switch (place.kind) {
    case PlaceKind::Phrase:
        CodeViewSelectAndShow(edit, from + place.from, from + place.to);
        return true;
    case PlaceKind::File: {
        ReportHeader header;
        if (GoToFilePlace &&
            ReadReportHeader(text.c_str() + (CodeViewLineIndex(edit, line) - from), &header) &&
            GoToFilePlace(header))
            return true;
        std::string where = "File \"" + place.file + "\", line " + std::to_string(place.line);
        PassStatusMessage(where.c_str());
        return true;
    }
    case PlaceKind::None:
        return false;
    }
    return false;
}
