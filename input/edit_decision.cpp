// The editor's rules as one function. The selection start decides: a change must start at or
// after the input start, so the prompt and the output are never typed over, cut or deleted;
// a character typed in older text goes to the end of the input instead of being lost.
#include "input/edit_decision.h"

namespace {

constexpr int32_t CharBackspace = 8;
constexpr int32_t CharLineFeed = 10; // Ctrl+Enter
constexpr int32_t CharReturn = 13;
constexpr int32_t CharCopy = 3;   // Ctrl+C
constexpr int32_t CharPaste = 22; // Ctrl+V
constexpr int32_t CharCut = 24;   // Ctrl+X
constexpr int32_t CharEscape = 27;
constexpr int32_t KeyEscape = 0x1B;

bool HasSelection(const EditFacts& facts) {
    return facts.selectionEnd > facts.selectionStart;
}

bool StartsInInput(const EditFacts& facts) {
    return facts.selectionStart >= facts.inputStart;
}

// The line that holds the input start, i.e. the prompt line at a prompt.
bool OnInputFirstLine(const EditFacts& facts) {
    return facts.lineStart <= facts.inputStart && facts.inputStart <= facts.lineEnd;
}

// A selection that starts in the output or the prompt and reaches into the input: a change
// acts on its part in the input.
bool ReachesIntoInput(const EditFacts& facts) {
    return HasSelection(facts) && !StartsInInput(facts) && facts.selectionEnd > facts.inputStart;
}

// Cut or delete of a selection; with none the control changes nothing but Delete's character
// after the caret, which is input when the caret is.
EditAction RemoveSelection(const EditFacts& facts) {
    if (ReachesIntoInput(facts))
        return EditAction::ClipToInput;
    return StartsInInput(facts) ? EditAction::PassOn : EditAction::Consume;
}

// Removing the selection, or the character before a bare caret.
EditAction Backspace(const EditFacts& facts) {
    if (HasSelection(facts))
        return RemoveSelection(facts);
    return facts.selectionStart > facts.inputStart ? EditAction::PassOn : EditAction::Consume;
}

// A character typed: over a selection reaching into the input it replaces that part; typed in
// older text it goes to the end of the input.
EditAction TypeCharacter(const EditFacts& facts) {
    if (ReachesIntoInput(facts))
        return EditAction::ClipToInput;
    return StartsInInput(facts) ? EditAction::PassOn : EditAction::TypeAtEnd;
}

EditAction DecideChar(int32_t code, const EditFacts& facts) {
    switch (code) {
    case CharReturn:
        return facts.promptShown ? EditAction::EnterPhraseLine : EditAction::EnterProgramLine;
    case CharLineFeed:
        return EditAction::NewInputLine;
    case CharBackspace:
        return Backspace(facts);
    case CharPaste:
        return EditAction::Paste;
    case CharCut:
        return RemoveSelection(facts);
    case CharCopy:
        return facts.breakCharPending ? EditAction::Consume : EditAction::PassOn;
    case CharEscape:
        return EditAction::ClearInput;
    case '\t':
        // Program input takes the tab as typed; a phrase completes.
        if (facts.promptShown && StartsInInput(facts))
            return EditAction::Complete;
        return TypeCharacter(facts);
    default:
        if (code < 32 && code != '\t')
            return EditAction::PassOn; // other control characters type nothing
        return TypeCharacter(facts);
    }
}

EditAction DecideKey(bool down, int32_t code, const EditFacts& facts) {
    switch (code) {
    case KeyCancel:
        return down ? EditAction::Interrupt : EditAction::Consume;
    case 'C':
        if (facts.ctrl && !HasSelection(facts))
            return down ? EditAction::Interrupt : EditAction::Consume;
        return EditAction::PassOn;
    case 'P':
        if (facts.ctrl)
            return down ? EditAction::RecallOlder : EditAction::Consume;
        return EditAction::PassOn;
    case 'N':
        if (facts.ctrl)
            return down ? EditAction::RecallNewer : EditAction::Consume;
        return EditAction::PassOn;
    case 'R':
        // The search walks the phrases sent at prompts; while the toplevel computes it waits.
        if (facts.ctrl && facts.promptShown)
            return down ? EditAction::SearchOlder : EditAction::Consume;
        return EditAction::PassOn;
    case KeyF1:
        return down ? EditAction::WordHelp : EditAction::PassOn;
    case KeyHome:
        if (facts.ctrl || !OnInputFirstLine(facts) || facts.selectionStart < facts.inputStart)
            return EditAction::PassOn;
        if (!down)
            return EditAction::Consume;
        return facts.shift ? EditAction::SelectToInputStart : EditAction::HomeToInputStart;
    case KeyLeft:
        return facts.selectionStart <= facts.inputStart ? EditAction::Consume : EditAction::PassOn;
    case KeyRight:
        return facts.selectionStart < facts.inputStart ? EditAction::Consume : EditAction::PassOn;
    case KeyUp:
        // Nothing above the input's first line is input; the mouse still reaches the output.
        // On that line at a prompt, Up recalls as Ctrl+P does.
        if (facts.lineStart > facts.inputStart)
            return EditAction::PassOn;
        if (down && facts.promptShown && StartsInInput(facts) && !facts.ctrl && !facts.shift)
            return EditAction::RecallOlder;
        return EditAction::Consume;
    case KeyDown:
        if (facts.lineEnd < facts.inputStart)
            return EditAction::Consume;
        // On the input's last line at a prompt, Down recalls as Ctrl+N does.
        if (facts.onLastLine && facts.promptShown && StartsInInput(facts) && !facts.ctrl &&
            !facts.shift)
            return down ? EditAction::RecallNewer : EditAction::Consume;
        return EditAction::PassOn;
    case KeyInsert:
        if (facts.shift && !facts.ctrl)
            return down ? EditAction::Paste : EditAction::Consume;
        return EditAction::PassOn;
    case KeyDelete:
        // Shift+Delete cuts: the same rule as a plain Delete.
        if (!down)
            return StartsInInput(facts) ? EditAction::PassOn : EditAction::Consume;
        return RemoveSelection(facts);
    default:
        return EditAction::PassOn;
    }
}

// While a history search runs, characters belong to it; keys that move or edit end it first.
EditAction DecideSearchChar(int32_t code) {
    switch (code) {
    case CharReturn:
    case CharEscape:
        return EditAction::SearchKeep;
    case CharBackspace:
        return EditAction::SearchErase;
    case CharPaste:
    case CharCut:
    case '\t': // keeps the phrase found, then completes or indents after it
        return EditAction::SearchEnd;
    default:
        // Ctrl+R and Ctrl+G came as keys; their characters, and the others, type nothing.
        return code < 32 ? EditAction::Consume : EditAction::SearchType;
    }
}

EditAction DecideSearchKey(bool down, int32_t code, const EditFacts& facts) {
    switch (code) {
    case 'R':
    case 'G':
        if (!facts.ctrl)
            return EditAction::PassOn;
        if (!down)
            return EditAction::Consume;
        return code == 'R' ? EditAction::SearchOlder : EditAction::SearchRestore;
    case 'P':
    case 'N':
        return facts.ctrl && down ? EditAction::SearchEnd : DecideKey(down, code, facts);
    case KeyEscape:
        return EditAction::Consume; // its character keeps the phrase
    case KeyInsert:
        return facts.shift && !facts.ctrl && down ? EditAction::SearchEnd
                                                  : DecideKey(down, code, facts);
    case KeyPageUp:
    case KeyPageUp + 1:
    case KeyEnd:
    case KeyHome:
    case KeyLeft:
    case KeyUp:
    case KeyRight:
    case KeyDown:
    case KeyDelete:
        return down ? EditAction::SearchEnd : EditAction::PassOn;
    default:
        return DecideKey(down, code, facts);
    }
}

} // namespace

int FactsNeeded(EditMessage message, int32_t code) {
    if (message != EditMessage::KeyDown && message != EditMessage::KeyUp)
        return NeedCaret;
    switch (code) {
    case KeyHome:
        return NeedModifiers | NeedCaret | NeedCaretLine;
    case KeyUp:
    case KeyDown:
        return NeedModifiers | NeedCaret | NeedCaretLine;
    case 'C':
        return NeedModifiers | NeedCaret;
    case 'P':
    case 'N':
    case 'R':
    case 'G':
    case KeyInsert:
        return NeedModifiers;
    case KeyLeft:
    case KeyRight:
    case KeyDelete:
        return NeedCaret;
    default:
        return 0;
    }
}

EditAction DecideEdit(EditMessage message, int32_t code, const EditFacts& facts) {
    if (facts.historySearch) {
        switch (message) {
        case EditMessage::Char:
            return DecideSearchChar(code);
        case EditMessage::KeyDown:
            return DecideSearchKey(true, code, facts);
        case EditMessage::KeyUp:
            return DecideSearchKey(false, code, facts);
        default:
            return EditAction::SearchEnd;
        }
    }
    switch (message) {
    case EditMessage::Char:
        return DecideChar(code, facts);
    case EditMessage::KeyDown:
        return DecideKey(true, code, facts);
    case EditMessage::KeyUp:
        return DecideKey(false, code, facts);
    case EditMessage::Paste:
        return EditAction::Paste;
    case EditMessage::Cut:
    case EditMessage::Clear:
        return RemoveSelection(facts);
    }
    return EditAction::PassOn;
}
