// What the console's editor does with one key, character or edit message: a pure decision
// from the event and the caret's facts, so every rule of the input area is one table. The
// text before the input start (the output and the prompt) is read-only for the user; the
// Win32 layer measures the facts, asks here, and applies the action.
#pragma once

#include "console/output_scan.h"

#include <cstdint>

// The messages the editor decides on; any other message is passed on unseen.
enum class EditMessage { Char, KeyDown, KeyUp, Paste, Cut, Clear };

// Virtual-key codes the decisions name (the platform's own values, so keys pass through).
constexpr int32_t KeyCancel = 0x03; // Ctrl+Break
constexpr int32_t KeyPageUp = 0x21;
constexpr int32_t KeyEnd = 0x23;
constexpr int32_t KeyHome = 0x24;
constexpr int32_t KeyLeft = 0x25;
constexpr int32_t KeyUp = 0x26;
constexpr int32_t KeyRight = 0x27;
constexpr int32_t KeyDown = 0x28;
constexpr int32_t KeyInsert = 0x2D;
constexpr int32_t KeyDelete = 0x2E;
constexpr int32_t KeyF1 = 0x70;

// Where the caret stands and which modifiers are held. Indexes are character indexes of the
// control. Only the groups FactsNeeded names need be measured.
struct EditFacts {
    int32_t selectionStart; // the lower end of the selection
    int32_t selectionEnd;   // the upper end; equal to the start for a bare caret
    int32_t inputStart;     // the first character the user may change (after output and prompt)
    // Of the line that holds the selection start:
    int32_t lineStart; // its first character
    int32_t lineEnd;   // the index just past its last character
    bool promptShown;  // the toplevel waits for a phrase (else Enter sends program input)
    bool ctrl;
    bool shift;
    // Ctrl+Break was the last key: its Ctrl+C character follows and must not copy.
    bool breakCharPending;
    // A history search (Ctrl+R) runs: characters go to its text, not to the input.
    bool historySearch;
    // The line of the selection start is the console's last, so the input's last.
    bool onLastLine;
};

enum class EditAction {
    PassOn,             // the control does what it always does
    Consume,            // nothing at all
    TypeAtEnd,          // caret to the end of the input, then the control types the character
    NewInputLine,       // a line break inside the phrase (Ctrl+Enter), never a send
    EnterPhraseLine,    // Enter at a prompt: the input is read whole; ";;" sends it
    EnterProgramLine,   // Enter while the toplevel computes or reads: the input goes as typed
    HomeToInputStart,   // caret just after the prompt
    SelectToInputStart, // Shift+Home: selection from the input start to the selection's end
    Paste,              // the clipboard's text through the one paste path
    RecallOlder,        // Ctrl+P, or Up on the input's first line at a prompt
    RecallNewer,        // Ctrl+N, or Down on the input's last line at a prompt
    WordHelp,           // F1: the word under the caret is shown, then the key goes on
    Complete,           // Tab in the input at a prompt: the name before the caret completes
    Interrupt,          // Ctrl+Break, or Ctrl+C with nothing selected
    SearchOlder,        // Ctrl+R at a prompt: starts the history search, or goes older
    SearchType,         // a character for the search text
    SearchErase,        // Backspace in the search text
    SearchKeep,         // Enter or Esc: the search ends, the phrase found stays in the input
    SearchRestore,      // Ctrl+G: the search ends, the input typed before comes back
    SearchEnd,          // a key that moves or edits: the search ends keeping, then the key
                        // is decided again as without a search
    ClearInput,         // Esc: every line of the input goes, undoably; prompt and output stay
    ClipToInput,        // a selection reaching back into the output: its part in the input is
                        // selected, then the control does what it always does
};

// The groups of facts a decision reads, as a mask of these bits: ctrl and shift; the
// selection and the input start; the caret's line. promptShown is always given. The caller
// leaves the rest unmeasured, which keeps plain typing as cheap as in a bare edit control
// (most key-downs and key-ups need nothing, a character only the selection).
constexpr int NeedModifiers = 1;
constexpr int NeedCaret = 2;
constexpr int NeedCaretLine = 4;
int FactsNeeded(EditMessage message, int32_t code);

// The action for `message` with `code` (the character of Char, the virtual key of KeyDown and
// KeyUp, unused otherwise) and the caret's facts.
EditAction DecideEdit(EditMessage message, int32_t code, const EditFacts& facts);
