// The note Save writes where older output could not be kept.
#include "console/transcript_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
