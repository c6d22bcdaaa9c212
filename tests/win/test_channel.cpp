// The pipe channel in this process, against the real toplevel and the stand-in: what goes
// in and what comes out, gathered by the output reader.
#include "tests/win/harness.h"

#include "finding/finding.h"
#include "interp/interp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr DWORD Patience = 30000;

// Collects output until it holds `needle`.
std::string ReadUntil(const std::string& needle, std::string* all) {
    // Each poll drains what is waiting and then searches everything gathered, so a needle split
    // over two takes is still found. After a timeout the partial output is returned, and the
    // caller's comparison shows it.
    WaitFor(
        [&] {
            OutputTake take;
            int n;
            while ((n = TakeInterpreterOutput(&take)) > 0) {
                EXPECT_EQ(static_cast<size_t>(n), take.bytes.size());
                all->append(take.bytes);
            }
            return all->find(needle) != std::string::npos;
        },
        Patience);
    return *all;
}

// The toplevel in no switch, as the channel's own tests start it.
void StartToplevel(const std::string& exe) {
    UseInterpreter(exe.c_str(), "");
    StartInterpreter();
}

// No interpreter has been started here, so both calls must return 0, and the take must be emptied
// rather than keep its old bytes.
TEST(Channel, NothingToSendOrReadBeforeThePipesExist) {
    EXPECT_EQ(0, SendToInterpreter("1+2;;\n"));
    OutputTake take;
    take.bytes = "left over";
    EXPECT_EQ(0, TakeInterpreterOutput(&take));
    EXPECT_EQ("", take.bytes);
}

TEST(Channel, RealToplevelAnswersAndSeesItsLibraryDirectory) {
    ASSERT_FALSE(OcamlExe().empty());
    SetEnvironmentVariableA("OCAMLLIB", "C:\\set\\by\\the\\user");
    StartToplevel(OcamlExe());
    std::string output;
    ReadUntil("# ", &output);
    // 4.13 indents its banner; the console drops those blanks, the pipe carries them.
    size_t start = output.find_first_not_of(' ');
    EXPECT_EQ(OcamlBanner(), output.substr(start == std::string::npos ? 0 : start)) << output;

    EXPECT_EQ(6, SendToInterpreter("1+2;;\n"));
    output.clear();
    EXPECT_EQ("- : int = 3\r\n# ", ReadUntil("# ", &output));

    // OCaml shows the string with its backslashes doubled.
    std::string shown;
    for (const char* p = LibraryDir(); *p; ++p)
        shown += *p == '\\' ? std::string("\\\\") : std::string(1, *p);
    ASSERT_NE(std::string::npos, std::string(LibraryDir()).find("\\lib"));
    SendToInterpreter("Sys.getenv \"OCAMLLIB\";;\n");
    output.clear();
    EXPECT_EQ("- : string = \"" + shown + "\"\r\n# ", ReadUntil("# ", &output));

    char own[InterpreterPathCapacity] = {};
    GetEnvironmentVariableA("OCAMLLIB", own, sizeof own);
    EXPECT_STREQ("C:\\set\\by\\the\\user", own)
        << "the program's own OCAMLLIB stays: only the toplevel's environment block has it";
    SendToInterpreter("#quit;;\r\n\x1a");
    AwaitInterpreterEnd(Patience);
}

TEST(Channel, LargeOutputComesWholeInOrder) {
    std::string dir = TempDir();
    std::string script = dir + "\\flood.txt";
    ASSERT_TRUE(WriteTextFile(script, "flood 100000\nout \\r\\n# \n"));
    SetEnvironmentVariableA("KESTRUNE_STANDIN_SCRIPT", script.c_str());
    StartToplevel(StandinExe());
    std::string output;
    ReadUntil("\r\n# ", &output);
    std::string expected = StandinFlood(100000);
    EXPECT_TRUE(output == expected + "\r\n# ") << "output differs; size " << output.size();
    SendToInterpreter("#quit;;\r\n\x1a");
    AwaitInterpreterEnd(Patience);
}

} // namespace
