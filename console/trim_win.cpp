// The trim of a full console: the text it removes goes to the kept text, written there straight
// from the control, and OutputEnd, the backfill's place and the selection stay on their text.
#include "console/trim.h"

#include "console/backfill.h"
#include "console/kept_text.h"
#include "console/output_scan.h"
#include "console/transcript.h"
#include "ground/code_view.h"

#include <cstdint>

namespace {

int64_t ByteBound(HWND edit) {
    int64_t limit = CodeViewTextLimit(edit);
    return limit < ConsoleTextLimit ? limit : ConsoleTextLimit;
}

// Removes the console's first `kept` bytes after keeping them, written to the kept text
// straight from the control (no copy of the console); OutputEnd, BackfillAt and the selection
// stay on their text.
void RemoveConsoleHead(HWND edit, int32_t kept) {
    const char* text = CodeViewTextInPlace(edit, 0, kept);
    if (!text)
        return;
    KeepConsoleText(text, kept);
    int32_t units = kept;
    int userStart = 0;
    int userEnd = 0;
    CodeViewSelection(edit, &userStart, &userEnd);
    CodeViewSetSelection(edit, 0, units);
    CodeViewReplaceSelection(edit, "", false);
    OutputEnd = PositionAfterTrim(OutputEnd, units);
    MoveBackfillAfterTrim(units);
    CodeViewSetSelection(edit, PositionAfterTrim(userStart, units),
                         PositionAfterTrim(userEnd, units));
    CodeViewScrollCaretIntoView(edit);
}

} // namespace

bool WouldOverflow(HWND edit, int bytes) {
    return static_cast<int64_t>(CodeViewTextLength(edit)) + bytes > ByteBound(edit) ||
           CodeViewLineCount(edit) > ConsoleLineLimit;
}

void KeepConsoleOutput(HWND edit) {
    int before = CodeViewTextLength(edit);
    if (OutputEnd > before)
        OutputEnd = before;
    if (OutputEnd > 0)
        RemoveConsoleHead(edit, OutputEnd);
    else
        KeepConsoleText(nullptr, 0); // the backfill alone
}

int TrimTranscript() {
    HWND edit = GetTranscriptEdit();
    int32_t length = CodeViewTextLength(edit);
    const char* text = CodeViewTextInPlace(edit, 0, -1);
    if (!text)
        return 0;
    // Too many lines: the newest ConsoleLinesKept stay, and half the bytes go when they are
    // too many too; but one trim takes at most a piece, and the console trims again when the
    // next insertion would pass its bound. Past the bound of lines, enough go for it to hold.
    int lines = CodeViewLineCount(edit);
    int32_t wanted = 0;
    int32_t least = 0;
    if (lines < ConsoleLineLimit ||
        static_cast<int64_t>(length) + ConsolePieceBytes > ByteBound(edit))
        wanted = TrimKeepPosition(text, length);
    if (lines >= ConsoleLineLimit) {
        int oldestKept = CodeViewLineIndex(edit, lines - ConsoleLinesKept);
        if (oldestKept > wanted)
            wanted = oldestKept;
        least = CodeViewLineIndex(edit, lines - ConsoleLineLimit + 1);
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
    if (OutputEnd > CodeViewTextLength(edit))
        OutputEnd = CodeViewTextLength(edit);
    int kept = CodeViewLineIndex(edit, CodeViewLineFromChar(edit, OutputEnd));
    if (kept > 0)
        RemoveConsoleHead(edit, kept);
    CodeViewScrollToLine(edit, 0);
}

void MakeRoomFor(int characters) {
    HWND edit = GetTranscriptEdit();
    if (edit && WouldOverflow(edit, characters))
        TrimTranscript();
}
