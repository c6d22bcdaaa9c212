// The console's look and the styles of its input. The control draws with styles 0 to
// ConsoleStyleCount - 1, each derived from the user's colours; the input area is styled when
// the control is about to show it (it asks through SCN_STYLENEEDED), as a whole, since a
// phrase is small and its colours depend on all of it (a comment opened on its first line).
#include "console/console_style.h"

#include "appearance/appearance.h"
#include "appearance/style_palette.h"
#include "console/code_style.h"
#include "console/transcript.h"
#include "ground/code_view.h"

namespace {

// The input area as last styled: its text, where it stood, and its styles as OCaml.
std::string LexedText;
int LexedFrom = -1;
std::vector<uint8_t> LexedStyles;

CodeViewStyleLook LookOf(const StyleColours& colours) {
    return {static_cast<COLORREF>(colours.fore), static_cast<COLORREF>(colours.back), colours.bold,
            colours.italic};
}

// The input area's text and its extent.
bool ReadInput(HWND edit, int* from, std::string* text) {
    int length = CodeViewTextLength(edit);
    *from = OutputEnd < 0 ? 0 : (OutputEnd > length ? length : OutputEnd);
    return CodeViewText(edit, *from, length, text);
}

// Styles the input area: as OCaml while it is a phrase, else plain. Returns its extent.
void StyleInput(HWND edit, int* from, int* to) {
    std::string text;
    if (!ReadInput(edit, from, &text)) {
        *to = *from;
        return;
    }
    *to = *from + static_cast<int>(text.size());
    bool code = ColouringOn && PromptShown;
    if (code && (text != LexedText || *from != LexedFrom)) {
        LexedStyles.assign(text.size(), 0);
        StyleCode(text.data(), static_cast<int32_t>(text.size()), LexedStyles.data());
        LexedText = text;
        LexedFrom = *from;
    }
    if (code) {
        CodeViewSetStyles(edit, *from, LexedStyles.data(), static_cast<int>(LexedStyles.size()));
    } else if (!text.empty()) {
        CodeViewSetStyleRun(edit, *from, static_cast<int>(text.size()),
                            static_cast<int>(ConsoleStyle::Plain));
    }
}

} // namespace

void ApplyConsoleLook(HWND edit) {
    CodeViewStyleLook styles[ConsoleStyleCount];
    uint32_t text = TextColour;
    uint32_t back = BackColour;
    for (int i = 0; i < ConsoleStyleCount; ++i) {
        auto style = ColouringOn ? static_cast<ConsoleStyle>(i) : ConsoleStyle::Plain;
        styles[i] = LookOf(StyleColoursFor(style, text, back));
    }
    CodeViewLook look = {};
    look.styles = styles;
    look.styleCount = ConsoleStyleCount;
    look.text = styles[static_cast<int>(ConsoleStyle::Plain)].fore;
    look.back = back;
    look.bracketMatched = LookOf(ExtraColoursFor(ExtraLook::BracketMatched, text, back));
    look.bracketUnmatched = LookOf(ExtraColoursFor(ExtraLook::BracketUnmatched, text, back));
    look.tip = LookOf(ExtraColoursFor(ExtraLook::Tip, text, back));
    look.errorMark = ErrorMarkColour(text, back);
    look.warningMark = WarningMarkColour(text, back);
    CodeViewApplyLook(edit, ConsoleFont, look);
    CodeViewSetLineWrap(edit, WrapLines);
}

void StyleConsoleInput(HWND edit) {
    int from = 0;
    int to = 0;
    StyleInput(edit, &from, &to);
    CodeViewMarkStyled(edit, CodeViewTextLength(edit));
}

void StyleSentText(HWND edit) {
    if (!edit || !PromptShown)
        return;
    int from = 0;
    int to = 0;
    StyleInput(edit, &from, &to);
    std::string text;
    int end = to;
    // The phrase as the recall shows it: without the line break Enter put after it.
    CodeViewText(edit, to > from + 2 ? to - 2 : from, to, &text);
    if (text.size() == 2 && text == "\r\n")
        end -= 2;
    CodeViewMark(edit, TextMark::Phrase, from, end);
}

const std::vector<uint8_t>* InputStylesFor(const std::string& text, int from) {
    if (!ColouringOn || from != LexedFrom || text != LexedText)
        return nullptr;
    return &LexedStyles;
}
