// The backfill of a large output: its older part waits here and goes in a piece a tick, newest
// first, in front of the part shown; a trim that reaches it sends it to the kept text in its
// place.
#include "console/backfill.h"

#include "appearance/appearance.h"
#include "console/kept_text.h"
#include "console/output_pump.h"
#include "console/output_scan.h"
#include "console/poll.h"
#include "console/transcript.h"
#include "console/trim.h"
#include "ground/code_view.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The older part of a large output still to go in, at unit BackfillAt. Empty when nothing
// waits. BackfillStyles holds the styles of its bytes, one a byte, or nothing while they are
// all plain.
std::string Backfill;
int BackfillAt;
std::string BackfillStyles;

} // namespace

bool BackfillWaiting() {
    return !Backfill.empty();
}

int64_t BackfillBytes() {
    return static_cast<int64_t>(Backfill.size());
}

void StartBackfill(std::string* older, std::string* olderStyles, const char* output, int32_t length,
                   int at) {
    Backfill.clear();
    Backfill.swap(*older);
    Backfill.append(output, static_cast<size_t>(length));
    BackfillStyles.clear();
    BackfillStyles.swap(*olderStyles);
    if (!BackfillStyles.empty())
        BackfillStyles.resize(Backfill.size(), '\0');
    BackfillAt = at;
    NoteOutputPending(true);
}

void StyleBackfill(int64_t from, int64_t length, uint8_t style) {
    if (from < 0 || from + length > static_cast<int64_t>(Backfill.size()))
        return;
    if (BackfillStyles.size() != Backfill.size())
        BackfillStyles.assign(Backfill.size(), '\0');
    std::memset(&BackfillStyles[static_cast<size_t>(from)], style, static_cast<size_t>(length));
}

void MoveBackfillAfterInsertion(int at, int inserted) {
    if (!Backfill.empty() && BackfillAt > at)
        BackfillAt += inserted;
}

void MoveBackfillAfterTrim(int32_t units) {
    BackfillAt = PositionAfterTrim(BackfillAt, units);
}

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

bool TakeBackShownBackfill(HWND edit, std::string* older, std::string* olderStyles) {
    if (OutputEnd > CodeViewTextLength(edit))
        OutputEnd = CodeViewTextLength(edit);
    std::string shown;
    if (BackfillAt > OutputEnd || !CodeViewText(edit, BackfillAt, OutputEnd, &shown))
        return false;
    std::string shownStyles;
    if (ColouringOn)
        CodeViewStyles(edit, BackfillAt, OutputEnd, &shownStyles);
    if (shownStyles.find_first_not_of('\0') != std::string::npos || !BackfillStyles.empty()) {
        *olderStyles = BackfillStyles.empty() ? std::string(Backfill.size(), '\0') : BackfillStyles;
        *olderStyles += shownStyles;
    }
    int from = BackfillAt;
    int removed = OutputEnd - BackfillAt;
    int userStart = 0;
    int userEnd = 0;
    CodeViewSelection(edit, &userStart, &userEnd);
    CodeViewSetSelection(edit, from, OutputEnd);
    CodeViewReplaceSelection(edit, "", false);
    auto after = [&](int position) {
        return position >= from + removed ? position - removed
                                          : (position > from ? from : position);
    };
    CodeViewSetSelection(edit, after(userStart), after(userEnd));
    OutputEnd = from;
    // Moved, not copied: the backfill may hold megabytes.
    older->swap(Backfill);
    older->append(shown);
    Backfill.clear();
    BackfillStyles.clear();
    return true;
}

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
        CodeViewSetStyles(edit, at, reinterpret_cast<const uint8_t*>(pieceStyles.data()), count);
    if (CodeViewLineCount(edit) > ConsoleLineLimit)
        TrimTranscript();
    NoteOutputPending(!Backfill.empty());
}

void ShowPendingOutput() {
    HWND edit = GetTranscriptEdit();
    while (edit && !Backfill.empty())
        ShowBackfillPiece(edit);
}
