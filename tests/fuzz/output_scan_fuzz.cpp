// Fuzzes the output rules over chunk sequences: the bytes kept from each chunk (NUL dropped,
// white space dropped only at an answer's start, blanks right after a prompt after a wake line),
// the prompt at the end of the output however the chunks cut it, and the trim's cut point, line
// shift and position moves. Each is checked against a plain restatement of its rule over the
// whole output.
#include "console/output_scan.h"

#include "tests/fuzz/fuzz.h"

#include <string>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The model: the answer's text so far, filtered as a whole.
struct Model {
    bool textSeen = false;
    std::string answer;
    bool wakePending = false, answerAfterWake = false;

    void Begin() {
        textSeen = false;
        answer.clear();
        answerAfterWake = wakePending;
    }
    void Wake() {
        wakePending = true;
        answerAfterWake = false;
    }
    std::string Filter(const std::string& chunk) {
        std::string kept;
        for (char c : chunk) {
            if (c == '\0' || (!textSeen && IsBlank(c)) ||
                (c == ' ' && wakePending && EndsWithPrompt()))
                continue;
            textSeen = true;
            kept += c;
            answer += c;
            if (answerAfterWake && EndsWithPrompt())
                wakePending = answerAfterWake = false;
        }
        return kept;
    }
    bool EndsWithPrompt() const {
        size_t n = answer.size();
        return answer == "# " || (n >= 4 && answer.compare(n - 4, 4, "\r\n# ") == 0);
    }
};

// Chunks are separated by 0x01; a 0x02 byte starts a new answer (text sent to the toplevel), a
// 0x03 byte after it notes a wake line.
void CheckChunks(FuzzInput input) {
    OutputScan scan = {};
    Model model;
    while (!input.Done()) {
        std::string chunk = input.Until(1);
        if (!chunk.empty() && chunk[0] == '\x02') {
            BeginAnswer(&scan);
            model.Begin();
            chunk.erase(0, 1);
        }
        if (!chunk.empty() && chunk[0] == '\x03') {
            NoteWakeLine(&scan);
            model.Wake();
            chunk.erase(0, 1);
        }
        std::vector<char> out(chunk.size() + 1, 'z');
        int32_t kept =
            FilterOutput(&scan, chunk.data(), static_cast<int32_t>(chunk.size()), out.data());
        std::string expected = model.Filter(chunk);
        FUZZ_CHECK(kept == static_cast<int32_t>(expected.size()));
        FUZZ_CHECK(std::string(out.data(), static_cast<size_t>(kept)) == expected);
        FUZZ_CHECK(out[static_cast<size_t>(kept)] == '\0');
        FUZZ_CHECK(OutputEndsWithPrompt(&scan) == model.EndsWithPrompt());
    }
}

// On a block of exactly `length` bytes, so that a read past the end is caught.
void CheckTrim(const std::string& bytes, int32_t position) {
    int32_t length = static_cast<int32_t>(bytes.size());
    std::vector<char> block(bytes.begin(), bytes.end());
    int32_t kept = TrimKeepPosition(block.data(), length);
    if (length == 0) {
        FUZZ_CHECK(kept == 0);
        return;
    }
    FUZZ_CHECK(kept >= length / 2 && kept <= length);
    FUZZ_CHECK(kept == length || bytes[static_cast<size_t>(kept)] == '\r');
    for (int32_t i = length / 2; i < kept; ++i)
        FUZZ_CHECK(bytes[static_cast<size_t>(i)] != '\r');
    int32_t moved = PositionAfterTrim(position, kept);
    FUZZ_CHECK(moved >= 0 && moved <= (position > 0 ? position : 0));
    if (position > kept)
        FUZZ_CHECK(moved == position - kept);
}

// The bounded cut stays in the text, never before what must go, and no further than the wanted
// cut or the first CR from the piece's end on.
void CheckBoundedTrim(const std::string& bytes, int32_t wanted, int32_t least, int32_t most) {
    int32_t length = static_cast<int32_t>(bytes.size());
    std::vector<char> block(bytes.begin(), bytes.end());
    int32_t cut = BoundedTrimCut(block.data(), length, wanted, least, most);
    FUZZ_CHECK(cut >= 0 && cut <= length);
    if (length == 0)
        return;
    if (least >= 0 && least <= length)
        FUZZ_CHECK(cut >= least);
    if (cut > least && cut > 0) {
        FUZZ_CHECK(cut <= wanted || cut == length);
        if (cut < wanted && cut < length)
            FUZZ_CHECK(bytes[static_cast<size_t>(cut)] == '\r' && cut >= most);
        for (int32_t i = most > 0 ? most : 0; i < cut && cut <= wanted; ++i)
            FUZZ_CHECK(cut == wanted || bytes[static_cast<size_t>(i)] != '\r');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckChunks(FuzzInput{data, size});
    std::string whole(reinterpret_cast<const char*>(data), size);
    int32_t position = static_cast<int32_t>(FuzzInput{data, size}.Word());
    CheckTrim(whole, position);
    int32_t length = static_cast<int32_t>(size);
    CheckBoundedTrim(whole, position % (length + 2), (position / 7) % (length + 2) - 1,
                     (position / 3) % (length + 2));
    int32_t at = position / 2;
    FUZZ_CHECK(PositionAfterInsertion(position, at, 7) == position + 7);
    FUZZ_CHECK(PositionAfterInsertion(at - 1, at, 7) == at - 1);
    return 0;
}
