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

int FirstVisibleLine(HWND edit) {
    return static_cast<int>(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
}

// True when `length` more characters would pass the console's bound or the control's limit.
// The trim then runs before the insertion: a control that is full refuses the text, or takes
// part of it, and a trim run inside its own insertion leaves it working on positions that no
// longer exist.
bool WouldOverflow(HWND edit, int length) {
    uint64_t limit = static_cast<uint32_t>(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
    if (limit > static_cast<uint64_t>(ConsoleTextLimit))
        limit = ConsoleTextLimit;
    return static_cast<uint64_t>(TextLength(edit)) + static_cast<uint64_t>(length) > limit;
}

// Removes text[0..kept) from the console, the control's first `kept` characters, after keeping
// it; InputAnchorLine, OutputEnd and the selection stay on their text.
void RemoveConsoleHead(HWND edit, const char* text, int32_t kept) {
    KeepTrimmedText(text, kept);
    int32_t lines = TrimLineShift(text, kept);
    int userStart = 0;
    int userEnd = 0;
    GetSelection(edit, &userStart, &userEnd);
    SetSelection(edit, 0, kept);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
    TrimmedCharacters += kept;
    InputAnchorLine = InputAnchorLine > lines ? InputAnchorLine - lines : 0;
    OutputEnd = PositionAfterTrim(OutputEnd, kept);
    SetSelection(edit, PositionAfterTrim(userStart, kept), PositionAfterTrim(userEnd, kept));
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

// The output before OutputEnd and output[0..passing), which the bound would trim anyway, go
// to the kept text in that order; the console keeps the user's input only. False when the
// console's text could not be copied: nothing moved, the output is inserted whole instead.
bool KeepOutputPassingBound(HWND edit, const char* output, int32_t passing) {
    int before = TextLength(edit);
    if (OutputEnd > before)
        OutputEnd = before;
    if (OutputEnd > 0) {
        // Not through CheckedAlloc: output that cannot be copied stays in the console.
        size_t size = static_cast<size_t>(OutputEnd) + 1;
        char* text = static_cast<char*>(std::calloc(size, 1));
        if (!text)
            return false;
        SendMessageA(edit, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text));
        RemoveConsoleHead(edit, text, static_cast<int32_t>(std::strlen(text)));
        std::free(text);
    }
    KeepTrimmedText(output, passing);
    return true;
}

// One insertion at OutputEnd with the user's selection and view kept; returns the characters
// that went in.
int InsertOnce(HWND edit, const char* text, int length) {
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
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    // A trim inside the call (the control found itself full after all) moved every position;
    // what it took is then counted against the shorter text.
    int removed = TrimmedCharacters - trimmed;
    int inserted = TextLength(edit) - (before - removed);
    if (inserted < 0 || inserted > length)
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
        SendMessageA(edit, EM_SCROLLCARET, 0, 0); // the caret in the input: follow the output
    else
        SendMessageA(edit, EM_LINESCROLL, 0, firstVisible - FirstVisibleLine(edit));
    return inserted;
}

// Inserts text[0..length) at OutputEnd, trimming first when it would not fit. A part refused
// by the control is inserted after a further trim; a few tries bound the work.
void InsertOutput(HWND edit, const char* text, int length) {
    for (int tries = 0; length > 0 && tries < 3; ++tries) {
        if (WouldOverflow(edit, length))
            TrimTranscript();
        int inserted = InsertOnce(edit, text, length);
        text += inserted;
        length -= inserted;
    }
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
    if (read == 0)
        return;
    // Filtered in place: the kept bytes never run ahead of the ones read.
    char* output = &TakenOutput[0];
    int length = FilterOutput(&PumpScan, output, read, output);
    if (length == 0)
        return;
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
    // first, so that the line follows all of it.
    PumpOutput();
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
    int length = TextLength(edit);
    // Not through CheckedAlloc: a transcript too large to copy is left as it is rather than
    // ending the program.
    size_t size = static_cast<size_t>(length) + 10;
    char* text = static_cast<char*>(std::calloc(size, 1));
    if (!text)
        return 0;
    SendMessageA(edit, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text));
    int32_t kept = TrimKeepPosition(text, static_cast<int32_t>(std::strlen(text)));
    if (kept > 0)
        RemoveConsoleHead(edit, text, kept);
    InvalidateRect(edit, nullptr, TRUE);
    std::free(text);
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
