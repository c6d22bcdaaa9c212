// The console's output pump and trim. Output from the interpreter goes in at
// OutputEnd, all that was gathered since the last poll with a single EM_REPLACESEL, and the
// user's selection is put back where its text went. The console is bounded: the text a trim
// removes goes to the kept text, and output the bound would trim at once, or a flood's older
// part, goes there without passing through the control, whose insertion costs about half a
// millisecond a kilobyte. The
// text rules (answer start, NUL bytes, the prompt across polls, where a trim keeps text and
// how positions move) live in output_scan.
#include "console/transcript.h"

#include "console/kept_text.h"
#include "console/output_scan.h"
#include "console/poll.h"
#include "ground/edit_control.h"
#include "ground/utf8.h"
#include "ground/wide_text.h"
#include "interp/interp.h"

#include <cstdlib>
#include <cstring>
#include <string>

int InputAnchorLine;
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
// The wake lines PumpScan has been told of.
uint32_t WakeLinesNoted;
// Characters removed by trims so far: an insertion learns from it that a trim ran inside it.
int TrimmedCharacters;

// Output that ended inside a character waits for the rest of it, which a writer pausing
// between two writes may send much later; when no more came for this long, the bytes held
// are shown as they are (by the Windows-1252 rule): a Latin-1 question waiting for input
// then still shows.
constexpr DWORD HeldBytesMilliseconds = 1000;
Utf8Stream PumpStream;
DWORD HeldSince;

// True when `units` more would pass the console's bound or the control's limit. The trim
// then runs before the insertion: a control that is full refuses the text, or takes part of
// it, and a trim run inside its own insertion leaves it working on positions that no longer
// exist.
bool WouldOverflow(HWND edit, int units) {
    uint64_t limit = TextLimit(edit);
    if (limit > static_cast<uint64_t>(ConsoleTextLimit))
        limit = ConsoleTextLimit;
    return static_cast<uint64_t>(TextLength(edit)) + static_cast<uint64_t>(units) > limit;
}

// Removes text[0..kept) from the console, the UTF-8 of its first characters, after keeping
// it; InputAnchorLine, OutputEnd and the selection stay on their text.
void RemoveConsoleHead(HWND edit, const char* text, int32_t kept) {
    KeepTrimmedText(text, kept);
    int32_t lines = TrimLineShift(text, kept);
    int32_t units = Utf16Length(text, kept);
    int userStart = 0;
    int userEnd = 0;
    GetSelection(edit, &userStart, &userEnd);
    SetSelection(edit, 0, units);
    ReplaceSelection(edit, "", false);
    TrimmedCharacters += units;
    InputAnchorLine = InputAnchorLine > lines ? InputAnchorLine - lines : 0;
    OutputEnd = PositionAfterTrim(OutputEnd, units);
    SetSelection(edit, PositionAfterTrim(userStart, units), PositionAfterTrim(userEnd, units));
    ScrollCaretIntoView(edit);
}

// The output before OutputEnd and output[0..passing), which the bound would trim anyway, go
// to the kept text in that order; the console keeps the user's input only. False when the
// console's text could not be copied: nothing moved, the output is inserted whole instead.
bool KeepOutputPassingBound(HWND edit, const char* output, int32_t passing) {
    int before = TextLength(edit);
    if (OutputEnd > before)
        OutputEnd = before;
    if (OutputEnd > 0) {
        std::string text;
        if (!ReadTextRange(edit, 0, OutputEnd, &text))
            return false;
        RemoveConsoleHead(edit, text.data(), static_cast<int32_t>(text.size()));
    }
    KeepTrimmedText(output, passing);
    return true;
}

// One insertion of the terminated units[0..count) at OutputEnd with the user's selection and
// view kept; returns the units that went in.
int InsertOnce(HWND edit, const wchar_t* units, int count) {
    int before = TextLength(edit);
    if (OutputEnd > before)
        OutputEnd = before;
    int userStart = 0;
    int userEnd = 0;
    GetSelection(edit, &userStart, &userEnd);
    int firstVisible = FirstVisibleLine(edit);
    int at = OutputEnd;
    int trimmed = TrimmedCharacters;
    SetSelection(edit, at, at);
    ReplaceSelectionWide(edit, units, false);
    // A trim inside the call (the control found itself full after all) moved every position;
    // what it took is then counted against the shorter text.
    int removed = TrimmedCharacters - trimmed;
    int inserted = TextLength(edit) - (before - removed);
    if (inserted < 0 || inserted > count)
        inserted = 0;
    if (removed > 0) {
        at = PositionAfterTrim(at, removed);
        userStart = PositionAfterTrim(userStart, removed);
        userEnd = PositionAfterTrim(userEnd, removed);
    }
    OutputEnd = at + inserted;
    SetSelection(edit, PositionAfterInsertion(userStart, at, inserted),
                 PositionAfterInsertion(userEnd, at, inserted));
    if (userStart >= at)
        ScrollCaretIntoView(edit); // the caret in the input: follow the output
    else
        ScrollLines(edit, firstVisible - FirstVisibleLine(edit));
    return inserted;
}

// Inserts the UTF-8 text[0..length) at OutputEnd, converted once, trimming first when it would
// not fit. A part refused by the control is inserted after a further trim; a few tries bound
// the work.
void InsertOutput(HWND edit, const char* text, int length) {
    std::wstring units = Widen(text, length);
    const wchar_t* rest = units.c_str();
    int count = static_cast<int>(units.size());
    for (int tries = 0; count > 0 && tries < 3; ++tries) {
        if (WouldOverflow(edit, count))
            TrimTranscript();
        int inserted = InsertOnce(edit, rest, count);
        rest += inserted;
        count -= inserted;
    }
}

// Output (UTF-8, complete characters) into the console: what passes the bound to the kept
// text, the rest inserted; then the prompt, and the listener.
void ShowOutput(HWND edit, const char* output, int32_t length) {
    int passing = OutputPassingBound(output, length, TextLength(edit), ConsoleTextLimit,
                                     ConsoleInsertLimit, ConsoleFloodBytes);
    if (passing > 0 && !KeepOutputPassingBound(edit, output, passing))
        passing = 0;
    InsertOutput(edit, output + passing, length - passing);
    PromptShown = OutputEndsWithPrompt(&PumpScan);
    if (PromptShown) {
        UpdateInputAnchor(edit);
        ToplevelPrompted = true;
    }
    if (ChunkListener)
        ChunkListener(output, length, PromptShown);
}

// Bytes held for the rest of a character that has not come: shown as they are.
void ShowHeldBytesWhenStale(HWND edit) {
    if (PumpStream.heldLength == 0 || GetTickCount() - HeldSince < HeldBytesMilliseconds)
        return;
    std::string held = FlushUtf8Stream(&PumpStream);
    ShowOutput(edit, held.data(), static_cast<int32_t>(held.size()));
}

} // namespace

void ListenToOutput(OutputListener onChunk, AnswerListener onAnswerBegins) {
    ChunkListener = onChunk;
    AnswerBeginsListener = onAnswerBegins;
}

void UpdateInputAnchor(HWND edit) {
    InputAnchorLine = LineFromChar(edit, OutputEnd);
}

void PumpOutput() {
    HWND edit = GetTranscriptEdit();
    // Before the output it may bring is filtered.
    uint32_t wakeLines = WakeLinesSent();
    if (wakeLines != WakeLinesNoted) {
        WakeLinesNoted = wakeLines;
        NoteWakeLine(&PumpScan);
    }
    int read = ReadInterpreterOutput();
    NotePollResult(read);
    if (read == 0) {
        ShowHeldBytesWhenStale(edit);
        return;
    }
    // Filtered in place: the kept bytes never run ahead of the ones read.
    char* output = &TakenOutput[0];
    int length = FilterOutput(&PumpScan, output, read, output);
    if (length == 0)
        return;
    bool wasHolding = PumpStream.heldLength > 0;
    std::string complete = TakeCompleteUtf8(&PumpStream, output, length);
    if (PumpStream.heldLength > 0 && !wasHolding)
        HeldSince = GetTickCount();
    if (!complete.empty())
        ShowOutput(edit, complete.data(), static_cast<int32_t>(complete.size()));
}

void NoteTextSent() {
    OutputEnd = TextLength(GetTranscriptEdit());
    PromptShown = false;
    BeginAnswer(&PumpScan);
    NoteAnswerBegins();
    NoteInputSent();
}

void AddConsoleNote(const char* line) {
    HWND edit = GetTranscriptEdit();
    if (!edit)
        return;
    if (OutputEnd > TextLength(edit))
        OutputEnd = TextLength(edit);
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
    if (!held.empty())
        ShowOutput(edit, held.data(), static_cast<int32_t>(held.size()));
    AddConsoleNote(line);
    PromptShown = false;
    // What follows is the new toplevel's banner; a wake line may have gone to it meanwhile.
    bool wakePending = PumpScan.wakePending;
    PumpScan = {};
    PumpScan.wakePending = wakePending;
    NoteAnswerBegins();
}

int TrimTranscript() {
    HWND edit = GetTranscriptEdit();
    // A transcript too large to copy is left as it is rather than ending the program.
    std::string text;
    if (!ReadTextRange(edit, 0, -1, &text))
        return 0;
    int32_t kept = TrimKeepPosition(text.data(), static_cast<int32_t>(text.size()));
    if (kept > 0)
        RemoveConsoleHead(edit, text.data(), kept);
    InvalidateRect(edit, nullptr, TRUE);
    return 0;
}

void MakeRoomFor(int characters) {
    HWND edit = GetTranscriptEdit();
    if (edit && WouldOverflow(edit, characters))
        TrimTranscript();
}

void RedrawTranscript() {
    InvalidateRect(GetTranscriptEdit(), nullptr, TRUE);
}
