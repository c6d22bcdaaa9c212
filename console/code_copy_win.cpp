// Edit > Copy code on the console: the spans of code are the phrases the console marked as it
// sent them, and the input after the prompt; CodeOfSelection keeps their part of the selection.
#include "console/code_copy.h"

#include "console/transcript.h"
#include "console/transcript_commands.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "ground/wide_text.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The clipboard then holds `utf8` as Unicode text, as the console's own Copy leaves it.
bool PutOnClipboard(const std::string& utf8) {
    std::wstring wide = Widen(utf8.c_str());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (!block)
        return false;
    void* locked = GlobalLock(block);
    if (!locked) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(locked, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    if (!OpenClipboard(FrameWindow)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    bool put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    if (!put)
        GlobalFree(block);
    return put;
}

} // namespace

void CopyCode() {
    HWND edit = GetTranscriptEdit();
    if (!edit)
        return;
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
    std::string selected;
    if (start == end || !CodeViewText(edit, start, end, &selected))
        return;
    std::vector<TextSpan> code;
    for (const std::pair<int, int>& range :
         CodeViewMarkedRanges(edit, TextMark::Phrase, start, end))
        code.push_back({range.first - start, range.second - start});
    // The input being typed is code too; its prompt is not.
    if (OutputEnd >= 0 && OutputEnd < end)
        code.push_back({OutputEnd - start, end - start});
    std::string text = CodeOfSelection(selected, code);
    if (!text.empty())
        PutOnClipboard(text);
}
