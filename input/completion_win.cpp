// The completion list and the name help on the console. The list is the control's own
// autocompletion list: the console keeps the focus and its procedure hands the list the keys
// that walk and take it (CompletionListTakesMessage); each character typed while it shows
// narrows it to the names that still fit, and it closes when none does. The type of the
// highlighted name stands in the control's tip beside the list. Names are gathered when Tab is
// pressed: the session's own first, then the opened modules' and the library's from the assistant,
// whose answers are cached, so a warm Tab costs one parse at most. A Tab or F1 whose answers are
// not known yet asks for all of them at once, notes the caret and the text, and returns; the
// assistant's listener runs it again once they have come, if the console is as it was.
#include "input/completion_ui.h"

#include "appearance/appearance.h"
#include "console/transcript.h"
#include "ground/app_window.h"
#include "ground/code_view.h"
#include "ground/errors.h"
#include "ground/utf8.h"
#include "ground/wide_text.h"
#include "input/completion.h"
#include "input/input_editor.h"
#include "input/type_tip.h"
#include "input/type_tip_text.h"
#include "assistant/assistant.h"
#include "assistant/doc_comments.h"
#include "assistant/doc_index.h"
#include "finding/finding.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Set by the Esc key that closed the list, until its character has come.
bool EscapeCharPending;

// The names the list was opened with, the module path they are members of ("" for bare names),
// where the name being completed starts, and whether the tip beside the list shows.
std::vector<std::string> ListedNames;
std::vector<std::string> ShownNames; // those of them that fit what is typed now
std::string ListedPath;
SiteKind ListedKind = SiteKind::Name;
int StemStart;

// A Tab or F1 waiting for the assistant, and the console as it stood then.
struct WaitingQuestion {
    bool waiting;
    bool help; // F1, else Tab
    HWND edit; // F1's view: the console's, or an editor's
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

// The packages of the toplevel's switch: the folders of its library that hold a META file
// (findlib's description of a package), named as `#require` names them.
std::vector<std::string> SwitchPackages() {
    std::vector<std::string> roots;
    if (InterpreterSwitch()[0]) {
        roots.push_back(std::string(InterpreterSwitch()) + "\\lib");
    } else if (LibraryDir()[0]) {
        std::string library = LibraryDir();
        size_t slash = library.find_last_of("\\/");
        if (slash != std::string::npos)
            roots.push_back(library.substr(0, slash));
        roots.push_back(library);
    }
    std::vector<std::string> packages;
    for (const std::string& root : roots) {
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW(Widen((root + "\\*").c_str()).c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || entry.cFileName[0] == L'.')
                continue;
            std::string name = Narrow(entry.cFileName);
            std::wstring meta = Widen((root + "\\" + name + "\\META").c_str());
            if (GetFileAttributesW(meta.c_str()) != INVALID_FILE_ATTRIBUTES)
                packages.push_back(name);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    return packages;
}

void AddNames(const std::vector<std::string>& names, NameOrigin origin,
              std::vector<NameCandidate>* candidates) {
    for (const std::string& name : names)
        candidates->push_back({name, origin});
}

// The labels of the function `owner` by its type; *pending while its type is asked for.
std::vector<std::string> LabelsOf(const std::string& owner, bool* pending);

// The names that complete `site`; *pending when an answer they need is asked for (every one
// missing is asked at once, so that one wait serves).
std::vector<std::string> CompletionsFor(const CompletionSite& site, bool* pending) {
    std::vector<NameCandidate> candidates;
    switch (site.kind) {
    case SiteKind::Directive:
        AddNames(ToplevelDirectives(), NameOrigin::Library, &candidates);
        return RankCompletions(candidates, site.stem);
    case SiteKind::Label:
        AddNames(LabelsOf(site.owner, pending), NameOrigin::Session, &candidates);
        return RankCompletions(candidates, site.stem);
    case SiteKind::Field:
        AddNames(FieldsOfValue(SessionItems(), site.owner), NameOrigin::Session, &candidates);
        return RankCompletions(candidates, site.stem);
    case SiteKind::Package:
        AddNames(SwitchPackages(), NameOrigin::Library, &candidates);
        return RankCompletions(candidates, site.stem);
    case SiteKind::Name:
        break;
    }
    if (!site.path.empty()) {
        AddMembers(MembersOf(site.path, pending), NameOrigin::Library, &candidates);
    } else {
        AddCompletable(SessionItems(), NameOrigin::Session, &candidates);
        // The constructors of the session's own types.
        for (const NameItem& item : SessionItems())
            if (item.kind == NameKind::Type)
                AddNames(ConstructorsOfType(item.text), NameOrigin::Session, &candidates);
        for (const std::string& opened : SessionOpens())
            AddMembers(MembersOf(opened, pending), NameOrigin::Opened, &candidates);
        AddMembers(AssistantMembers("Stdlib", pending), NameOrigin::Library, &candidates);
    }
    return RankCompletions(candidates, site.stem);
}

// The caret's line, the caret's byte column in it, and the line's first byte.
std::string CaretLineText(HWND edit, int caret, int* column, int* lineStart) {
    int line = CodeViewLineFromChar(edit, caret);
    int length = 0;
    char* text = CodeViewReadWholeLine(edit, line, &length);
    *lineStart = CodeViewLineIndex(edit, line);
    *column = caret - *lineStart;
    std::string copy(text, static_cast<size_t>(length));
    std::free(text);
    return copy;
}

// Notes the console as it stands for the Tab or F1 that waits.
void Await(HWND edit, bool help) {
    Waiting.waiting = true;
    Waiting.help = help;
    Waiting.edit = edit;
    CodeViewSelection(edit, &Waiting.start, &Waiting.end);
    Waiting.length = CodeViewTextLength(edit);
    int column = 0;
    int lineStart = 0;
    Waiting.line = CaretLineText(edit, Waiting.start, &column, &lineStart);
}

// Whether the caret and the text are as the waiting Tab or F1 left them.
bool AsWhenAsked(HWND edit) {
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
    if (start != Waiting.start || end != Waiting.end || CodeViewTextLength(edit) != Waiting.length)
        return false;
    int column = 0;
    int lineStart = 0;
    return CaretLineText(edit, start, &column, &lineStart) == Waiting.line;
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

// The tip beside the list: a popup of its own, since the control closes its list when its
// call tip opens. Never activated; it paints its text in the console's font.
HWND ListTip;
std::wstring ListTipText;
constexpr wchar_t ListTipClass[] = L"KestruneListTip";
constexpr int ListTipMargin = 4;

LRESULT CALLBACK ListTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        FillRect(dc, &area, GetSysColorBrush(COLOR_INFOBK));
        HGDIOBJ old = SelectObject(dc, ConsoleFont ? ConsoleFont : GetStockObject(ANSI_FIXED_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        InflateRect(&area, -ListTipMargin, -ListTipMargin);
        DrawTextW(dc, ListTipText.c_str(), static_cast<int>(ListTipText.size()), &area,
                  DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
        SelectObject(dc, old);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool MakeListTip(HWND edit) {
    if (ListTip)
        return true;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ListTipProc;
    windowClass.hInstance = AppInstance;
    windowClass.lpszClassName = ListTipClass;
    RegisterClassW(&windowClass); // fails harmlessly when registered already
    ListTip = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, ListTipClass,
                              L"", WS_POPUP | WS_BORDER, 0, 0, 10, 10, GetAncestor(edit, GA_ROOT),
                              nullptr, AppInstance, nullptr);
    return ListTip != nullptr;
}

void HideListTip() {
    if (ListTip)
        ShowWindow(ListTip, SW_HIDE);
    ListTipText.clear();
}

// `text` beside the list: to its right, or to its left where the screen has no room.
void ShowListTip(HWND edit, const std::string& text) {
    RECT list;
    if (!CodeViewChoicesPlace(edit, &list) || !MakeListTip(edit))
        return;
    ListTipText = Widen(text.c_str());
    HDC dc = GetDC(ListTip);
    HGDIOBJ old = SelectObject(dc, ConsoleFont ? ConsoleFont : GetStockObject(ANSI_FIXED_FONT));
    RECT size = {0, 0, 0, 0};
    DrawTextW(dc, ListTipText.c_str(), static_cast<int>(ListTipText.size()), &size,
              DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(ListTip, dc);
    int width = size.right + 2 * ListTipMargin + 2;
    int height = size.bottom + 2 * ListTipMargin + 2;
    MONITORINFO screen = {};
    screen.cbSize = sizeof screen;
    GetMonitorInfoW(MonitorFromRect(&list, MONITOR_DEFAULTTONEAREST), &screen);
    int x = list.right + 2;
    if (x + width > screen.rcWork.right && list.left - 2 - width >= screen.rcWork.left)
        x = list.left - 2 - width;
    SetWindowPos(ListTip, HWND_TOPMOST, x, list.top, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(ListTip, nullptr, TRUE);
}

// A list of another view's (an editor's), whose tip follows its highlight too: the view and
// the module path its names are members of.
HWND OtherListEdit;
std::string OtherListPath;

// The tip beside the list follows its highlighted name.
void FollowHighlight(HWND edit) {
    OtherListEdit = nullptr;
    std::string tip =
        CodeViewChoicesShown(edit) ? HighlightedNameTip(CodeViewHighlightedChoice(edit)) : "";
    if (tip.empty())
        HideListTip();
    else
        ShowListTip(edit, tip);
}

// The list shows the names that start with what stands between the name's start and the caret;
// it closes when none does, or when the caret went before the name's start.
void NarrowList(HWND edit) {
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
    std::string typed;
    std::vector<std::string> fitting;
    if (start == end && end >= StemStart && CodeViewText(edit, StemStart, end, &typed))
        for (const std::string& name : ListedNames)
            if (name.compare(0, typed.size(), typed) == 0)
                fitting.push_back(name);
    if (fitting.empty()) {
        HideCompletionList();
        return;
    }
    CodeViewShowChoices(edit, end - StemStart, fitting);
    // Inside the frame's area for windows (the MDI client), above the status bar.
    RECT area;
    HWND client = GetParent(GetParent(edit));
    if (client && GetWindowRect(client, &area))
        CodeViewKeepChoicesInside(edit, area);
    ShownNames = fitting;
    FollowHighlight(edit);
}

void ShowList(HWND edit, const std::vector<std::string>& names, int from) {
    ListedNames = names;
    StemStart = from;
    NarrowList(edit);
}

std::vector<std::string> LabelsOf(const std::string& owner, bool* pending) {
    std::string text;
    bool library = false;
    if (!DescribeName(owner, &text, &library)) {
        *pending = true;
        return {};
    }
    std::vector<std::string> labels;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::vector<std::string> more =
            LabelsOfType(text.substr(start, end == std::string::npos ? end : end - start));
        labels.insert(labels.end(), more.begin(), more.end());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return labels;
}

} // namespace

std::string HighlightedNameTip(const std::string& name) {
    // Names and members have types; directives, labels, fields and packages none to show.
    return ListedKind == SiteKind::Name ? ListedNameTip(ListedPath, name) : std::string();
}

std::string ListedNameTip(const std::string& path, const std::string& name) {
    if (name.empty())
        return std::string();
    // The members the list was made of are known already: nothing is asked.
    bool pending = false;
    std::vector<const std::vector<NameItem>*> levels;
    if (!path.empty()) {
        levels.push_back(MembersOf(path, &pending));
    } else {
        levels.push_back(&SessionItems());
        for (const std::string& opened : SessionOpens())
            levels.push_back(MembersOf(opened, &pending));
        levels.push_back(AssistantMembers("Stdlib", &pending));
    }
    const std::vector<NameItem>* own =
        path.empty() ? &SessionItems() : ModuleMembers(SessionItems(), path);
    for (const std::vector<NameItem>* level : levels) {
        std::string text = level ? Joined(ItemsNamed(*level, name)) : "";
        if (text.empty())
            continue;
        // A library name's doc: its first sentence under the type, once its interface is read.
        std::string sentence =
            level == own ? "" : NameDocFirstSentence(path.empty() ? name : path + "." + name);
        return sentence.empty() ? text : text + "\n" + WrapDocText(sentence, TipDocWidth);
    }
    return std::string();
}

void RefreshListTip() {
    HWND edit = GetTranscriptEdit();
    if (OtherListEdit && IsWindow(OtherListEdit))
        FollowListHighlight(OtherListEdit, OtherListPath);
    else if (edit && CodeViewChoicesShown(edit))
        FollowHighlight(edit);
}

void FollowListHighlight(HWND edit, const std::string& path) {
    std::string tip =
        CodeViewChoicesShown(edit) ? ListedNameTip(path, CodeViewHighlightedChoice(edit)) : "";
    if (tip.empty()) {
        HideListTip();
        OtherListEdit = nullptr;
        return;
    }
    ShowListTip(edit, tip);
    OtherListEdit = edit;
    OtherListPath = path;
}

void HideListHighlightTip() {
    HideListTip();
    OtherListEdit = nullptr;
}

void CompleteAtCaret(HWND edit) {
    HideCompletionList();
    Waiting.waiting = false;
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
    CompletionSite site = {false, 0, "", "", SiteKind::Name, ""};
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
            CodeViewSelection(edit, &start, &end);
        }
        ListedPath = site.path;
        ListedKind = site.kind;
        ShowList(edit, names, lineStart + site.stemBegin);
        return;
    }
    InsertInputText("  ");
}

void ShowNameHelp(HWND edit) {
    HideCompletionList();
    Waiting.waiting = false;
    int start = 0;
    int end = 0;
    CodeViewSelection(edit, &start, &end);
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
    HWND edit = Waiting.help ? Waiting.edit : GetTranscriptEdit();
    if (!edit || !IsWindow(edit) || !AsWhenAsked(edit) || event == AssistantEvent::Failed ||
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
    return CodeViewChoicesShown(GetTranscriptEdit());
}

void HideCompletionList() {
    CodeViewCancelChoices(GetTranscriptEdit());
    HideListTip();
}

std::string CompletionTipShown() {
    return ListTip && IsWindowVisible(ListTip) ? Narrow(ListTipText.c_str()) : std::string();
}

std::vector<std::string> CompletionListNames() {
    return CompletionListShown() ? ShownNames : std::vector<std::string>();
}

void FollowCompletionList(HWND edit) {
    if (CodeViewChoicesShown(edit))
        NarrowList(edit);
    else if (!ListTipText.empty())
        HideListTip(); // the list closed by itself (a double click took a name)
}

bool CompletionListTakesMessage(HWND edit, UINT message, WPARAM wParam, LRESULT* result) {
    *result = 0;
    if (EscapeCharPending && (message == WM_CHAR || message == WM_KEYDOWN)) {
        EscapeCharPending = false;
        if (message == WM_CHAR && wParam == 27)
            return true;
    }
    if (!CodeViewChoicesShown(edit))
        return false;
    switch (message) {
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            // The control's own keys of its list.
            *result = CallWindowProcW(PreviousEditProc, edit, message, wParam, 0);
            FollowHighlight(edit);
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
        case VK_BACK: // its character erases, and the list widens again
            return false;
        default:
            HideCompletionList();
            return false;
        }
    case WM_KEYUP:
        return wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT ||
               wParam == VK_ESCAPE || wParam == VK_RETURN || wParam == VK_TAB;
    case WM_CHAR:
        if (wParam == '\r' || wParam == '\t') {
            CodeViewTakeChoice(edit);
            HideCompletionList();
            return true;
        }
        if (wParam == 27) {
            HideCompletionList();
            return true;
        }
        return false; // typed, then the list narrows (FollowCompletionList)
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
