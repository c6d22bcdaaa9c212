// The trim of a full console: the text it removes goes to the kept text, written there straight
// from the control, and OutputEnd, the backfill's place and the selection stay on their text.
#include "console/trim.h"

#include "console/backfill.h"
#include "console/kept_text.h"
#include "console/output_scan.h"
#include "console/transcript.h"
#include "ground/edit_control.h"

#include <cstdint>

namespace {

int64_t ByteBound(HWND edit) {
    int64_t limit = TextLimit(edit);
    return limit < ConsoleTextLimit ? limit : ConsoleTextLimit;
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
    MoveBackfillAfterTrim(units);
    SetSelection(edit, PositionAfterTrim(userStart, units), PositionAfterTrim(userEnd, units));
    ScrollCaretIntoView(edit);
}

} // namespace

bool WouldOverflow(HWND edit, int bytes) {
    return static_cast<int64_t>(TextLength(edit)) + bytes > ByteBound(edit) ||
           LineCount(edit) > ConsoleLineLimit;
}

void KeepConsoleOutput(HWND edit) {
    int before = TextLength(edit);
    if (OutputEnd > before)
        OutputEnd = before;
    if (OutputEnd > 0)
        RemoveConsoleHead(edit, OutputEnd);
    else
        KeepConsoleText(nullptr, 0); // the backfill alone
}

int TrimTranscript() {
    HWND edit = GetTranscriptEdit();
    int32_t length = TextLength(edit);
    const char* text = TextInPlace(edit, 0, -1);
    if (!text)
        return 0;
    // Too many lines: the newest ConsoleLinesKept stay, and half the bytes go when they are
    // too many too.
    int lines = LineCount(edit);
    int32_t kept = 0;
    if (lines < ConsoleLineLimit ||
        static_cast<int64_t>(length) + ConsolePieceBytes > ByteBound(edit))
        kept = TrimKeepPosition(text, length);
    if (lines >= ConsoleLineLimit) {
        int oldestKept = LineIndex(edit, lines - ConsoleLinesKept);
        if (oldestKept > kept)
            kept = oldestKept;
    }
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
