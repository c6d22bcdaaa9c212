// Paste: the clipboard's text into the input area, as if typed.
#pragma once

#include <cstdint>

// Inserts the clipboard's text at the caret in one step (at the end of the input when the
// selection starts in the prompt or the output), line breaks as CR LF, and reads CurrentInput
// back. At a prompt, each finished line that ends a phrase (SplitPastedPhrases) then sends
// that phrase, one at a time, each at the prompt after the answer before, as Enter would
// have; what the paste leaves unfinished stays in the input. Without text on the clipboard it
// does nothing. 1 when text was inserted.
int PasteClipboard();
// At the prompt after an answer (`failed`: it reported an error at characters n to m of its
// phrase): while a paste's phrases wait, the next goes. After the last one's answer, the paste's
// unfinished rest stands in the input, the first phrase that failed one Up away; with no rest,
// that phrase comes back as any failed phrase does (ShowFailedPhrase). True while a paste was
// running; false otherwise, and the answer is the caller's to show.
bool ContinuePaste(bool failed, int32_t n, int32_t m);
// Drops what a paste still holds: its toplevel was replaced.
void DropPastedPhrases();
