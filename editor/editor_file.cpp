// The editor's file bytes and text: the program's UTF-8 and Windows-1252 rules (ground/utf8)
// at the edge of a file.
#include "editor/editor_file.h"

#include "ground/utf8.h"

namespace {

constexpr char Mark[] = "\xEF\xBB\xBF";
constexpr size_t MarkLength = 3;

bool StartsWithMark(const char* bytes, size_t length) {
    return length >= MarkLength && std::string(bytes, MarkLength) == Mark;
}

// The byte that Windows-1252 writes `character` as, or -1 when it has none.
int Windows1252Byte(char32_t character) {
    if (character < 0x80)
        return static_cast<int>(character);
    for (int byte = 0x80; byte < 0x100; ++byte)
        if (Windows1252Character(static_cast<unsigned char>(byte)) == character)
            return byte;
    return -1;
}

// `text` (well-formed UTF-8) as Windows-1252 in *out; false when a character has no byte.
bool ToWindows1252(const std::string& text, std::string* out) {
    out->clear();
    out->reserve(text.size());
    const char* at = text.data();
    int32_t left = static_cast<int32_t>(text.size());
    while (left > 0) {
        char32_t character = 0;
        int32_t used = DecodeUtf8Sequence(at, left, &character);
        if (used <= 0) // not UTF-8: the text did not come from the decoder
            return false;
        int byte = Windows1252Byte(character);
        if (byte < 0)
            return false;
        out->push_back(static_cast<char>(byte));
        at += used;
        left -= used;
    }
    return true;
}

} // namespace

LineEnds DetectLineEnds(const char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] == '\n')
            return i > 0 && bytes[i - 1] == '\r' ? LineEnds::CrLf : LineEnds::Lf;
    }
    return LineEnds::CrLf;
}

DecodedFile DecodeEditorFile(const char* bytes, size_t length) {
    DecodedFile file;
    file.lineEnds = DetectLineEnds(bytes, length);
    if (StartsWithMark(bytes, length)) {
        file.encoding = FileEncoding::Utf8WithMark;
        file.text = WellFormedUtf8(bytes + MarkLength, static_cast<int32_t>(length - MarkLength));
        return file;
    }
    if (IsValidUtf8(bytes, static_cast<int32_t>(length))) {
        file.encoding = FileEncoding::Utf8;
        file.text.assign(bytes, length);
    } else {
        file.encoding = FileEncoding::Windows1252;
        file.text = Utf8FromLegacyText(std::string(bytes, length));
    }
    return file;
}

std::string EncodeEditorFile(const std::string& text, FileEncoding* encoding) {
    std::string bytes;
    if (*encoding == FileEncoding::Windows1252) {
        if (ToWindows1252(text, &bytes))
            return bytes;
        *encoding = FileEncoding::Utf8;
    }
    if (*encoding == FileEncoding::Utf8WithMark)
        return Mark + text;
    return text;
}
