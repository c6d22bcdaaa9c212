// The completion list and the name help on the console. The list is a popup owned by the
// frame and shown without activation; the console keeps the focus and its procedure hands
// the list the keys that walk it (CompletionListTakesMessage), so typing goes on as before the
// moment the list is dismissed. Names are gathered when Tab is pressed: the session's own
// first, then the opened modules' and the library's from the assistant, whose answers are
// cached, so a warm Tab costs one parse at most. A Tab or F1 whose answers are not known yet
// asks for all of them at once, notes the caret and the text, and returns; the assistant's
// listener runs it again once they have come, if the console is as it was.
#include "input/completion_ui.h"

#include "appearance/appearance.h"
#include "console/transcript.h"
#include "ground/app_window.h"
#include "ground/edit_control.h"
#include "ground/errors.h"
#include "ground/utf8.h"
#include "ground/wide_text.h"
#include "input/completion.h"
#include "input/input_editor.h"
#include "input/type_tip.h"
#include "interp/assistant.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Set by the Esc key that closed the list, until its character has come.
bool EscapeCharPending;

// The list shown, its names, and the console's range its choice replaces (UTF-16 units).
HWND CompletionPopup;
HWND CompletionBox;
std::vector<std::string> ListedNames;
int ReplaceFrom;
int ReplaceTo;
constexpr int ListRowsShown = 8;

// A Tab or F1 waiting for the assistant, and the console as it stood then.
struct WaitingQuestion {
    bool waiting;
    bool help; // F1, else Tab
    int start;
    int end;
    int length;
    std::string line;
};
WaitingQuestion Waiting;

void AddMembers(const std::vector<NameItem>* members, NameOrigin origin,
                std::vector<NameCandidate>* candidates) {
    if (members)
        AddCompletable(*members, origin, candidates);
}

// The assistant's members of module `path`; *pending is set when they are asked for.
const std::vector<NameItem>* AssistantMembers(const std::string& path, bool* pending) {
    const std::vector<NameItem>* members = nullptr;
    AssistantLookup lookup = AssistantModule(path, &members);
    if (lookup == AssistantLookup::Pending)
        *pending = true;
    return lookup == AssistantLookup::Found ? members : nullptr;
}

// The members of module `path`: the session's own module shadows a library's.
const std::vector<NameItem>* MembersOf(const std::string& path, bool* pending) {
    if (const std::vector<NameItem>* own = ModuleMembers(SessionItems(), path))
        return own;
    return AssistantMembers(path, pending);
}

// The names that complete `site`; *pending when an answer they need is asked for (every one
// missing is asked at once, so that one wait serves).
std::vector<std::string> CompletionsFor(const CompletionSite& site, bool* pending) {
    std::vector<NameCandidate> candidates;
    if (!site.path.empty()) {
        AddMembers(MembersOf(site.path, pending), NameOrigin::Library, &candidates);
    } else {
        AddCompletable(SessionItems(), NameOrigin::Session, &candidates);
        for (const std::string& opened : SessionOpens())
            AddMembers(MembersOf(opened, pending), NameOrigin::Opened, &candidates);
        AddMembers(AssistantMembers("Stdlib", pending), NameOrigin::Library, &candidates);
    }
    return RankCompletions(candidates, site.stem);
}

// The caret's line, the caret's byte column in it, and the line's first byte.
std::string CaretLineText(HWND edit, int caret, int* column, int* lineStart) {
    int line = LineFromChar(edit, caret);
    int length = 0;
    char* text = ReadWholeLine(edit, line, &length);
    *lineStart = LineIndex(edit, line);
    *column = caret - *lineStart;
    std::string copy(text, static_cast<size_t>(length));
    std::free(text);
    return copy;
}

// Notes the console as it stands for the Tab or F1 that waits.
void Await(HWND edit, bool help) {
    Waiting.waiting = true;
    Waiting.help = help;
    GetSelection(edit, &Waiting.start, &Waiting.end);
    Waiting.length = TextLength(edit);
    int column = 0;
    int lineStart = 0;
    Waiting.line = CaretLineText(edit, Waiting.start, &column, &lineStart);
}

// Whether the caret and the text are as the waiting Tab or F1 left them.
bool AsWhenAsked(HWND edit) {
    int start = 0;
    int end = 0;
    GetSelection(edit, &start, &end);
    if (start != Waiting.start || end != Waiting.end || TextLength(edit) != Waiting.length)
        return false;
    int column = 0;
    int lineStart = 0;
    return CaretLineText(edit, start, &column, &lineStart) == Waiting.line;
}

void Replace(HWND edit, int from, int to, const std::string& text) {
    SetSelection(edit, from, to);
    ReplaceSelection(edit, text.c_str(), true);
}

void TakeSelected(HWND edit) {
    LRESULT selected = SendMessageW(CompletionBox, LB_GETCURSEL, 0, 0);
    std::string name = selected >= 0 && static_cast<size_t>(selected) < ListedNames.size()
                           ? ListedNames[static_cast<size_t>(selected)]
                           : std::string();
    int from = ReplaceFrom;
    int to = ReplaceTo;
    HideCompletionList();
    if (!name.empty())
        Replace(edit, from, to, name);
}

LRESULT CALLBACK CompletionPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE; // a click picks a name, the console keeps the keyboard
    case WM_COMMAND:
        if (HIWORD(wParam) == LBN_DBLCLK)
            TakeSelected(GetTranscriptEdit());
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool RegisterCompletionClass() {
    static bool registered;
    if (registered)
        return true;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = CompletionPopupProc;
    windowClass.hInstance = AppInstance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = CompletionListClass;
    registered = RegisterClassW(&windowClass) != 0;
    return registered;
}

// The widest name and the row height in the console's font.
void MeasureNames(const std::vector<std::string>& names, int* width, int* rowHeight) {
    HDC dc = GetDC(CompletionBox);
    HGDIOBJ old = SelectObject(dc, ConsoleFont ? ConsoleFont : GetStockObject(ANSI_FIXED_FONT));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    *rowHeight = metrics.tmHeight;
    *width = 0;
    for (const std::string& name : names) {
        std::wstring wide = Widen(name.c_str());
        SIZE size = {};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        if (size.cx > *width)
            *width = size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(CompletionBox, dc);
}

// Where a list of `width` x `height` stands: under the line of position `from`, at the stem's
// first character (after the dot when nothing follows it), inside the frame's area for windows
// (the MDI client, above the status bar); above the line when there is no room below it.
POINT ListPlace(HWND edit, int from, int width, int height) {
    POINT top = PointOfPosition(edit, from);
    ClientToScreen(edit, &top);
    POINT at = {top.x, top.y + LineHeight(edit)};
    RECT area;
    HWND client = GetParent(GetParent(edit));
    if (!client || !GetWindowRect(client, &area))
        return at;
    if (at.y + height > area.bottom && top.y - height >= area.top)
        at.y = top.y - height;
    if (at.x + width > area.right)
        at.x = area.right - width;
    if (at.x < area.left)
        at.x = area.left;
    return at;
}

void ShowList(HWND edit, const std::vector<std::string>& names, int from, int to) {
    if (!RegisterCompletionClass())
        return;
    if (!CompletionPopup) {
        CompletionPopup = CreateWindowExW(
            WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, CompletionListClass, L"", WS_POPUP | WS_BORDER, 0,
            0, 10, 10, GetAncestor(edit, GA_ROOT), nullptr, AppInstance, nullptr);
        CompletionBox =
            CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 0,
                            0, 10, 10, CompletionPopup, nullptr, AppInstance, nullptr);
        if (!CompletionPopup || !CompletionBox)
            return;
    }
    SendMessageW(CompletionBox, WM_SETFONT, reinterpret_cast<WPARAM>(ConsoleFont), 0);
    SendMessageW(CompletionBox, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < names.size(); ++i)
        InsertListBoxText(CompletionBox, static_cast<int>(i), names[i].c_str());
    SendMessageW(CompletionBox, LB_SETCURSEL, 0, 0);
    ListedNames = names;
    ReplaceFrom = from;
    ReplaceTo = to;

    int width = 0;
    int rowHeight = 0;
    MeasureNames(names, &width, &rowHeight);
    int rows = static_cast<int>(names.size()) < ListRowsShown ? static_cast<int>(names.size())
                                                              : ListRowsShown;
    int boxWidth = width + GetSystemMetrics(SM_CXVSCROLL) + 8;
    int boxHeight = rows * static_cast<int>(SendMessageW(CompletionBox, LB_GETITEMHEIGHT, 0, 0));
    MoveWindow(CompletionBox, 0, 0, boxWidth, boxHeight, TRUE);
    POINT at = ListPlace(edit, from, boxWidth + 2, boxHeight + 2);
    SetWindowPos(CompletionPopup, HWND_TOP, at.x, at.y, boxWidth + 2, boxHeight + 2,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void MoveSelection(int step) {
    LRESULT count = SendMessageW(CompletionBox, LB_GETCOUNT, 0, 0);
    LRESULT current = SendMessageW(CompletionBox, LB_GETCURSEL, 0, 0);
    LRESULT next = current + step;
    if (next < 0 || next >= count)
        return;
    SendMessageW(CompletionBox, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
}

std::string Joined(const std::vector<const NameItem*>& items) {
    std::string text;
    for (const NameItem* item : items)
        text += (text.empty() ? "" : "\n") + DescribeItem(*item);
    return text;
}

// The type or signature of `name` in *text: the session's answers first, then the
// assistant's, which are a library's (*library); false while the assistant's answer is asked
// for.
bool DescribeName(const std::string& name, std::string* text, bool* library) {
    *library = false;
    size_t dot = name.rfind('.');
    std::string last = dot == std::string::npos ? name : name.substr(dot + 1);
    const std::vector<NameItem>* own = dot == std::string::npos
                                           ? &SessionItems()
                                           : ModuleMembers(SessionItems(), name.substr(0, dot));
    if (own) {
        *text = Joined(ItemsNamed(*own, last));
        if (!text->empty())
            return true;
    }
    const std::vector<NameItem>* shown = nullptr;
    AssistantLookup lookup = AssistantShow(name, &shown);
    if (lookup == AssistantLookup::Pending)
        return false;
    *text = lookup == AssistantLookup::Found ? Joined(ItemsNamed(*shown, last)) : "";
    *library = !text->empty();
    return true;
}

} // namespace

void CompleteAtCaret(HWND edit) {
    HideCompletionList();
    Waiting.waiting = false;
    int start = 0;
    int end = 0;
    GetSelection(edit, &start, &end);
    CompletionSite site = {false, 0, "", ""};
    int column = 0;
    int lineStart = 0;
    std::string line;
    if (start == end) {
        line = CaretLineText(edit, start, &column, &lineStart);
        site = FindCompletionSite(line.data(), static_cast<int32_t>(line.size()), column);
    }
    // With the assistant off, the session's own names still complete.
    std::vector<std::string> names;
    if (site.found) {
        bool pending = false;
        names = CompletionsFor(site, &pending);
        if (pending) {
            Await(edit, false);
            return;
        }
    }
    if (names.size() == 1 && names[0] != site.stem) {
        InsertInputText(names[0].substr(site.stem.size()).c_str());
        return;
    }
    if (names.size() > 1) {
        // What all of them share goes in first, as readline does; the list's choice then
        // replaces the stem and that part with the whole name.
        std::string shared = SharedPrefix(names);
        if (shared.size() > site.stem.size()) {
            InsertInputText(shared.substr(site.stem.size()).c_str());
            GetSelection(edit, &start, &end);
        }
        int from = lineStart + site.stemBegin;
        ShowList(edit, names, from, start);
        return;
    }
    InsertInputText("  ");
}

void ShowNameHelp(HWND edit) {
    HideCompletionList();
    Waiting.waiting = false;
    int start = 0;
    int end = 0;
    GetSelection(edit, &start, &end);
    int column = 0;
    int lineStart = 0;
    std::string line = CaretLineText(edit, start, &column, &lineStart);
    std::string name = NameAtColumn(line.data(), static_cast<int32_t>(line.size()), column);
    if (name.empty()) {
        ShowTypeTip(edit, start, "No name stands under the caret.");
        return;
    }
    std::string text;
    bool library = false;
    if (!DescribeName(name, &text, &library)) {
        Await(edit, true);
        return;
    }
    if (text.empty())
        text = "No type or signature is known for " + name + ".";
    ShowTypeTip(edit, start, text, library ? name : std::string());
}

std::string TypeOfNameAt(HWND edit, int position, std::string* docName) {
    int column = 0;
    int lineStart = 0;
    std::string line = CaretLineText(edit, position, &column, &lineStart);
    std::string name = NameAtColumn(line.data(), static_cast<int32_t>(line.size()), column);
    // A name the assistant is still asked about shows nothing now; its answer is kept, so the
    // next rest of the mouse over it shows its type.
    std::string text;
    bool library = false;
    if (name.empty() || !DescribeName(name, &text, &library))
        return std::string();
    *docName = library ? name : std::string();
    return text;
}

void ResumeNameQuestion(AssistantEvent event) {
    if (!Waiting.waiting)
        return;
    Waiting.waiting = false;
    HWND edit = GetTranscriptEdit();
    if (!edit || !AsWhenAsked(edit) || event == AssistantEvent::Failed ||
        event == AssistantEvent::Dropped)
        return;
    if (Waiting.help)
        ShowNameHelp(edit);
    else
        CompleteAtCaret(edit);
}

bool NameQuestionWaits() {
    return Waiting.waiting;
}

bool CompletionListShown() {
    return CompletionPopup && IsWindowVisible(CompletionPopup);
}

void HideCompletionList() {
    if (CompletionPopup)
        ShowWindow(CompletionPopup, SW_HIDE);
    ListedNames.clear();
}

bool CompletionListTakesMessage(HWND edit, UINT message, WPARAM wParam, LRESULT* result) {
    *result = 0;
    if (EscapeCharPending && (message == WM_CHAR || message == WM_KEYDOWN)) {
        EscapeCharPending = false;
        if (message == WM_CHAR && wParam == 27)
            return true;
    }
    if (!CompletionListShown())
        return false;
    switch (message) {
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
            MoveSelection(-1);
            return true;
        case VK_DOWN:
            MoveSelection(1);
            return true;
        case VK_PRIOR:
            MoveSelection(-ListRowsShown);
            return true;
        case VK_NEXT:
            MoveSelection(ListRowsShown);
            return true;
        case VK_ESCAPE:
            // The list's Esc closes it and nothing more: its character leaves the input alone.
            HideCompletionList();
            EscapeCharPending = true;
            return true;
        case VK_RETURN:
        case VK_TAB:
            return true; // the character that follows takes the name
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
            return false;
        default:
            HideCompletionList();
            return false;
        }
    case WM_KEYUP:
        return wParam == VK_UP || wParam == VK_DOWN || wParam == VK_ESCAPE || wParam == VK_RETURN ||
               wParam == VK_TAB;
    case WM_CHAR:
        if (wParam == '\r' || wParam == '\t') {
            TakeSelected(edit);
            return true;
        }
        if (wParam == 27) {
            HideCompletionList();
            return true;
        }
        HideCompletionList();
        return false;
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    // Output inserted before the input, Find Next's match, a scroll: the range the list would
    // replace or the place it stands under moved.
    case EM_SETSEL:
    case EM_REPLACESEL:
    case WM_SETTEXT:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
        HideCompletionList();
        return false;
    default:
        return false;
    }
}
