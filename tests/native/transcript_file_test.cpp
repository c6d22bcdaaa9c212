// Transcript records: one per line, cut at 8100 characters when printed, each ended by CR LF;
// the note of lost output.
#include "console/transcript_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string FileOf(const std::vector<const char*>& lines) {
    int32_t size = -1;
    char* bytes = TranscriptFileBytes(lines.data(), static_cast<int32_t>(lines.size()), &size);
    std::string file(bytes, static_cast<size_t>(size));
    std::free(bytes);
    return file;
}

TEST(TranscriptFile, WholeFileBytes) {
    std::string longLine(9000, 'x');
    const struct {
        const char* name;
        std::vector<const char*> lines;
        std::string file;
    } cases[] = {
        {"three lines ending with the prompt", {"a", "b", "# "}, "a\r\nb\r\n# \r\n"},
        {"empty transcript", {""}, "\r\n"},
        {"long line cut", {longLine.c_str()}, std::string(8100, 'x') + "\r\n"},
        {"line of exactly the limit", {longLine.c_str() + 900}, std::string(8100, 'x') + "\r\n"},
        {"no lines at all", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileOf(c.lines), c.file);
    }
}

TEST(TranscriptFile, RecordInTheLineBuffer) {
    // The Win32 layer reads each line into its record buffer and formats it in place.
    std::vector<char> buffer(8192, 'y');
    EXPECT_EQ(FormatTranscriptRecord(buffer.data(), 9000, buffer.data(), 8192), 8102);
    EXPECT_EQ(std::string(buffer.data() + 8100, 3), std::string("\r\n\0", 3));
}

TEST(TranscriptFile, SmallRecordBufferIsNeverOverrun) {
    const char line[] = "abcdef";
    std::vector<char> record(5);
    EXPECT_EQ(FormatTranscriptRecord(line, 6, record.data(), 5), 4);
    EXPECT_EQ(std::string(record.data()), "ab\r\n");
    EXPECT_EQ(FormatTranscriptRecord(line, 6, record.data(), 2), 0);
}

TEST(TranscriptFile, LostOutputNoteSaysHowMuchAndFitsItsBuffer) {
    char note[128];
    int32_t length = FormatLostOutputNote(4194304, note, sizeof note);
    EXPECT_EQ("[4194304 bytes of older output were lost: no temporary file could be written]\r\n",
              std::string(note, static_cast<size_t>(length)));
    char small[8];
    EXPECT_EQ(7, FormatLostOutputNote(12, small, sizeof small));
    EXPECT_STREQ("[12 byt", small);
    EXPECT_EQ(0, FormatLostOutputNote(12, small, 0));
}

} // namespace
