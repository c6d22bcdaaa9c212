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

// A new text (free()) holding `text`, its length in *length.
char* CopyOut(const std::string& text, int* length) {
    size_t size = text.size() + 1;
    char* copy = static_cast<char*>(CheckedAlloc(size > INT32_MAX ? -1 : int32_t(size)));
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

} // namespace

int LineFromChar(HWND edit, int index) {
    return static_cast<int>(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(index), 0));
}

int CaretLine(HWND edit) {
    return LineFromChar(edit, -1);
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
    int start = LineIndex(edit, line);
    int size = start < 0 ? 0 : LineLength(edit, start);
    if (start < 0 || size <= 0)
        return CopyOut(std::string(), length);
    if (size > LongestGetLine) { // past EM_GETLINE's reach: the line is the tail of a copy
        std::string text;
        ReadTextRange(edit, start, start + size, &text);
        return CopyOut(text, length);
    }
    // The capacity goes in the buffer's first unit; the copy has no terminator.
    std::vector<wchar_t> buffer(static_cast<size_t>(size) + 1);
    buffer[0] = static_cast<wchar_t>(size);
    int copied = static_cast<int>(SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(line),
                                               reinterpret_cast<LPARAM>(buffer.data())));
    if (copied < 0 || copied > size)
        copied = 0;
    return CopyOut(Narrow(buffer.data(), copied), length);
}

bool ReadTextRange(HWND edit, int from, int to, std::string* text) {
    text->clear();
    std::wstring units;
    if (!CopyUnits(edit, to, &units))
        return false;
    size_t skip = from < 0 ? 0 : static_cast<size_t>(from);
    if (skip > units.size())
        skip = units.size();
    *text = Narrow(units.data() + skip, static_cast<int>(units.size() - skip));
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

std::string ReadSelectedText(HWND edit) {
    int start = 0;
    int end = 0;
    GetSelection(edit, &start, &end);
    std::string text;
    if (start != end)
        ReadTextRange(edit, start, end, &text);
    return text;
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
