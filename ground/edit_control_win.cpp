// The edit-control reads and moves, one message each, and the whole-line read that goes past
// EM_GETLINE's 16-bit capacity through a copy of the text up to the line's end.
#include "ground/edit_control.h"

#include "ground/alloc.h"

#include <cstdlib>
#include <cstring>

namespace {

// The control copies a line with EM_GETLINE only up to a 16-bit capacity.
constexpr int LongestGetLine = 0xFFFF;

} // namespace

int LineFromChar(HWND edit, int index) {
    return static_cast<int>(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(index), 0));
}

int CaretLine(HWND edit) {
    return LineFromChar(edit, -1);
}

int LineIndex(HWND edit, int line) {
    return static_cast<int>(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
}

int LineLength(HWND edit, int index) {
    return static_cast<int>(SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(index), 0));
}

int LineCount(HWND edit) {
    return static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
}

int TextLength(HWND edit) {
    return static_cast<int>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
}

void GetSelection(HWND edit, int* start, int* end) {
    DWORD from = 0;
    DWORD to = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    *start = static_cast<int>(from < to ? from : to);
    *end = static_cast<int>(from < to ? to : from);
}

void SetSelection(HWND edit, int start, int end) {
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(start), end);
}

int ReadLineInto(HWND edit, int line, char* buffer, int capacity) {
    if (capacity < 0)
        capacity = 0;
    if (capacity > LongestGetLine)
        capacity = LongestGetLine;
    WORD word = static_cast<WORD>(capacity);
    std::memcpy(buffer, &word, sizeof word);
    int copied = static_cast<int>(SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(line),
                                               reinterpret_cast<LPARAM>(buffer)));
    if (copied < 0 || copied > capacity)
        copied = 0;
    buffer[copied] = '\0';
    return copied;
}

char* ReadWholeLine(HWND edit, int line, int* length) {
    int start = LineIndex(edit, line);
    int size = start < 0 ? 0 : LineLength(edit, start);
    char* text = static_cast<char*>(CheckedAlloc(size + 2));
    int copied = 0;
    if (start < 0) {
        // no such line: an empty text
    } else if (size <= LongestGetLine) {
        copied = ReadLineInto(edit, line, text, size);
    } else {
        // Past EM_GETLINE's reach: the text up to the line's end, of which the line is the tail.
        int headSize = start + size + 1;
        char* head = static_cast<char*>(CheckedAlloc(headSize));
        int got = static_cast<int>(SendMessageA(edit, WM_GETTEXT, static_cast<WPARAM>(headSize),
                                                reinterpret_cast<LPARAM>(head)));
        copied = got > start ? got - start : 0;
        if (copied > size)
            copied = 0;
        std::memcpy(text, head + start, static_cast<size_t>(copied));
        std::free(head);
    }
    text[copied] = '\0';
    *length = copied;
    return text;
}
