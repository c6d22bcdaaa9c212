// Paste, the one path of every paste (the Edit menu, Ctrl+V, Shift+Insert, WM_PASTE): the
// clipboard's text goes into the input area in one insertion, its line breaks as CR LF, and
// CurrentInput is read back. Nothing is typed character by character, so a paste never
// sends a phrase and a large one costs one insertion.
#include "input/paste.h"

#include "ground/alloc.h"
#include "ground/app_window.h"
#include "input/input_editor.h"
#include "input/input_text.h"

#include <cstdlib>
#include <cstring>

namespace {

// The clipboard's text as a new text (free()), bounded by the block's size in case the
// block holds no terminator; null when there is none.
char* ClipboardText() {
    HANDLE data = GetClipboardData(CF_TEXT);
    if (!data)
        return nullptr;
    const char* locked = static_cast<const char*>(GlobalLock(data));
    if (!locked)
        return nullptr;
    SIZE_T size = GlobalSize(data);
    size_t length = 0;
    while (length < size && locked[length])
        ++length;
    char* text =
        static_cast<char*>(CheckedAlloc(length + 1 > INT32_MAX ? -1 : int32_t(length + 1)));
    std::memcpy(text, locked, length);
    text[length] = '\0';
    GlobalUnlock(data);
    return text;
}

} // namespace

int PasteClipboard() {
    if (!IsClipboardFormatAvailable(CF_TEXT))
        return 0;
    if (!OpenClipboard(FrameWindow))
        return 0;
    char* text = ClipboardText();
    CloseClipboard();
    if (!text)
        return 0;
    char* paste = PasteText(text);
    InsertInputText(paste);
    ReReadInput();
    std::free(paste);
    std::free(text);
    return 1;
}
