// The edit-control reads and moves, one wide message each, and the only places where the
// console's text crosses between UTF-16 and UTF-8: the reads go through a copy of the units
// (EM_GETLINE for a line within its 16-bit reach, WM_GETTEXT up to the end of what is read
// otherwise), the insertions through EM_REPLACESEL.
#include "ground/edit_control.h"

#include "ground/alloc.h"
#include "ground/utf8.h"
#include "ground/wide_text.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The control copies a line with EM_GETLINE only up to a 16-bit capacity.
constexpr int LongestGetLine = 0xFFFF;
// A range over fewer lines than this is read line by line: the input area's few lines, read at
// every key, must not cost a copy of the whole console. Past it one copy is cheaper, since the
// control finds each line by walking its lines from the first.
constexpr int LinesReadOneByOne = 16;

// A new text (free()) holding `text`, its length in *length.
char* CopyOut(const std::string& text, int* length) {
    size_t size = text.size() + 1;
    char* copy = static_cast<char*>(CheckedAlloc(size));
    std::memcpy(copy, text.c_str(), size);
    *length = static_cast<int>(text.size());
    return copy;
}

// The units [0, count) of the control, `count` clamped to its text; false when the copy could
// not be made (the caller then has nothing to read).
bool CopyUnits(HWND edit, int count, std::wstring* units) {
    int length = TextLength(edit);
    if (count < 0 || count > length)
        count = length;
    // Not through CheckedAlloc: a transcript too large to copy must not end the program.
    wchar_t* buffer =
        static_cast<wchar_t*>(std::calloc(static_cast<size_t>(count) + 1, sizeof(wchar_t)));
    if (!buffer)
        return false;
    int got = static_cast<int>(SendMessageW(edit, WM_GETTEXT, static_cast<WPARAM>(count + 1),
                                            reinterpret_cast<LPARAM>(buffer)));
    if (got < 0 || got > count)
        got = 0;
    units->assign(buffer, static_cast<size_t>(got));
    std::free(buffer);
    return true;
}

// The units of line `line` (EM_GETLINE within its reach, else from a copy up to its end);
// false when that copy could not be made.
bool ReadLineUnits(HWND edit, int line, std::wstring* units) {
    units->clear();
    int start = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    int size =
        start < 0
            ? 0
            : static_cast<int>(SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    if (size <= 0)
        return true;
    if (size > LongestGetLine) {
        if (!CopyUnits(edit, start + size, units))
            return false;
        units->erase(0, static_cast<size_t>(start));
        return true;
    }
    // The capacity goes in the buffer's first unit; the copy has no terminator.
    std::vector<wchar_t> buffer(static_cast<size_t>(size) + 1);
    buffer[0] = static_cast<wchar_t>(size);
    int copied = static_cast<int>(SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(line),
                                               reinterpret_cast<LPARAM>(buffer.data())));
    if (copied < 0 || copied > size)
        copied = 0;
    units->assign(buffer.data(), static_cast<size_t>(copied));
    return true;
}

// The units [from, to) of a text whose lines `first` to `last` hold them, read line by line
// and joined by the breaks between them: CR LF, or a LF alone, which the control also breaks
// at. False when a break is of another kind, or a line could not be read: then only a copy of
// the text tells.
bool ReadRangeByLines(HWND edit, int from, int to, int first, int last, std::wstring* units) {
    units->clear();
    std::wstring line;
    int base = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(first), 0));
    int start = base;
    for (int i = first; i <= last; ++i) {
        if (!ReadLineUnits(edit, i, &line))
            return false;
        units->append(line);
        if (i == last)
            break;
        int next =
            static_cast<int>(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(i + 1), 0));
        int gap = next - start - static_cast<int>(line.size());
        if (gap == 2)
            units->append(L"\r\n");
        else if (gap == 1)
            units->append(L"\n");
        else
            return false;
        start = next;
    }
    size_t skip = from > base ? static_cast<size_t>(from - base) : 0;
    size_t count = to > from ? static_cast<size_t>(to - from) : 0;
    *units = skip < units->size() ? units->substr(skip, count) : std::wstring();
    return true;
}

} // namespace

int LineFromChar(HWND edit, int index) {
    return static_cast<int>(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(index), 0));
}

int LineIndex(HWND edit, int line) {
    return static_cast<int>(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
}

int LineLength(HWND edit, int index) {
    return static_cast<int>(SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(index), 0));
}

int LineCount(HWND edit) {
    return static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
}

int TextLength(HWND edit) {
    return static_cast<int>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
}

void GetSelection(HWND edit, int* start, int* end) {
    DWORD from = 0;
    DWORD to = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    *start = static_cast<int>(from < to ? from : to);
    *end = static_cast<int>(from < to ? to : from);
}

void SetSelection(HWND edit, int start, int end) {
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(start), end);
}

int FirstVisibleLine(HWND edit) {
    return static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
}

void ScrollCaretIntoView(HWND edit) {
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void ScrollLines(HWND edit, int lines) {
    SendMessageW(edit, EM_LINESCROLL, 0, lines);
}

uint32_t TextLimit(HWND edit) {
    return static_cast<uint32_t>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
}

char* ReadWholeLine(HWND edit, int line, int* length) {
    std::wstring units;
    ReadLineUnits(edit, line, &units);
    return CopyOut(Narrow(units.data(), static_cast<int>(units.size())), length);
}

bool ReadTextRange(HWND edit, int from, int to, std::string* text) {
    text->clear();
    int length = TextLength(edit);
    if (to < 0 || to > length)
        to = length;
    if (from < 0)
        from = 0;
    if (from > to)
        from = to;
    std::wstring units;
    int first = LineFromChar(edit, from);
    int last = LineFromChar(edit, to);
    if (last - first >= LinesReadOneByOne ||
        !ReadRangeByLines(edit, from, to, first, last, &units)) {
        if (!CopyUnits(edit, to, &units))
            return false;
        units.erase(0, static_cast<size_t>(from) < units.size() ? static_cast<size_t>(from)
                                                                : units.size());
    }
    *text = Narrow(units.data(), static_cast<int>(units.size()));
    return true;
}

int UnitOfTextByte(const std::string& text, int unitStart, int32_t byte) {
    return unitStart + UnitOffsetOfByte(text.data(), static_cast<int32_t>(text.size()), byte);
}

int32_t TextByteOfUnit(const std::string& text, int unitStart, int unit) {
    return ByteOffsetOfUnit(text.data(), static_cast<int32_t>(text.size()), unit - unitStart);
}

void SelectTextBytes(HWND edit, const std::string& text, int unitStart, int32_t from, int32_t to) {
    SetSelection(edit, UnitOfTextByte(text, unitStart, from), UnitOfTextByte(text, unitStart, to));
    ScrollCaretIntoView(edit);
}

int ReplaceSelection(HWND edit, const char* utf8, bool undoable) {
    std::wstring units = Widen(utf8);
    SendMessageW(edit, EM_REPLACESEL, undoable ? TRUE : FALSE,
                 reinterpret_cast<LPARAM>(units.c_str()));
    return static_cast<int>(units.size());
}

void ReplaceSelectionWide(HWND edit, const wchar_t* units, bool undoable) {
    SendMessageW(edit, EM_REPLACESEL, undoable ? TRUE : FALSE, reinterpret_cast<LPARAM>(units));
}

void SendCharacter(HWND edit, char32_t character) {
    if (character >= 0x10000) {
        SendMessageW(edit, WM_CHAR, 0xD800 + ((character - 0x10000) >> 10), 1);
        SendMessageW(edit, WM_CHAR, 0xDC00 + ((character - 0x10000) & 0x3FF), 1);
    } else {
        SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(character), 1);
    }
}
