// The backfill: the older part of a large output, still to go in in front of the part of it
// shown, a piece a poll without new output, newest first, while the window keeps answering.
// The session is the kept text, the console before the backfill's place, the backfill, then
// the console from its place on.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// Whether output waits in the backfill, and how many bytes.
bool BackfillWaiting();
int64_t BackfillBytes();
// The most that waits: output that comes faster than the console shows it would pile up in
// the backfill without end, since it goes in only at polls that bring nothing new. Past it,
// what waits and the console's output go to the kept text, as a flood's older part does.
constexpr int64_t BackfillCapBytes = 8 << 20;
// The backfill becomes *older then output[0..length), to go in at console position `at`;
// *olderStyles are the styles of *older (nothing while they are all plain). Both are taken,
// not copied: they may hold megabytes. The polls run fast until it is in.
void StartBackfill(std::string* older, std::string* olderStyles, const char* output, int32_t length,
                   int at);
// Bytes [from, from + length) of the backfill take `style`.
void StyleBackfill(int64_t from, int64_t length, uint8_t style);
// The backfill's place follows an insertion of `inserted` bytes at `at`, or a trim of the
// console's first `units`.
void MoveBackfillAfterInsertion(int at, int inserted);
void MoveBackfillAfterTrim(int32_t units);
// Keeps text[0..kept), the console's first bytes where the control holds them, with the
// backfill in its place when it stands among them.
void KeepConsoleText(const char* text, int32_t kept);
// A new large output comes while an older one is going in: what of the older is shown (from
// the backfill's place to OutputEnd) leaves the console and joins its waiting part in *older,
// so that one backfill in front of the new output's newest piece keeps the order. False when
// the console's text could not be copied: nothing changed. *olderStyles gets their styles, or
// nothing while they are all plain.
bool TakeBackShownBackfill(HWND edit, std::string* older, std::string* olderStyles);
// The newest piece of the backfill goes in at its place, after a trim when it would pass the
// bound.
void ShowBackfillPiece(HWND edit);
