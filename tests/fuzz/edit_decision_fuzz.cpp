// Fuzzes the editor's decision: for any event and caret facts, the prompt and the output are
// never changed by the user (a change that starts before the input start is refused, moved
// to the end, or clipped to the input when it reaches into it), Enter always finishes a line (or
// the history search), and facts that FactsNeeded leaves unmeasured never change a decision.
#include "input/edit_decision.h"

#include "tests/fuzz/fuzz.h"

namespace {

// Actions that let the control change the text at the selection.
bool ChangesAtSelection(EditMessage message, int32_t code, EditAction action) {
    if (action != EditAction::PassOn)
        return false;
    switch (message) {
    case EditMessage::Char:
        return code >= 32 || code == '\t' || code == 8 || code == 24;
    case EditMessage::Cut:
    case EditMessage::Clear:
    case EditMessage::Paste:
        return true;
    case EditMessage::KeyDown:
        return code == KeyDelete;
    default:
        return false;
    }
}

int32_t Position(FuzzInput& input) {
    return static_cast<int32_t>(input.Word()) - 100;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    EditMessage message = static_cast<EditMessage>(input.Byte() % 6);
    int32_t code = input.Byte();
    EditFacts facts;
    facts.selectionStart = Position(input);
    facts.selectionEnd = facts.selectionStart + input.Byte() % 8;
    facts.inputStart = Position(input);
    facts.lineStart = Position(input);
    facts.lineEnd = facts.lineStart + input.Byte();
    uint8_t flags = input.Byte();
    facts.promptShown = flags & 1;
    facts.ctrl = flags & 2;
    facts.shift = flags & 4;
    facts.breakCharPending = flags & 8;
    facts.historySearch = flags & 16;
    facts.onLastLine = flags & 32;

    EditAction action = DecideEdit(message, code, facts);
    if (ChangesAtSelection(message, code, action)) {
        bool bareBackspace =
            message == EditMessage::Char && code == 8 && facts.selectionEnd == facts.selectionStart;
        // Backspace removes the character before a bare caret: that one must be input too.
        FUZZ_CHECK(bareBackspace ? facts.selectionStart > facts.inputStart
                                 : facts.selectionStart >= facts.inputStart);
    }
    // A selection is clipped to the input only when it reaches into it: what is changed then
    // starts at the input start.
    if (action == EditAction::ClipToInput)
        FUZZ_CHECK(facts.selectionStart < facts.inputStart &&
                   facts.selectionEnd > facts.inputStart);
    if (message == EditMessage::Char && code == 13)
        FUZZ_CHECK(action == (facts.historySearch ? EditAction::SearchKeep
                              : facts.promptShown ? EditAction::EnterPhraseLine
                                                  : EditAction::EnterProgramLine));

    int needed = FactsNeeded(message, code);
    EditFacts other = facts;
    if (!(needed & NeedCaretLine)) {
        other.lineStart = Position(input);
        other.lineEnd = other.lineStart + input.Byte();
        other.onLastLine = !facts.onLastLine;
    }
    if (!(needed & NeedCaret)) {
        other.selectionStart = Position(input);
        other.selectionEnd = other.selectionStart + input.Byte() % 8;
        other.inputStart = Position(input);
    }
    if (!(needed & NeedModifiers)) {
        other.ctrl = !facts.ctrl;
        other.shift = !facts.shift;
    }
    FUZZ_CHECK(DecideEdit(message, code, other) == action);
    return 0;
}
