// The console's look as the Workspace commands change it: the appearance subsystem keeps the
// font and colours and runs the dialogs, the console applies them.
#include "console/console_look.h"

#include "appearance/appearance.h"
#include "console/console_style.h"
#include "console/transcript.h"
#include "ground/code_view.h"
#include "ground/app_window.h"
#include "res/resource.h"

void ChangeConsoleFont() {
    if (!ChooseConsoleFont(FrameWindow))
        return;
    RedrawTranscript();
    SaveAppearanceSettings();
}

void ScaleConsoleTo(UINT dpi) {
    if (!SetConsoleDpi(dpi))
        return;
    RedrawTranscript();
}

void ToggleWrapLines() {
    WrapLines = !WrapLines;
    RedrawTranscript();
    SaveAppearanceSettings();
}

void CheckWrapLinesItem(HMENU menu) {
    CheckMenuItem(menu, IDM_WRAPLINES, MF_BYCOMMAND | (WrapLines ? MF_CHECKED : MF_UNCHECKED));
}

void ChangeTextColour() {
    TextColour = ChooseColour(TextColour);
    RedrawTranscript();
    SaveAppearanceSettings();
}

void ChangeBackColour() {
    BackColour = ChooseColour(BackColour);
    RedrawTranscript();
    SaveAppearanceSettings();
}

void RedrawTranscript() {
    HWND edit = GetTranscriptEdit();
    bool caretShown = edit && CodeViewCaretInView(edit);
    ApplyConsoleLook(edit);
    // A larger font shows fewer lines: the caret the user saw stays in view.
    if (caretShown)
        CodeViewShowCaretFromFirstColumn(edit);
}
