// An editor window's file as bytes and as the text it edits: the text is always UTF-8, so the
// bytes are decoded on reading (a byte-order mark taken off and kept in mind, Windows-1252
// read by the program's rule when the bytes are not UTF-8) and encoded back the same way on
// writing. Line ends are not converted: the text keeps the file's own, and the window types
// new ones as the file's first line end is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The largest file an editor window takes: a larger one is refused, not half read.
constexpr uint64_t EditorFileLimit = 64ull * 1024 * 1024;

enum class FileEncoding : uint8_t { Utf8, Utf8WithMark, Windows1252 };
enum class LineEnds : uint8_t { CrLf, Lf };

struct DecodedFile {
    std::string text; // UTF-8
    FileEncoding encoding;
    LineEnds lineEnds;
};

// The line ends of bytes[0..length): those of its first line end, CR LF when it has none (a
// new line typed in a file of one line).
LineEnds DetectLineEnds(const char* bytes, size_t length);

// The text of a file's bytes. UTF-8 (after a byte-order mark, which is remembered) stays as it
// is; bytes that are not UTF-8 throughout are Windows-1252, each byte its character. A file
// with a mark is UTF-8 by its own word: a stray byte after it is read by the Windows-1252
// rule, but the file stays UTF-8.
DecodedFile DecodeEditorFile(const char* bytes, size_t length);

// The bytes that write `text` in *encoding: UTF-8, with the mark when the file had one, or
// Windows-1252. A text holding a character that Windows-1252 lacks is written as UTF-8
// instead, and *encoding says so: nothing the user typed is lost.
std::string EncodeEditorFile(const std::string& text, FileEncoding* encoding);
