// Dialog helpers of the Windows tests; see dialogs.h.
#include "tests/win/dialogs.h"

#include "tests/win/harness.h"

#include <thread>

namespace {

constexpr int FileNameBox = 0x47c; // the Explorer dialogs' file name combo box
constexpr int FileNameEdit = 0x480;

} // namespace

void WhileModal(const std::function<void()>& act, const std::function<void(HWND)>& answer) {
    DWORD ui = GetCurrentThreadId();
    std::thread watcher([&] { answer(WaitForThreadWindow(ui, "#32770", 20000)); });
    act();
    watcher.join();
}

void ChooseFileName(HWND dialog, const std::string& name) {
    HWND box = GetDlgItem(dialog, FileNameBox);
    if (!box)
        box = GetDlgItem(dialog, FileNameEdit);
    SetWideWindowText(box, name);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

void Cancel(HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}
