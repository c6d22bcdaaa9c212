// Transcript file records. Kept apart from the window code so the exact bytes of the file can
// be checked without a console.
#include "console/transcript_file.h"

#include "ground/alloc.h"

#include <cstdio>
#include <cstring>

int32_t FormatTranscriptRecord(const char* line, int32_t length, char* record, int32_t capacity) {
    if (capacity < 3)
        return 0;
    if (length < 0)
        length = 0;
    if (length > TranscriptRecordLimit)
        length = TranscriptRecordLimit;
    if (length > capacity - 3)
        length = capacity - 3;
    std::memmove(record, line, static_cast<size_t>(length));
    record[length] = '\r';
    record[length + 1] = '\n';
    record[length + 2] = '\0';
    return length + 2;
}

char* TranscriptFileBytes(const char* const* lines, int32_t lineCount, int32_t* size) {
    int64_t total = 0;
    for (int32_t i = 0; i < lineCount; ++i) {
        size_t length = std::strlen(lines[i]);
        total += (length > TranscriptRecordLimit ? TranscriptRecordLimit : int64_t(length)) + 2;
    }
    // One spare byte for the NUL each record writes after itself.
    char* bytes = static_cast<char*>(CheckedAlloc(total + 1 > INT32_MAX ? -1 : int32_t(total + 1)));
    int32_t used = 0;
    for (int32_t i = 0; i < lineCount; ++i) {
        size_t length = std::strlen(lines[i]);
        int32_t cut = length > TranscriptRecordLimit ? TranscriptRecordLimit : int32_t(length);
        used += FormatTranscriptRecord(lines[i], cut, bytes + used, cut + 3);
    }
    if (lineCount <= 0)
        bytes[0] = '\0';
    *size = used;
    return bytes;
}

int32_t FormatLostOutputNote(int64_t lostBytes, char* out, int32_t capacity) {
    if (capacity < 1)
        return 0;
    int written = std::snprintf(out, static_cast<size_t>(capacity),
                                "[%lld bytes of older output were lost: no temporary file could "
                                "be written]\r\n",
                                static_cast<long long>(lostBytes));
    if (written < 0)
        written = 0;
    return written < capacity ? written : capacity - 1;
}
