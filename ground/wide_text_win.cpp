// The wide API's strings, converted by the core's rules so that every crossing agrees.
#include "ground/wide_text.h"

#include "ground/utf8.h"

#include <cstring>
#include <cwchar>

// Converts text both ways between UTF-8 and the wide API. The overloads without a count measure up
// to the terminator and hand over to the counted ones, which turn null or a count of zero or less
// into an empty string. The bounded copies and the window helpers build on these. The casts
// between wchar_t and char16_t rely on this assertion.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

namespace {

const char16_t* AsUnits(const wchar_t* wide) {
    return reinterpret_cast<const char16_t*>(wide);
}

} // namespace

std::wstring Widen(const char* utf8) {
    return utf8 ? Widen(utf8, static_cast<int>(std::strlen(utf8))) : std::wstring();
}

std::wstring Widen(const char* utf8, int bytes) {
    if (!utf8 || bytes <= 0)
        return std::wstring();
    // Utf8ToUtf16 writes straight into the string's buffer, so the length must be computed first.
    std::wstring wide(static_cast<size_t>(Utf16Length(utf8, bytes)), L'\0');
    Utf8ToUtf16(utf8, bytes, reinterpret_cast<char16_t*>(&wide[0]));
    return wide;
}

std::string Narrow(const wchar_t* wide) {
    return wide ? Narrow(wide, static_cast<int>(std::wcslen(wide))) : std::string();
}

std::string Narrow(const wchar_t* wide, int units) {
    if (!wide || units <= 0)
        return std::string();
    return Utf16ToUtf8(AsUnits(wide), units);
}

bool WidenInto(const char* utf8, wchar_t* out, size_t capacity) {
    if (capacity == 0)
        return false;
    std::wstring wide = Widen(utf8);
    // The terminator needs a unit too: "abc" fits a capacity of 4, while 3 leaves an empty string,
    // never a cut one.
    if (wide.size() + 1 > capacity) {
        out[0] = L'\0';
        return false;
    }
    std::memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    return true;
}

bool NarrowInto(const wchar_t* wide, char* out, size_t capacity) {
    if (capacity == 0)
        return false;
    std::string text = Narrow(wide);
    if (text.size() + 1 > capacity) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

void SetWindowTextUtf8(HWND window, const char* utf8) {
    SetWindowTextW(window, Widen(utf8).c_str());
}

int InsertListBoxText(HWND list, int index, const char* utf8) {
    // The temporary wide string lives until SendMessageW has returned.
    return static_cast<int>(SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(index),
                                         reinterpret_cast<LPARAM>(Widen(utf8).c_str())));
}

std::string WindowTextUtf8(HWND window) {
    int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return std::string();
    // GetWindowTextW's count includes the terminator, hence one unit more than the length.
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    int got = GetWindowTextW(window, &wide[0], length + 1);
    // The reported length can exceed the text actually copied, so only the units received are
    // converted.
    return Narrow(wide.c_str(), got < 0 ? 0 : got);
}
