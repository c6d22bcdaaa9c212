// The editor's file reader on any bytes: the text is well-formed UTF-8, saving it unchanged
// writes the file's own bytes back (a file with a byte-order mark whose rest is UTF-8
// included), and what is written reads back as the same text.
#include "fuzz.h"

#include "editor/editor_file.h"
#include "ground/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    DecodedFile file = DecodeEditorFile(bytes, size);
    FUZZ_CHECK(IsValidUtf8(file.text.data(), static_cast<int32_t>(file.text.size())));
    FUZZ_CHECK(file.lineEnds == DetectLineEnds(bytes, size));
    FileEncoding encoding = file.encoding;
    std::string written = EncodeEditorFile(file.text, &encoding);
    FUZZ_CHECK(encoding == file.encoding);
    std::string original(bytes, size);
    bool markedUtf8 = size >= 3 && original.compare(0, 3, "\xEF\xBB\xBF") == 0 &&
                      IsValidUtf8(bytes + 3, static_cast<int32_t>(size - 3));
    if (file.encoding != FileEncoding::Utf8WithMark || markedUtf8)
        FUZZ_CHECK(written == original);
    DecodedFile again = DecodeEditorFile(written.data(), written.size());
    FUZZ_CHECK(again.text == file.text);
    return 0;
}
