// Keyboard helpers of the Windows tests; see typing.h.
#include "tests/win/typing.h"

#include "tests/win/program.h"

#include "console/transcript.h"
#include "ground/code_view.h"

void TypeText(const std::string& text) {
    // Sending bypasses the message loop, so no WM_KEYDOWN accompanies these characters.
    for (wchar_t unit : WideFromUtf8(text))
        SendMessageW(Console(), WM_CHAR, unit, 1);
}

void PressKey(WPARAM key) {
    SendMessageA(Console(), WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark a key that was down and is now released; the low 1 is the repeat count.
    SendMessageA(Console(), WM_KEYUP, key, 0xC0000001);
}

void PressEnter() {
    SendMessageA(Console(), WM_CHAR, '\r', 1);
    PumpPending(); // what the key posted; the answer comes in later through the poll
}

bool EnterPhrase(const std::vector<std::string>& lines) {
    size_t before = ConsoleTextNow().size();
    for (const std::string& line : lines) {
        TypeText(line);
        PressEnter();
    }
    // The program has taken the answer's prompt (and marked an error in it) once PromptShown
    // is set; what that posted is handled after.
    bool answered = WaitFor(
        [&] {
            std::string text = ConsoleTextNow();
            return PromptShown && text.size() > before + 3 &&
                   text.find("\r\n# ", before) != std::string::npos;
        },
        30000);
    PumpPending();
    return answered;
}

std::string InputAfterPrompt() {
    return ConsoleTextNow().substr(static_cast<size_t>(PromptIndex()) + 2);
}

void RetypeInput(const std::string& text) {
    CodeViewSetSelection(Console(), PromptIndex() + 2, static_cast<int>(ConsoleTextNow().size()));
    CodeViewReplaceSelection(Console(), "", false);
    TypeText(text);
}

namespace {

void HoldKey(int key, bool held) {
    // All 256 states are read first because SetKeyboardState replaces the whole table; other keys
    // keep theirs.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[key] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

} // namespace

void HoldCtrl(bool held) {
    HoldKey(VK_CONTROL, held);
}

void HoldShift(bool held) {
    HoldKey(VK_SHIFT, held);
}

void PressCtrlKey(WPARAM key) {
    HoldCtrl(true);
    // Sent, not posted: the handler finishes before Ctrl is released.
    PressKey(key);
    HoldCtrl(false);
}

void PressShiftKey(WPARAM key) {
    HoldShift(true);
    PressKey(key);
    HoldShift(false);
}

void PressCtrlV() {
    HoldCtrl(true);
    SendMessageA(Console(), WM_KEYDOWN, 'V', 1);
    // Ctrl+V's control character: 'V' is 86, less 64.
    SendMessageA(Console(), WM_CHAR, 22, 1);
    SendMessageA(Console(), WM_KEYUP, 'V', 0xC0000001);
    HoldCtrl(false);
}
