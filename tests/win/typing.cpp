// Keyboard helpers of the Windows tests; see typing.h.
#include "tests/win/typing.h"

#include "tests/win/program.h"

void TypeText(const std::string& text) {
    for (unsigned char c : text)
        SendMessageA(Console(), WM_CHAR, c, 1);
}

void PressKey(WPARAM key) {
    SendMessageA(Console(), WM_KEYDOWN, key, 1);
    SendMessageA(Console(), WM_KEYUP, key, 0xC0000001);
}

void PressEnter() {
    SendMessageA(Console(), WM_CHAR, '\r', 1);
    Pump(50); // the posted MSG_LINE_ENTERED is handled by the message loop
}

void HoldCtrl(bool held) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

void PressCtrlKey(WPARAM key) {
    HoldCtrl(true);
    PressKey(key);
    HoldCtrl(false);
}
