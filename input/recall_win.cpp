// The recalled failed phrase on the console. What stands around its span when it is recalled
// is kept, so that at Enter the portable PhraseTypedOverRecall can tell a mend in place from a
// new phrase typed over the span.
#include "input/recall.h"

#include "console/output_scan.h"
#include "console/transcript.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "ground/registry.h"
#include "ground/status_bar.h"
#include "input/input_editor.h"
#include "input/input_text.h"
#include "input/phrase.h"

#include "res/resource.h"

#include <climits>
#include <cstdlib>
#include <cstring>

bool BringFailedPhraseBack = true;

namespace {

constexpr const char* AfterErrorSetting = "AfterError";
constexpr const char* BringBackValue = "recall";
constexpr const char* EmptyPromptValue = "empty";
constexpr const char* RecalledText = "The failed phrase is back, its error selected: Esc clears it";

// The failed phrase last reported, with its error's span.
HistoryNode* FailedEntry;
int32_t FailedFrom;
int32_t FailedTo;

// While the failed phrase stands in the input: the recalled text before and after its span.
bool RecallStands;
bool TintShown;
std::string TextBefore;
std::string TextAfter;

void CheckAfterErrorItem() {
    if (HMENU menu = FrameWindow ? GetMenu(FrameWindow) : nullptr)
        CheckMenuRadioItem(menu, IDM_AFTERERROR_RECALL, IDM_AFTERERROR_EMPTY,
                           BringFailedPhraseBack ? IDM_AFTERERROR_RECALL : IDM_AFTERERROR_EMPTY,
                           MF_BYCOMMAND);
}

// A bound `offset` characters after the input start, kept inside the range the control takes.
int InputBound(int32_t offset) {
    int64_t bound = static_cast<int64_t>(OutputEnd) + offset;
    if (bound < 0)
        bound = 0;
    if (bound > INT_MAX)
        bound = INT_MAX;
    return static_cast<int>(bound);
}

// The failed entry stands in the input from OutputEnd: its span is selected and it is tinted.
void MarkRecalled() {
    HWND edit = GetTranscriptEdit();
    char* text = JoinLinesWithCrLf(FailedEntry->lines);
    std::string recalled = text ? text : "";
    std::free(text);
    size_t from = static_cast<size_t>(FailedFrom < 0 ? 0 : FailedFrom);
    size_t to = static_cast<size_t>(FailedTo < 0 ? 0 : FailedTo);
    from = from > recalled.size() ? recalled.size() : from;
    to = to < from ? from : (to > recalled.size() ? recalled.size() : to);
    TextBefore = recalled.substr(0, from);
    TextAfter = recalled.substr(to);
    RecallStands = true;
    CodeViewMark(edit, TextMark::Recalled, OutputEnd, CodeViewTextLength(edit));
    TintShown = true;
    HoldStatus(StatusState::Recalled, RecalledText);
    CodeViewSetSelection(edit, InputBound(FailedFrom), InputBound(FailedTo));
    CodeViewShowCaretFromFirstColumn(edit);
}

} // namespace

void LoadAfterErrorSetting() {
    char text[RegistryBufferSize];
    if (ReadRegistryString(HKEY_CURRENT_USER, ProgramKeyParent, ProgramKey, AfterErrorSetting,
                           text))
        BringFailedPhraseBack = std::strcmp(text, EmptyPromptValue) != 0;
    CheckAfterErrorItem();
}

void ChooseAfterError(bool bringBack) {
    BringFailedPhraseBack = bringBack;
    WriteRegistryString(bringBack ? BringBackValue : EmptyPromptValue, HKEY_CURRENT_USER,
                        ProgramKeyParent, ProgramKey, AfterErrorSetting);
    CheckAfterErrorItem();
}

void ShowFailedPhrase(HistoryNode* entry, int32_t n, int32_t m) {
    HWND edit = GetTranscriptEdit();
    if (!edit)
        return;
    FailedEntry = entry;
    FailedFrom = n;
    FailedTo = m;
    if (!BringFailedPhraseBack) {
        KeepFailedPhraseUpAway(entry, n, m);
        return;
    }
    if (!entry) {
        CodeViewSetSelection(edit, InputBound(n), InputBound(m));
        return;
    }
    RecallHistoryEntry(entry); // which marks it through NoteRecalledEntry
}

void KeepFailedPhraseUpAway(HistoryNode* entry, int32_t n, int32_t m) {
    FailedEntry = entry;
    FailedFrom = n;
    FailedTo = m;
    // The recall cursor on its newer neighbour (none for the newest): Up goes to it.
    HistoryCursor = entry ? entry->previous : nullptr;
}

void NoteRecalledEntry(HistoryNode* entry) {
    ForgetRecall();
    if (entry && entry == FailedEntry)
        MarkRecalled();
}

void EndRecallTint() {
    if (!TintShown)
        return;
    TintShown = false;
    HWND edit = GetTranscriptEdit();
    if (edit)
        CodeViewUnmark(edit, TextMark::Recalled, OutputEnd, CodeViewTextLength(edit));
    ReleaseStatus(StatusState::Recalled);
}

void ForgetRecall() {
    EndRecallTint();
    RecallStands = false;
    TextBefore.clear();
    TextAfter.clear();
}

bool TakePhraseTypedOverRecall(const std::string& input, std::string* typed) {
    return RecallStands && PhraseTypedOverRecall(input, TextBefore, TextAfter, typed);
}
