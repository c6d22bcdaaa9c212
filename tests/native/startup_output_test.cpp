// The output of a toplevel that ended before its first prompt: what is kept, and the message.
#include "interp/startup_output.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Message(const std::string& output, size_t capacity) {
    StartupTail tail = {};
    KeepStartupOutput(&tail, output.data(), output.size());
    std::string out(capacity, 'x');
    FormatStartupFailure(&tail, &out[0], capacity);
    return out.c_str();
}

std::string Repeat(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += piece;
    return all;
}

const std::string Heading = "The OCaml toplevel ended at start-up:\n";

TEST(StartupOutput, MessageShowsTheLastOutputCutToFit) {
    const std::string ocaml5 =
        "File \"command line\", line 1:\r\nError: Unbound module \"Stdlib\"\r\n";
    struct Case {
        std::string output;
        size_t capacity;
        std::string message;
    } cases[] = {
        {ocaml5, 255,
         Heading + "File \"command line\", line 1:\r\nError: Unbound module \"Stdlib\""},
        {"        OCaml version 4.13.1\r\n\r\nFile \"command line\", line 1:\r\n", 255,
         Heading + "OCaml version 4.13.1\r\n\r\nFile \"command line\", line 1:"},
        // Too long: the first lines go, whole.
        {ocaml5, Heading.size() + 40, Heading + "Error: Unbound module \"Stdlib\""},
        // One long line: its end stays.
        {std::string(300, 'a') + "END", Heading.size() + 11, Heading + "aaaaaaa" + "END"},
        // One long line of two-byte characters: cut inside one, it starts on the next.
        {Repeat("\xce\xbb", 100), Heading.size() + 6, Heading + Repeat("\xce\xbb", 2)},
        {Repeat("\xce\xbb", 100), Heading.size() + 7, Heading + Repeat("\xce\xbb", 3)},
        // Nothing written at all.
        {"", 255, Heading},
        {" \r\n", 255, Heading},
        // A NUL in the output does not end the message.
        {std::string("bad\0byte", 8), 255, Heading + "bad byte"},
        // The heading itself is cut when nothing more fits.
        {ocaml5, 11, "The OCaml "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(c.message, Message(c.output, c.capacity));
    }
}

TEST(StartupOutput, KeepsTheNewestBytesAcrossChunks) {
    StartupTail tail = {};
    std::string all;
    for (int i = 0; i < 300; ++i) {
        std::string chunk = "line " + std::to_string(i) + "\r\n";
        KeepStartupOutput(&tail, chunk.data(), chunk.size());
        all += chunk;
    }
    ASSERT_EQ(StartupTailCapacity - 1, tail.length);
    EXPECT_EQ(all.substr(all.size() - tail.length), std::string(tail.text, tail.length));
    EXPECT_EQ('\0', tail.text[tail.length]);

    // A chunk larger than the whole tail leaves only its own end.
    std::string big(3000, 'b');
    big += "tail end";
    KeepStartupOutput(&tail, big.data(), big.size());
    EXPECT_EQ(big.substr(big.size() - (StartupTailCapacity - 1)), std::string(tail.text));
}

} // namespace
