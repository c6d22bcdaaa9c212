// The console's output pump and trim. Output from the interpreter goes in at OutputEnd as soon
// as the reader wakes the window with it, and the user's selection is put back where its text
// went. Output goes in as few insertions as possible, none larger than ConsolePieceBytes: a
// larger output shows its newest piece at once and the pieces before it go in front of that
// piece, newest first, one a tick (the backfill), while the window keeps answering. The console is
// bounded: the text a trim removes goes to the kept text, and a flood's older part goes there
// without passing through the control. The text rules (answer start, NUL bytes, the prompt across
// polls, where a trim or a piece starts and how positions move) live in output_scan.
#include "console/transcript.h"

#include "appearance/appearance.h"
#include "console/console_style.h"
#include "console/kept_text.h"
#include "console/output_scan.h"
#include "console/output_style.h"
#include "console/poll.h"
#include "ground/edit_control.h"
#include "ground/status_bar.h"
#include "ground/utf8.h"
#include "interp/interp.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// True when `bytes` more would pass the console's bound, of bytes or of lines. The trim then
// runs before the insertion.
int64_t ByteBound(HWND edit) {
    int64_t limit = TextLimit(edit);
    return limit < ConsoleTextLimit ? limit : ConsoleTextLimit;
}

bool WouldOverflow(HWND edit, int bytes) {
    return static_cast<int64_t>(TextLength(edit)) + bytes > ByteBound(edit) ||
           LineCount(edit) > ConsoleLineLimit;
}

// The older part of a large output still to go in, in front of the part of it shown, at unit
// BackfillAt: the session is the kept text, the console before BackfillAt, Backfill, then the
// console from BackfillAt on. Empty when nothing waits. BackfillStyles holds the styles of its
// bytes, one a byte, or nothing while they are all plain.
std::string Backfill;
int BackfillAt;
std::string BackfillStyles;
// The most that waits: output that comes faster than the console shows it would pile up here
// without end, since the backfill goes in only between outputs. Past it, what waits and the
// console's output go to the kept text, as a flood's older part does.
constexpr int64_t BackfillCapBytes = 8 << 20;

// The colouring of the output as it arrives, and the runs of one output, used again.
OutputStyler PumpStyler;
std::vector<StyleRun> PumpRuns;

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

void StyleBackfill(int64_t from, int64_t length, uint8_t style) {
    if (from < 0 || from + length > static_cast<int64_t>(Backfill.size()))
        return;
    if (BackfillStyles.size() != Backfill.size())
        BackfillStyles.assign(Backfill.size(), '\0');
    std::memset(&BackfillStyles[static_cast<size_t>(from)], style, static_cast<size_t>(length));
}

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
        SetStyles(edit, batch->start, batch->styles.data(), static_cast<int>(batch->styles.size()));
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

// Each run's bytes take their style where they went: in the console, in the backfill, or
// nowhere when they went to the kept text, which is plain.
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

// Keeps text[0..kept), the console's first bytes where the control holds them, with the
// backfill in its place when it stands among them.
void KeepConsoleText(const char* text, int32_t kept) {
    if (Backfill.empty() || BackfillAt > kept) {
        KeepTrimmedText(text, kept);
        return;
    }
    KeepTrimmedText(text, BackfillAt);
    KeepTrimmedText(Backfill.data(), static_cast<int64_t>(Backfill.size()));
    KeepTrimmedText(text + BackfillAt, kept - BackfillAt);
    Backfill.clear();
    BackfillStyles.clear();
    BackfillAt = 0;
}

// Removes the console's first `kept` bytes after keeping them, written to the kept text
// straight from the control (no copy of the console); OutputEnd, BackfillAt and the selection
// stay on their text.
void RemoveConsoleHead(HWND edit, int32_t kept) {
    const char* text = TextInPlace(edit, 0, kept);
    if (!text)
        return;
    KeepConsoleText(text, kept);
    int32_t units = kept;
    int userStart = 0;
    int userEnd = 0;
    GetSelection(edit, &userStart, &userEnd);
    SetSelection(edit, 0, units);
    ReplaceSelection(edit, "", false);
    OutputEnd = PositionAfterTrim(OutputEnd, units);
    BackfillAt = PositionAfterTrim(BackfillAt, units);
    SetSelection(edit, PositionAfterTrim(userStart, units), PositionAfterTrim(userEnd, units));
    ScrollCaretIntoView(edit);
}

// The console's output before OutputEnd goes to the kept text, the user's input stays.
void KeepConsoleOutput(HWND edit) {
    int before = TextLength(edit);
    if (OutputEnd > before)
        OutputEnd = before;
    if (OutputEnd > 0)
        RemoveConsoleHead(edit, OutputEnd);
    else
        KeepConsoleText(nullptr, 0); // the backfill alone
}

// One insertion of text[0..count) at `at` (OutputEnd or BackfillAt) with the user's selection
// and view kept on their text; returns the bytes that went in, and moves OutputEnd and
// BackfillAt along when they stand at or after `at`.
int InsertOnce(HWND edit, int at, const char* text, int count) {
    int before = TextLength(edit);
    if (at > before)
        at = before;
    int userStart = 0;
    int userEnd = 0;
    GetSelection(edit, &userStart, &userEnd);
    int firstVisible = FirstVisibleLine(edit);
    int linesBefore = LineCount(edit);
    bool viewBelow = LineFromChar(edit, at) < firstVisible;
    // A user who scrolled up to read stays there until they type or scroll back to the end.
    bool viewAtEnd = firstVisible + LinesInView(edit) >= linesBefore;
    // The caret already there (as after Enter) needs no move.
    if (userStart != at || userEnd != at)
        SetSelection(edit, at, at);
    ReplaceSelection(edit, text, count, false);
    int inserted = TextLength(edit) - before;
    if (inserted < 0 || inserted > count)
        inserted = 0;
    OutputEnd = PositionAfterInsertion(OutputEnd, at, inserted);
    if (!Backfill.empty() && BackfillAt > at)
        BackfillAt += inserted;
    int newStart = PositionAfterInsertion(userStart, at, inserted);
    int newEnd = PositionAfterInsertion(userEnd, at, inserted);
    if (newStart != at + inserted || newEnd != at + inserted)
        SetSelection(edit, newStart, newEnd);
    if (userStart >= at && viewAtEnd)
        ShowCaretFromFirstColumn(edit); // the caret in the input: follow the output
    else if (viewBelow)
        ScrollLines(edit, firstVisible + LineCount(edit) - linesBefore - FirstVisibleLine(edit));
    else
        ScrollLines(edit, firstVisible - FirstVisibleLine(edit));
    return inserted;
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

// A new large output comes while an older one is going in: what of the older is shown (from
// BackfillAt to OutputEnd) leaves the console and joins its waiting part in *older, so that
// one backfill in front of the new output's newest piece keeps the order. False when the
// console's text could not be copied: nothing changed. *olderStyles gets their styles, or
// nothing while they are all plain.
bool TakeBackShownBackfill(HWND edit, std::string* older, std::string* olderStyles) {
    if (OutputEnd > TextLength(edit))
        OutputEnd = TextLength(edit);
    std::string shown;
    if (BackfillAt > OutputEnd || !ReadTextRange(edit, BackfillAt, OutputEnd, &shown))
        return false;
    std::string shownStyles;
    if (ColouringOn)
        ReadStyles(edit, BackfillAt, OutputEnd, &shownStyles);
    if (shownStyles.find_first_not_of('\0') != std::string::npos || !BackfillStyles.empty()) {
        *olderStyles = BackfillStyles.empty() ? std::string(Backfill.size(), '\0') : BackfillStyles;
        *olderStyles += shownStyles;
    }
    int from = BackfillAt;
    int removed = OutputEnd - BackfillAt;
    int userStart = 0;
    int userEnd = 0;
    GetSelection(edit, &userStart, &userEnd);
    SetSelection(edit, from, OutputEnd);
    ReplaceSelection(edit, "", false);
    auto after = [&](int position) {
        return position >= from + removed ? position - removed
                                          : (position > from ? from : position);
    };
    SetSelection(edit, after(userStart), after(userEnd));
    OutputEnd = from;
    // Moved, not copied: the backfill may hold megabytes.
    older->swap(Backfill);
    older->append(shown);
    Backfill.clear();
    BackfillStyles.clear();
    return true;
}

// The newest piece of the backfill goes in at BackfillAt, after a trim when it would pass the
// bound.
void ShowBackfillPiece(HWND edit) {
    if (Backfill.empty())
        return;
    if (WouldOverflow(edit, ConsolePieceBytes)) {
        // The trim keeps the backfill in order: when it stands in the part trimmed, it goes
        // to the kept text with it.
        TrimTranscript();
        if (Backfill.empty()) {
            NoteOutputPending(false);
            return;
        }
    }
    int32_t length = static_cast<int32_t>(Backfill.size());
    int32_t start = NewestPartStart(Backfill.data(), length, ConsolePieceBytes, false);
    std::string piece(Backfill.data() + start, static_cast<size_t>(length - start));
    int count = static_cast<int>(piece.size());
    Backfill.resize(static_cast<size_t>(start));
    std::string pieceStyles;
    if (!BackfillStyles.empty()) {
        pieceStyles = BackfillStyles.substr(static_cast<size_t>(start));
        BackfillStyles.resize(static_cast<size_t>(start));
    }
    int at = BackfillAt;
    InsertOnce(edit, at, piece.data(), count);
    if (pieceStyles.find_first_not_of('\0') != std::string::npos)
        SetStyles(edit, at, reinterpret_cast<const uint8_t*>(pieceStyles.data()), count);
    if (LineCount(edit) > ConsoleLineLimit)
        TrimTranscript();
    NoteOutputPending(!Backfill.empty());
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
    int64_t console = OutputEnd + static_cast<int64_t>(Backfill.size());
    int32_t shown = 0;
    if (console + length > ConsoleTextLimit &&
        (length > ConsoleFloodShown ||
         static_cast<int64_t>(Backfill.size()) + length > BackfillCapBytes)) {
        KeepConsoleOutput(edit);
        shown = NewestPartStart(output, length, ConsoleFloodShown, true);
        KeepTrimmedText(output, shown);
    }
    int32_t piece = NewestPartStart(output + shown, length - shown, ConsolePieceBytes, false);
    std::string older;
    std::string olderStyles;
    if (piece > 0 && !Backfill.empty() && !TakeBackShownBackfill(edit, &older, &olderStyles))
        piece = 0; // the output then goes in whole after what is shown, still in order
    int inserted = InsertText(edit, OutputEnd, output + shown + piece, length - shown - piece);
    int64_t olderBytes = static_cast<int64_t>(older.size());
    if (piece > 0) {
        Backfill.swap(older);
        Backfill.append(output + shown, static_cast<size_t>(piece));
        BackfillStyles.swap(olderStyles);
        if (!BackfillStyles.empty())
            BackfillStyles.resize(Backfill.size(), '\0');
        BackfillAt = OutputEnd - inserted;
        NoteOutputPending(true);
    }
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
    if (LineCount(edit) > ConsoleLineLimit)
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

void ShowPendingOutput() {
    HWND edit = GetTranscriptEdit();
    while (edit && !Backfill.empty())
        ShowBackfillPiece(edit);
}

void NoteTextSent() {
    HWND edit = GetTranscriptEdit();
    FinishStyledOutput(edit);
    StyleSentText(edit);
    OutputEnd = TextLength(edit);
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
    if (OutputEnd > TextLength(edit))
        OutputEnd = TextLength(edit);
    FinishStyledOutput(edit);
    // On a line of its own: after a prompt or an answer cut short.
    int lineStart = LineIndex(edit, LineFromChar(edit, OutputEnd));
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

int TrimTranscript() {
    HWND edit = GetTranscriptEdit();
    int32_t length = TextLength(edit);
    const char* text = TextInPlace(edit, 0, -1);
    if (!text)
        return 0;
    // Too many lines: the newest ConsoleLinesKept stay, and half the bytes go when they are
    // too many too; but one trim takes at most a piece, and the console trims again when the
    // next insertion would pass its bound. Past the bound of lines, enough go for it to hold.
    int lines = LineCount(edit);
    int32_t wanted = 0;
    int32_t least = 0;
    if (lines < ConsoleLineLimit ||
        static_cast<int64_t>(length) + ConsolePieceBytes > ByteBound(edit))
        wanted = TrimKeepPosition(text, length);
    if (lines >= ConsoleLineLimit) {
        int oldestKept = LineIndex(edit, lines - ConsoleLinesKept);
        if (oldestKept > wanted)
            wanted = oldestKept;
        least = LineIndex(edit, lines - ConsoleLineLimit + 1);
    }
    int32_t kept = BoundedTrimCut(text, length, wanted, least, TrimPieceBytes);
    if (kept > 0)
        RemoveConsoleHead(edit, kept);
    InvalidateRect(edit, nullptr, TRUE);
    return 0;
}

void ClearConsole() {
    HWND edit = GetTranscriptEdit();
    if (!edit)
        return;
    ShowPendingOutput();
    if (OutputEnd > TextLength(edit))
        OutputEnd = TextLength(edit);
    int kept = LineIndex(edit, LineFromChar(edit, OutputEnd));
    if (kept > 0)
        RemoveConsoleHead(edit, kept);
    ScrollToLine(edit, 0);
}

void MakeRoomFor(int characters) {
    HWND edit = GetTranscriptEdit();
    if (edit && WouldOverflow(edit, characters))
        TrimTranscript();
}

void RedrawTranscript() {
    HWND edit = GetTranscriptEdit();
    bool caretShown = edit && CaretInView(edit);
    ApplyConsoleLook(edit);
    // A larger font shows fewer lines: the caret the user saw stays in view.
    if (caretShown)
        ShowCaretFromFirstColumn(edit);
}
