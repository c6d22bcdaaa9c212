// Every decision of the console's editor, one row per case: the event, the caret's facts and
// the action. The input starts at 102 on a prompt line that starts at 100 ("# " before it).
#include "input/edit_decision.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t Prompt = 100;
// Computed from PromptWidth, so the places below follow if the prompt's width changes.
constexpr int32_t Input = Prompt + PromptWidth;

enum Place {
    AtInputStart,     // caret just after the prompt
    InInput,          // caret inside the prompt line's input
    OnPromptMark,     // caret at column 1 of the prompt line
    InOutput,         // caret on a line of output above the prompt
    OnLaterLine,      // caret inside the phrase's second line
    AtLaterLineStart, // caret at the start of the second line
    OutputToInput,    // selection from the output into the input
    PromptToInput,    // selection from column 0 of the prompt line into the input
    InputSelection,   // selection inside the input
    OutputSelection,  // selection inside the output
    InOneLineInput,   // caret inside an input of one line: its first and its last
    OnLastLine,       // caret inside the phrase's second and last line
};

EditFacts Facts(Place place) {
    EditFacts facts{Input, Input, Input, Prompt, Input + 10, true,
                    false, false, false, false,  false};
    auto caret = [&](int32_t at, int32_t lineStart, int32_t lineEnd) {
        facts.selectionStart = facts.selectionEnd = at;
        facts.lineStart = lineStart;
        facts.lineEnd = lineEnd;
    };
    switch (place) {
    case AtInputStart:
        break;
    case InInput:
        caret(Input + 4, Prompt, Input + 10);
        break;
    case OnPromptMark:
        caret(Prompt + 1, Prompt, Input + 10);
        break;
    case InOutput:
        caret(50, 40, 60);
        break;
    case OnLaterLine:
        caret(Input + 15, Input + 12, Input + 20);
        break;
    case AtLaterLineStart:
        caret(Input + 12, Input + 12, Input + 20);
        break;
    case OutputToInput:
        caret(50, 40, 60);
        facts.selectionEnd = Input + 3;
        break;
    case PromptToInput:
        caret(Prompt, Prompt, Input + 10);
        facts.selectionEnd = Input + 3;
        break;
    case InputSelection:
        caret(Input + 1, Prompt, Input + 10);
        facts.selectionEnd = Input + 3;
        break;
    case OutputSelection:
        caret(50, 40, 60);
        facts.selectionEnd = 55;
        break;
    case InOneLineInput:
        caret(Input + 4, Prompt, Input + 10);
        facts.onLastLine = true;
        break;
    case OnLastLine:
        caret(Input + 15, Input + 12, Input + 20);
        facts.onLastLine = true;
        break;
    }
    return facts;
}

// The state around an event that does not depend on the caret's place. The defaults are no key
// held, a prompt shown and no search, so a row names only what differs.
struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool promptShown = true;
    bool searching = false; // a history search runs
};
constexpr Modifiers None{};
constexpr Modifiers Ctrl{true, false, true};
constexpr Modifiers Shift{false, true, true};
constexpr Modifiers Computing{false, false, false}; // no prompt since the last send
// The prompt flag has to be written out here to reach the fourth member, the search.
constexpr Modifiers Searching{false, false, true, true};
constexpr Modifiers SearchingCtrl{true, false, true, true};
constexpr Modifiers SearchingShift{false, true, true, true};

using M = EditMessage;
using A = EditAction;

// One case of the table. The code is a character for Char, a key code for KeyDown and KeyUp, and 0
// for Paste, Cut and Clear, which carry none.
struct Row {
    const char* name;
    EditMessage message;
    int32_t code;
    Place place;
    Modifiers modifiers;
    EditAction action;
};

const Row Rows[] = {
    // Enter and line breaks.
    {"Enter at a prompt", M::Char, '\r', InInput, None, A::EnterPhraseLine},
    {"Enter on an earlier line", M::Char, '\r', OnLaterLine, None, A::EnterPhraseLine},
    {"Enter in the output", M::Char, '\r', InOutput, None, A::EnterPhraseLine},
    {"Enter while the toplevel computes or reads", M::Char, '\r', InInput, Computing,
     A::EnterProgramLine},
    {"Ctrl+Enter", M::Char, '\n', InInput, Ctrl, A::NewInputLine},
    {"Ctrl+Enter in the output", M::Char, '\n', InOutput, Ctrl, A::NewInputLine},
    // Characters.
    {"letter in the input", M::Char, 'a', InInput, None, A::PassOn},
    {"letter at the input start", M::Char, 'a', AtInputStart, None, A::PassOn},
    {"letter over an input selection", M::Char, 'a', InputSelection, None, A::PassOn},
    {"letter in the output goes to the end", M::Char, 'a', InOutput, None, A::TypeAtEnd},
    {"letter on the prompt mark goes to the end", M::Char, 'a', OnPromptMark, None, A::TypeAtEnd},
    {"letter over output and input replaces the input's part", M::Char, 'a', OutputToInput, None,
     A::ClipToInput},
    {"letter over the prompt replaces the input's part", M::Char, 'a', PromptToInput, None,
     A::ClipToInput},
    {"letter over an output selection goes to the end", M::Char, 'a', OutputSelection, None,
     A::TypeAtEnd},
    {"Esc clears the input", M::Char, 27, InInput, None, A::ClearInput},
    {"Esc in the output clears the input too", M::Char, 27, InOutput, None, A::ClearInput},
    {"Esc while computing clears the program's input", M::Char, 27, InInput, Computing,
     A::ClearInput},
    {"tab in the output goes to the end", M::Char, '\t', InOutput, None, A::TypeAtEnd},
    {"tab in the input completes", M::Char, '\t', InInput, None, A::Complete},
    {"tab while computing is program input", M::Char, '\t', InInput, Computing, A::PassOn},
    {"letter while computing is type-ahead", M::Char, 'a', InInput, Computing, A::PassOn},
    {"other control character", M::Char, 1, InOutput, Ctrl, A::PassOn},
    // Backspace.
    {"Backspace at the input start", M::Char, '\b', AtInputStart, None, A::Consume},
    {"Backspace in the input", M::Char, '\b', InInput, None, A::PassOn},
    {"Backspace at a later line's start joins it", M::Char, '\b', AtLaterLineStart, None,
     A::PassOn},
    {"Backspace in the output", M::Char, '\b', InOutput, None, A::Consume},
    {"Backspace on an input selection", M::Char, '\b', InputSelection, None, A::PassOn},
    {"Backspace on a selection into the output", M::Char, '\b', OutputToInput, None,
     A::ClipToInput},
    {"Backspace on a selection over the prompt", M::Char, '\b', PromptToInput, None,
     A::ClipToInput},
    {"Backspace on an output selection", M::Char, '\b', OutputSelection, None, A::Consume},
    // Clipboard characters and messages.
    {"Ctrl+V", M::Char, 22, InInput, Ctrl, A::Paste},
    {"Ctrl+V in the output", M::Char, 22, InOutput, Ctrl, A::Paste},
    {"Ctrl+X of an input selection", M::Char, 24, InputSelection, Ctrl, A::PassOn},
    {"Ctrl+X of a selection over the prompt", M::Char, 24, PromptToInput, Ctrl, A::ClipToInput},
    {"Ctrl+X of an output selection", M::Char, 24, OutputSelection, Ctrl, A::Consume},
    {"Ctrl+C character copies", M::Char, 3, OutputToInput, Ctrl, A::PassOn},
    {"WM_PASTE", M::Paste, 0, InInput, None, A::Paste},
    {"WM_PASTE over the prompt", M::Paste, 0, PromptToInput, None, A::Paste},
    {"WM_CUT of an input selection", M::Cut, 0, InputSelection, None, A::PassOn},
    {"WM_CUT of a selection into the output", M::Cut, 0, OutputToInput, None, A::ClipToInput},
    {"WM_CLEAR of a selection over the prompt", M::Clear, 0, PromptToInput, None, A::ClipToInput},
    {"WM_CLEAR of an output selection", M::Clear, 0, OutputSelection, None, A::Consume},
    {"WM_CLEAR of an input selection", M::Clear, 0, InputSelection, None, A::PassOn},
    {"Shift+Insert", M::KeyDown, KeyInsert, InInput, Shift, A::Paste},
    {"Shift+Insert key-up", M::KeyUp, KeyInsert, InInput, Shift, A::Consume},
    {"Ctrl+Insert copies", M::KeyDown, KeyInsert, OutputToInput, Ctrl, A::PassOn},
    {"Insert alone", M::KeyDown, KeyInsert, InInput, None, A::PassOn},
    // Delete.
    {"Delete at the input start", M::KeyDown, KeyDelete, AtInputStart, None, A::PassOn},
    {"Delete on the prompt mark", M::KeyDown, KeyDelete, OnPromptMark, None, A::Consume},
    {"Delete in the output", M::KeyDown, KeyDelete, InOutput, None, A::Consume},
    {"Delete key-up in the output", M::KeyUp, KeyDelete, InOutput, None, A::Consume},
    {"Delete of a selection over the prompt", M::KeyDown, KeyDelete, PromptToInput, None,
     A::ClipToInput},
    {"Delete key-up of a selection over the prompt", M::KeyUp, KeyDelete, PromptToInput, None,
     A::Consume},
    {"Delete of an output selection", M::KeyDown, KeyDelete, OutputSelection, None, A::Consume},
    {"Shift+Delete of a selection into the output", M::KeyDown, KeyDelete, OutputToInput, Shift,
     A::ClipToInput},
    {"Shift+Delete of an input selection", M::KeyDown, KeyDelete, InputSelection, Shift, A::PassOn},
    // Home.
    {"Home on the prompt line", M::KeyDown, KeyHome, InInput, None, A::HomeToInputStart},
    {"Home at the input start", M::KeyDown, KeyHome, AtInputStart, None, A::HomeToInputStart},
    {"Home key-up on the prompt line", M::KeyUp, KeyHome, InInput, None, A::Consume},
    {"Shift+Home on the prompt line", M::KeyDown, KeyHome, InInput, Shift, A::SelectToInputStart},
    {"Home on the prompt mark", M::KeyDown, KeyHome, OnPromptMark, None, A::PassOn},
    {"Home on a later line", M::KeyDown, KeyHome, OnLaterLine, None, A::PassOn},
    {"Home in the output", M::KeyDown, KeyHome, InOutput, None, A::PassOn},
    {"Ctrl+Home", M::KeyDown, KeyHome, InInput, Ctrl, A::PassOn},
    // Arrows.
    {"Left at the input start", M::KeyDown, KeyLeft, AtInputStart, None, A::Consume},
    {"Left key-up at the input start", M::KeyUp, KeyLeft, AtInputStart, None, A::Consume},
    {"Left in the input", M::KeyDown, KeyLeft, InInput, None, A::PassOn},
    {"Left at a later line's start", M::KeyDown, KeyLeft, AtLaterLineStart, None, A::PassOn},
    {"Left in the output", M::KeyDown, KeyLeft, InOutput, None, A::Consume},
    {"Right on the prompt mark", M::KeyDown, KeyRight, OnPromptMark, None, A::Consume},
    {"Right at the input start", M::KeyDown, KeyRight, AtInputStart, None, A::PassOn},
    {"Right in the output", M::KeyDown, KeyRight, InOutput, None, A::Consume},
    {"Up on the prompt line recalls", M::KeyDown, KeyUp, InInput, None, A::RecallOlder},
    {"Up at the input start recalls", M::KeyDown, KeyUp, AtInputStart, None, A::RecallOlder},
    {"Up key-up on the prompt line", M::KeyUp, KeyUp, InInput, None, A::Consume},
    {"Up on the prompt line while computing", M::KeyDown, KeyUp, InInput, Computing, A::Consume},
    {"Shift+Up on the prompt line", M::KeyDown, KeyUp, InInput, Shift, A::Consume},
    {"Up on the prompt mark", M::KeyDown, KeyUp, OnPromptMark, None, A::Consume},
    {"Up on a later line", M::KeyDown, KeyUp, OnLaterLine, None, A::PassOn},
    {"Up in the output", M::KeyDown, KeyUp, InOutput, None, A::Consume},
    {"Down on a longer input's first line", M::KeyDown, KeyDown, InInput, None, A::PassOn},
    {"Down on a one-line input recalls", M::KeyDown, KeyDown, InOneLineInput, None, A::RecallNewer},
    {"Down key-up on a one-line input", M::KeyUp, KeyDown, InOneLineInput, None, A::Consume},
    {"Down on the input's last line recalls", M::KeyDown, KeyDown, OnLastLine, None,
     A::RecallNewer},
    {"Shift+Down on the last line selects", M::KeyDown, KeyDown, OnLastLine, Shift, A::PassOn},
    {"Down on the last line while computing", M::KeyDown, KeyDown, OnLastLine, Computing,
     A::PassOn},
    {"Down on a later line", M::KeyDown, KeyDown, OnLaterLine, None, A::PassOn},
    {"Down in the output", M::KeyDown, KeyDown, InOutput, None, A::Consume},
    // History, help and interrupt.
    {"Ctrl+P", M::KeyDown, 'P', InInput, Ctrl, A::RecallOlder},
    {"Ctrl+P key-up", M::KeyUp, 'P', InInput, Ctrl, A::Consume},
    {"P alone", M::KeyDown, 'P', InInput, None, A::PassOn},
    {"Ctrl+N", M::KeyDown, 'N', InInput, Ctrl, A::RecallNewer},
    {"N alone", M::KeyDown, 'N', InInput, None, A::PassOn},
    {"F1", M::KeyDown, KeyF1, InOutput, None, A::WordHelp},
    {"F1 key-up", M::KeyUp, KeyF1, InOutput, None, A::PassOn},
    {"Ctrl+Break", M::KeyDown, KeyCancel, InInput, Ctrl, A::Interrupt},
    {"Ctrl+Break while computing", M::KeyDown, KeyCancel, InInput, Modifiers{true, false, false},
     A::Interrupt},
    {"Ctrl+Break key-up", M::KeyUp, KeyCancel, InInput, Ctrl, A::Consume},
    {"Ctrl+C without a selection", M::KeyDown, 'C', InInput, Ctrl, A::Interrupt},
    {"Ctrl+C with a selection copies", M::KeyDown, 'C', OutputToInput, Ctrl, A::PassOn},
    {"C alone", M::KeyDown, 'C', InInput, None, A::PassOn},
    {"End goes to the control", M::KeyDown, 0x23, InOutput, None, A::PassOn},
    // The history search: Ctrl+R starts it at a prompt only.
    {"Ctrl+R", M::KeyDown, 'R', InInput, Ctrl, A::SearchOlder},
    {"Ctrl+R in the output", M::KeyDown, 'R', InOutput, Ctrl, A::SearchOlder},
    {"Ctrl+R released", M::KeyUp, 'R', InInput, Ctrl, A::Consume},
    {"Ctrl+R while computing", M::KeyDown, 'R', InInput, {true, false, false}, A::PassOn},
    {"R alone", M::KeyDown, 'R', InInput, None, A::PassOn},
    {"Ctrl+G without a search", M::KeyDown, 'G', InInput, Ctrl, A::PassOn},
    {"searching: Ctrl+R again", M::KeyDown, 'R', InInput, SearchingCtrl, A::SearchOlder},
    {"searching: a letter", M::Char, 'a', InOutput, Searching, A::SearchType},
    {"searching: Backspace", M::Char, '\b', AtInputStart, Searching, A::SearchErase},
    {"searching: Enter keeps", M::Char, '\r', InInput, Searching, A::SearchKeep},
    {"searching: Esc keeps", M::Char, 27, InInput, Searching, A::SearchKeep},
    {"searching: the Esc key itself", M::KeyDown, 0x1B, InInput, Searching, A::Consume},
    {"searching: Ctrl+G restores", M::KeyDown, 'G', InInput, SearchingCtrl, A::SearchRestore},
    {"searching: the Ctrl+R character", M::Char, 18, InInput, SearchingCtrl, A::Consume},
    {"searching: the Ctrl+G character", M::Char, 7, InInput, SearchingCtrl, A::Consume},
    {"searching: Left ends it", M::KeyDown, KeyLeft, InInput, Searching, A::SearchEnd},
    {"searching: Delete ends it", M::KeyDown, KeyDelete, InInput, Searching, A::SearchEnd},
    {"searching: Ctrl+P ends it", M::KeyDown, 'P', InInput, SearchingCtrl, A::SearchEnd},
    {"searching: Shift+Insert ends it", M::KeyDown, KeyInsert, InInput, SearchingShift,
     A::SearchEnd},
    {"searching: Tab ends it", M::Char, '\t', InInput, Searching, A::SearchEnd},
    {"searching: Ctrl+V ends it", M::Char, 22, InInput, SearchingCtrl, A::SearchEnd},
    {"searching: a paste message ends it", M::Paste, 0, InInput, Searching, A::SearchEnd},
    {"searching: Ctrl+Break still interrupts", M::KeyDown, KeyCancel, InInput, Searching,
     A::Interrupt},
    {"searching: Left released", M::KeyUp, KeyLeft, InInput, Searching, A::PassOn},
};

// Runs the table with all facts filled in. The row's modifiers are laid over the facts of its
// place, since Facts knows nothing of them.
TEST(EditDecision, EveryRow) {
    for (const Row& row : Rows) {
        // Adds the row's name to a failure's message. The checks do not stop the loop, so one run
        // reports every row that fails.
        SCOPED_TRACE(row.name);
        // Built anew for each row, so no flag carries over from the row before.
        EditFacts facts = Facts(row.place);
        facts.ctrl = row.modifiers.ctrl;
        facts.shift = row.modifiers.shift;
        facts.promptShown = row.modifiers.promptShown;
        facts.historySearch = row.modifiers.searching;
        // Compared as numbers, so a failure prints the two enumerators' values, and the trace
        // above tells which row it was.
        EXPECT_EQ(static_cast<int>(DecideEdit(row.message, row.code, facts)),
                  static_cast<int>(row.action));
    }
}

// Facts left unmeasured never change a decision: every row decides the same with the facts
// FactsNeeded does not name set to nonsense.
TEST(EditDecision, UnmeasuredFactsChangeNothing) {
    // Repeats the table with some facts spoiled. The expected actions are the same as in EveryRow,
    // so a row that fails only here points to a fact DecideEdit reads and FactsNeeded does not ask
    // for.
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.name);
        EditFacts facts = Facts(row.place);
        facts.ctrl = row.modifiers.ctrl;
        facts.shift = row.modifiers.shift;
        facts.promptShown = row.modifiers.promptShown;
        facts.historySearch = row.modifiers.searching;
        // The answer depends on the message and the code alone, not on the caret or the modifiers.
        // It must therefore cover what the decision may read in any state: if one row for a key
        // needs the caret's line, the key needs it in its other rows too.
        int needed = FactsNeeded(row.message, row.code);
        // No position in the table is negative, so a decision that compares -7 with a real offset
        // is likely to come out differently.
        if (!(needed & NeedCaretLine))
            facts.lineStart = facts.lineEnd = -7;
        // The input's start is spoiled along with the selection, because the two are measured
        // under one flag.
        if (!(needed & NeedCaret))
            facts.selectionStart = facts.selectionEnd = facts.inputStart = -7;
        // The right side is read first, so both flags become the opposite of the row's ctrl: a row
        // with Ctrl alone ends with neither held, a row with no key held ends with both. The
        // prompt and search flags have no bit tested here and keep the row's values.
        if (!(needed & NeedModifiers))
            facts.ctrl = facts.shift = !facts.ctrl;
        EXPECT_EQ(static_cast<int>(DecideEdit(row.message, row.code, facts)),
                  static_cast<int>(row.action));
    }
}

// Ctrl+Break also makes the Ctrl+C character, which must not copy the user's selection.
TEST(EditDecision, CtrlBreakCharacterIsDropped) {
    // A selection inside the input, where the Ctrl+C character would otherwise be passed on and
    // copy it.
    EditFacts facts = Facts(InputSelection);
    facts.ctrl = true;
    // Tells the decision that the next character 3 comes from Ctrl+Break and not from the user's
    // Ctrl+C. The two look the same by code and modifiers.
    facts.breakCharPending = true;
    EXPECT_EQ(static_cast<int>(A::Consume), static_cast<int>(DecideEdit(M::Char, 3, facts)));
    // The test clears the flag itself. All other facts stay as they were, so the flag alone
    // accounts for the different action below.
    facts.breakCharPending = false;
    EXPECT_EQ(static_cast<int>(A::PassOn), static_cast<int>(DecideEdit(M::Char, 3, facts)));
}

} // namespace
