// Paste, the one path of every paste (the Edit menu, Ctrl+V, Shift+Insert, WM_PASTE): the
// clipboard's text goes into the input area in one insertion, its line breaks as CR LF, and
// CurrentInput is read back. Nothing is typed character by character, so a paste never
// sends a phrase and a large one costs one insertion.
#include "input/paste.h"

#include "ground/alloc.h"
#include "ground/app_window.h"
#include "ground/wide_text.h"
#include "input/input_editor.h"
#include "input/input_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The clipboard's Unicode text (Windows makes it from any other program's text) as a new
// UTF-8 text (free()), bounded by the block's size in case the block holds no terminator;
// null when there is none.
char* ClipboardText() {
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return nullptr;
    const wchar_t* locked = static_cast<const wchar_t*>(GlobalLock(data));
    if (!locked)
        return nullptr;
    SIZE_T size = GlobalSize(data) / sizeof(wchar_t);
    size_t length = 0;
    while (length < size && locked[length])
        ++length;
    std::string utf8 = Narrow(locked, length > INT32_MAX ? INT32_MAX : static_cast<int>(length));
    GlobalUnlock(data);
    size_t bytes = utf8.size() + 1;
    char* text = static_cast<char*>(CheckedAlloc(bytes));
    std::memcpy(text, utf8.c_str(), bytes);
    return text;
}

} // namespace

int PasteClipboard() {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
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
