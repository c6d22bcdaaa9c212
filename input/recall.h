// A failed phrase brought back to the input after its error: shown as recalled (a tint under
// it and a word in the status bar) until it is edited or sent, its error's span selected for
// mending; a whole phrase typed over that span goes alone. Workspace > "After an error" chooses
// between bringing it back at once and an empty prompt with it one Up away. User-interface
// thread only.
#pragma once

#include "input/history.h"

#include <cstdint>
#include <string>

// The setting, kept in the registry with the console's others: true (the default) brings the
// failed phrase back after the error's prompt, false leaves the prompt empty.
extern bool BringFailedPhraseBack;
// Reads the kept setting and checks its menu item.
void LoadAfterErrorSetting();
// The menu's choice: kept at once, and its item checked.
void ChooseAfterError(bool bringBack);

// `entry` failed with characters n to m (m excluded) of its text (its lines joined with CR LF)
// reported: it is remembered with its span and, by the setting, recalled after the prompt now
// shown with the span selected. A null entry (nothing was ever sent) still places the
// selection.
void ShowFailedPhrase(HistoryNode* entry, int32_t n, int32_t m);
// The same, but never recalled whatever the setting: the input holds text of the user's. The
// next Up brings the failed phrase back.
void KeepFailedPhraseUpAway(HistoryNode* entry, int32_t n, int32_t m);
// `entry` was just recalled into the input (Ctrl+P, Up, ...): when it is the remembered failed
// phrase, it shows as recalled with its span selected again; otherwise any recall state ends.
void NoteRecalledEntry(HistoryNode* entry);

// The first edit of the recalled phrase: its tint and status word go (cheap when none shows).
void EndRecallTint();
// The recall is over: sent, cleared, or its toplevel replaced.
void ForgetRecall();
// At Enter, with the input `input` complete: when the recalled phrase's span was typed over
// with a whole phrase, that phrase is put in *typed, to go alone; else false.
bool TakePhraseTypedOverRecall(const std::string& input, std::string* typed);
