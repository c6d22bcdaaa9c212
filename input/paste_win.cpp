// Paste, the one path of every paste (the Edit menu, Ctrl+V, Shift+Insert, WM_PASTE): the
// clipboard's text goes into the input area in one insertion, its line breaks as CR LF, and
// CurrentInput is read back, so a large one costs one insertion. Then the phrases it finished
// go one by one, as typed: each alone to the toplevel and into the History, answered before the
// next, so that an error is laid on the phrase that made it.
#include "input/paste.h"

#include "console/transcript.h"
#include "ground/alloc.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "ground/wide_text.h"
#include "input/input_editor.h"
#include "input/input_text.h"
#include "input/phrase.h"
#include "input/recall.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The phrases of the running paste still to go, the next first, and what follows them.
std::vector<std::string> WaitingPhrases;
size_t NextPhrase;
std::string PasteRest;
bool PasteRunning;
// The first of its phrases that failed, with its error's span.
HistoryNode* PasteFailure;
int32_t PasteFailureFrom;
int32_t PasteFailureTo;

// `text` stands alone in the input area, as typed, and goes as Enter sends it.
void SendPastedPhrase(const std::string& text) {
    FreeLineList(CurrentInput);
    CurrentInput = SplitInputLines(text.c_str());
    ShowCurrentInput();
    AppendToTranscript("\r\n");
    SendPhrase();
    HistoryCursor = nullptr;
}

void ShowInputText(const std::string& text) {
    FreeLineList(CurrentInput);
    CurrentInput = SplitInputLines(text.c_str());
    ShowCurrentInput();
}

// The clipboard's Unicode text (Windows makes it from any other program's text) as a new
// UTF-8 text (free()), bounded by the block's size in case the block holds no terminator;
// null when there is none.
char* ClipboardText() {
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return nullptr;
    const wchar_t* locked = static_cast<const wchar_t*>(GlobalLock(data));
    if (!locked)
        return nullptr;
    SIZE_T size = GlobalSize(data) / sizeof(wchar_t);
    size_t length = 0;
    while (length < size && locked[length])
        ++length;
    std::string utf8 = Narrow(locked, length > INT32_MAX ? INT32_MAX : static_cast<int>(length));
    GlobalUnlock(data);
    size_t bytes = utf8.size() + 1;
    char* text = static_cast<char*>(CheckedAlloc(bytes));
    std::memcpy(text, utf8.c_str(), bytes);
    return text;
}

} // namespace

int PasteClipboard() {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return 0;
    if (!OpenClipboard(FrameWindow))
        return 0;
    char* text = ClipboardText();
    CloseClipboard();
    if (!text)
        return 0;
    char* paste = PasteText(text);
    InsertInputText(paste);
    ReReadInput();
    std::free(paste);
    std::free(text);
    HWND edit = GetTranscriptEdit();
    std::string input;
    // While the toplevel computes or a paste still runs, the text waits in the input as typed.
    if (!PromptShown || PasteRunning || !edit || !CodeViewText(edit, OutputEnd, -1, &input))
        return 1;
    PastedPhrases split = SplitPastedPhrases(input.c_str());
    if (split.phrases.empty())
        return 1;
    WaitingPhrases = std::move(split.phrases);
    PasteRest = std::move(split.rest);
    NextPhrase = 1;
    PasteRunning = true;
    PasteFailure = nullptr;
    SendPastedPhrase(WaitingPhrases[0]);
    return 1;
}

bool ContinuePaste(bool failed, int32_t n, int32_t m) {
    if (!PasteRunning)
        return false;
    if (failed && !PasteFailure) {
        PasteFailure = PhraseHistory; // the phrase just answered
        PasteFailureFrom = n;
        PasteFailureTo = m;
    }
    if (NextPhrase < WaitingPhrases.size()) {
        SendPastedPhrase(WaitingPhrases[NextPhrase++]);
        return true;
    }
    std::string rest = PasteRest;
    HistoryNode* failure = PasteFailure;
    DropPastedPhrases();
    bool restTyped = rest.find_first_not_of(" \t\r\n") != std::string::npos;
    if (failure && !restTyped) {
        ShowFailedPhrase(failure, PasteFailureFrom, PasteFailureTo);
        return true;
    }
    // What the paste left unfinished is the user's text: it stays, and the failed phrase waits
    // one Up away.
    ShowInputText(rest);
    if (failure)
        KeepFailedPhraseUpAway(failure, PasteFailureFrom, PasteFailureTo);
    return true;
}

void DropPastedPhrases() {
    WaitingPhrases.clear();
    NextPhrase = 0;
    PasteRest.clear();
    PasteRunning = false;
    PasteFailure = nullptr;
}
