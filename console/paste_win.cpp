// Paste from the menu: the clipboard's text goes through the input editor character by
// character, exactly as if typed. Carriage returns are dropped so that a line break arrives
// as a line feed, which starts a new line without completing one: a paste never sends.
#include "console/transcript_commands.h"

#include "input/input_editor.h"
#include "shell/shell.h"

int PasteClipboard() {
    if (!IsClipboardFormatAvailable(CF_TEXT))
        return 0;
    if (!OpenClipboard(FrameWindow))
        return 0;
    int typed = 0;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data) {
        const char* text = static_cast<const char*>(GlobalLock(data));
        if (text) {
            for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
                if (*c != '\r')
                    TypeChar(*c);
            }
            ReReadInput();
            typed = 1;
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return typed;
}
