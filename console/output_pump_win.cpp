// The console's output pump. Output from the interpreter goes in at OutputEnd as soon as the
// reader wakes the window with it, and the user's selection is put back where its text went.
// Output goes in as few insertions as possible, none larger than ConsolePieceBytes: a larger
// output shows its newest piece at once and the pieces before it wait in the backfill. The
// console is bounded: the trim makes room first, and a flood's older part goes to the kept text
// without passing through the control. The text rules (answer start, NUL bytes, the prompt
// across polls, where a trim or a piece starts and how positions move) live in output_scan.
#include "console/output_pump.h"

#include "appearance/appearance.h"
#include "console/backfill.h"
#include "console/console_style.h"
#include "console/kept_text.h"
#include "console/output_scan.h"
#include "console/output_style.h"
#include "console/poll.h"
#include "console/style_runs.h"
#include "console/transcript.h"
#include "console/trim.h"
#include "ground/code_view.h"
#include "ground/status_bar.h"
#include "ground/utf8.h"
#include "interp/interp.h"

#include <cstdint>
#include <string>
#include <vector>

int OutputEnd;
bool PromptShown;

namespace {

// Set once at start-up, before the first poll.
OutputListener ChunkListener;
AnswerListener AnswerBeginsListener;

void NoteAnswerBegins() {
    if (AnswerBeginsListener)
        AnswerBeginsListener();
}

// The pump's memory between polls; zero is the start of the banner's answer.
OutputScan PumpScan;
// The pump's take of the output, its buffer used again from poll to poll.
OutputTake PumpTake;
// The wake lines PumpScan has been told of.
uint32_t WakeLinesNoted;

// Output that ended inside a character waits for the rest of it, which a writer pausing
// between two writes may send much later; when no more came for this long, the bytes held
// are shown as they are (by the Windows-1252 rule): a Latin-1 question waiting for input
// then still shows.
constexpr DWORD HeldBytesMilliseconds = 1000;
Utf8Stream PumpStream;
DWORD HeldSince;

// The colouring of the output as it arrives, and the runs of one output, used again.
OutputStyler PumpStyler;
std::vector<StyleRun> PumpRuns;

// The answer ends or is cut: what the styler still held is decided, on the output that ends
// at OutputEnd.
void FinishStyledOutput(HWND edit) {
    if (!ColouringOn)
        return;
    PumpRuns.clear();
    FinishOutputStyling(&PumpStyler, &PumpRuns);
    if (PumpRuns.empty())
        return;
    OutputPlace place = {};
    place.streamStart = PumpStyler.seen;
    place.shownAt = OutputEnd;
    ApplyOutputRuns(edit, PumpRuns, place);
}

// Inserts the UTF-8 text[0..length) at `at`, trimming first when it would not fit. A part
// refused by the control is inserted after a further trim; a few tries bound the work. Returns
// the bytes inserted.
int InsertText(HWND edit, int at, const char* text, int length) {
    const char* rest = text;
    int count = length;
    int total = 0;
    for (int tries = 0; count > 0 && tries < 3; ++tries) {
        if (WouldOverflow(edit, count)) {
            int end = OutputEnd;
            TrimTranscript();
            at = at == end ? OutputEnd : PositionAfterTrim(at, end - OutputEnd);
        }
        int inserted = InsertOnce(edit, at, rest, count);
        rest += inserted;
        count -= inserted;
        total += inserted;
        at += inserted;
    }
    return total;
}

void InsertOutput(HWND edit, const char* text, int length) {
    InsertText(edit, OutputEnd, text, length);
}

// Output (UTF-8, complete characters) into the console: at most ConsolePieceBytes of it now, its
// newest, the rest as the backfill; when console and output would pass the bound, the console's
// output and the output's oldest part go to the kept text and the console shows the newest
// ConsoleFloodShown of it. Then the prompt, and the listener.
void ShowOutput(HWND edit, const char* output, int32_t length) {
    int64_t streamStart = PumpStyler.seen;
    PumpRuns.clear();
    if (ColouringOn) {
        StyleOutputBytes(&PumpStyler, output, length, &PumpRuns);
        if (OutputEndsWithPrompt(&PumpScan))
            FinishOutputStyling(&PumpStyler, &PumpRuns);
    }
    int64_t console = OutputEnd + BackfillBytes();
    int32_t shown = 0;
    if (console + length > ConsoleTextLimit &&
        (length > ConsoleFloodShown || BackfillBytes() + length > BackfillCapBytes)) {
        KeepConsoleOutput(edit);
        shown = NewestPartStart(output, length, ConsoleFloodShown, true);
        KeepTrimmedText(output, shown);
    }
    int32_t piece = NewestPartStart(output + shown, length - shown, ConsolePieceBytes, false);
    std::string older;
    std::string olderStyles;
    if (piece > 0 && BackfillWaiting() && !TakeBackShownBackfill(edit, &older, &olderStyles))
        piece = 0; // the output then goes in whole after what is shown, still in order
    int inserted = InsertText(edit, OutputEnd, output + shown + piece, length - shown - piece);
    int64_t olderBytes = static_cast<int64_t>(older.size());
    if (piece > 0)
        StartBackfill(&older, &olderStyles, output + shown, piece, OutputEnd - inserted);
    if (!PumpRuns.empty()) {
        OutputPlace place = {};
        place.streamStart = streamStart;
        place.kept = shown;
        place.waiting = piece;
        place.shown = inserted;
        place.backfillFrom = olderBytes;
        place.shownAt = OutputEnd - inserted;
        ApplyOutputRuns(edit, PumpRuns, place);
    }
    // An output of many short lines can take the console past its lines in one insertion.
    if (CodeViewLineCount(edit) > ConsoleLineLimit)
        TrimTranscript();
    PromptShown = OutputEndsWithPrompt(&PumpScan);
    if (PromptShown) {
        NoteToplevelPrompted();
        NotePhraseDone();
    }
    if (ChunkListener)
        ChunkListener(output, length, PromptShown);
    ReleaseHeldPaint();
}

// The console's repaint held since text was sent (NoteTextSent).
bool PaintHeld;

void HoldPaint(HWND edit) {
    if (!edit || !TranscriptWindow)
        return;
    // What the sending changed (Enter's line break, a view scrolled by it) is repainted with
    // the answer: under Wine a repaint of the view costs a few milliseconds, which the answer
    // would otherwise wait for.
    ValidateRect(edit, nullptr);
    PaintHeld = true;
    SetTimer(TranscriptWindow, PaintHoldTimer, PaintHoldMilliseconds, nullptr);
}

// Bytes held for the rest of a character that has not come: shown as they are.
void ShowHeldBytesWhenStale(HWND edit) {
    if (PumpStream.heldLength == 0 || GetTickCount() - HeldSince < HeldBytesMilliseconds)
        return;
    std::string held = FlushUtf8Stream(&PumpStream);
    held = WellFormedUtf8(held.data(), static_cast<int32_t>(held.size()));
    ShowOutput(edit, held.data(), static_cast<int32_t>(held.size()));
}

} // namespace

int InsertOnce(HWND edit, int at, const char* text, int count) {
    int before = CodeViewTextLength(edit);
    if (at > before)
        at = before;
    int userStart = 0;
    int userEnd = 0;
    CodeViewSelection(edit, &userStart, &userEnd);
    int firstVisible = CodeViewFirstVisibleLine(edit);
    int linesBefore = CodeViewLineCount(edit);
    bool viewBelow = CodeViewLineFromChar(edit, at) < firstVisible;
    // A user who scrolled up to read stays there until they type or scroll back to the end.
    bool viewAtEnd = firstVisible + CodeViewLinesInView(edit) >= linesBefore;
    // The caret already there (as after Enter) needs no move.
    if (userStart != at || userEnd != at)
        CodeViewSetSelection(edit, at, at);
    CodeViewReplaceSelection(edit, text, count, false);
    int inserted = CodeViewTextLength(edit) - before;
    if (inserted < 0 || inserted > count)
        inserted = 0;
    OutputEnd = PositionAfterInsertion(OutputEnd, at, inserted);
    MoveBackfillAfterInsertion(at, inserted);
    int newStart = PositionAfterInsertion(userStart, at, inserted);
    int newEnd = PositionAfterInsertion(userEnd, at, inserted);
    if (newStart != at + inserted || newEnd != at + inserted)
        CodeViewSetSelection(edit, newStart, newEnd);
    if (userStart >= at && viewAtEnd)
        CodeViewShowCaretFromFirstColumn(edit); // the caret in the input: follow the output
    else if (viewBelow)
        CodeViewScrollLines(edit, firstVisible + CodeViewLineCount(edit) - linesBefore -
                                      CodeViewFirstVisibleLine(edit));
    else
        CodeViewScrollLines(edit, firstVisible - CodeViewFirstVisibleLine(edit));
    return inserted;
}

void ListenToOutput(OutputListener onChunk, AnswerListener onAnswerBegins) {
    ChunkListener = onChunk;
    AnswerBeginsListener = onAnswerBegins;
}

void PumpOutput() {
    HWND edit = GetTranscriptEdit();
    int read = TakeInterpreterOutput(&PumpTake);
    // Before the output it may bring is filtered.
    if (PumpTake.wakeLines != WakeLinesNoted) {
        WakeLinesNoted = PumpTake.wakeLines;
        NoteWakeLine(&PumpScan);
    }
    NotePollResult(read);
    if (read == 0) {
        ShowHeldBytesWhenStale(edit);
        ShowBackfillPiece(edit);
        return;
    }
    // Filtered in place: the kept bytes never run ahead of the ones read.
    char* output = &PumpTake.bytes[0];
    int length = FilterOutput(&PumpScan, output, read, output);
    if (length == 0)
        return;
    bool wasHolding = PumpStream.heldLength > 0;
    std::string taken = TakeCompleteUtf8(&PumpStream, output, length);
    // The control shows bytes that are not UTF-8 as symbols: they go in as their characters.
    std::string complete = WellFormedUtf8(taken.data(), static_cast<int32_t>(taken.size()));
    if (PumpStream.heldLength > 0 && !wasHolding)
        HeldSince = GetTickCount();
    if (!complete.empty())
        ShowOutput(edit, complete.data(), static_cast<int32_t>(complete.size()));
    RefreshStatusBar();
}

void OnOutputArrived() {
    NoteOutputWakeHandled();
    PumpOutput();
}

void NoteTextSent() {
    HWND edit = GetTranscriptEdit();
    FinishStyledOutput(edit);
    StyleSentText(edit);
    OutputEnd = CodeViewTextLength(edit);
    PromptShown = false;
    BeginAnswer(&PumpScan);
    NoteAnswerBegins();
    SpeedUpPollForAnswer();
    NotePhraseRunning();
    HoldPaint(edit);
}

void ReleaseHeldPaint() {
    if (!PaintHeld)
        return;
    PaintHeld = false;
    KillTimer(TranscriptWindow, PaintHoldTimer);
    if (HWND edit = GetTranscriptEdit())
        InvalidateRect(edit, nullptr, FALSE);
}

void AddConsoleNote(const char* line) {
    HWND edit = GetTranscriptEdit();
    if (!edit)
        return;
    if (OutputEnd > CodeViewTextLength(edit))
        OutputEnd = CodeViewTextLength(edit);
    FinishStyledOutput(edit);
    // On a line of its own: after a prompt or an answer cut short.
    int lineStart = CodeViewLineIndex(edit, CodeViewLineFromChar(edit, OutputEnd));
    std::string text = lineStart == OutputEnd ? "" : "\r\n";
    text += line;
    text += "\r\n";
    InsertOutput(edit, text.c_str(), static_cast<int>(text.size()));
}

void NoteToplevelRestarted(const char* line) {
    HWND edit = GetTranscriptEdit();
    if (!edit)
        return;
    // The old output, all gathered by the run's reader before the end was posted, goes in
    // first, so that the line follows all of it; a character it left unfinished will not be.
    PumpOutput();
    std::string held = FlushUtf8Stream(&PumpStream);
    held = WellFormedUtf8(held.data(), static_cast<int32_t>(held.size()));
    if (!held.empty())
        ShowOutput(edit, held.data(), static_cast<int32_t>(held.size()));
    AddConsoleNote(line);
    PromptShown = false;
    NotePhraseDone(true); // the phrase that ran, if any, ended with its toplevel
    // What follows is the new toplevel's banner; a wake line may have gone to it meanwhile.
    bool wakePending = PumpScan.wakePending;
    PumpScan = {};
    PumpScan.wakePending = wakePending;
    NoteAnswerBegins();
}
