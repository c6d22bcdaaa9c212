// The one reader of the console's text gives back the units as they stand, whatever breaks
// the lines hold and however the range is read (line by line over a few lines, else a copy).
#include "tests/win/harness.h"
#include "tests/win/program.h"

#include "ground/code_view.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConsoleReader, ReadsTheUnitsAsTheyStand) {
    std::wstring everyUnit;
    for (int u = 1; u < 256; ++u)
        everyUnit += static_cast<wchar_t>(u);
    std::wstring manyLines;
    for (int i = 0; i < 40; ++i)
        manyLines += L"line " + std::to_wstring(i) + (i % 3 ? L"\r\n" : L"\n");
    const std::wstring longLine(70000, L'k');
    const struct {
        const char* name;
        std::wstring text;
        int from, to; // to < 0: to the end
    } cases[] = {
        {"CR LF breaks", L"ab\r\ncd\r\n# x", 0, -1},
        {"a LF alone breaks the line too", L"ab\ncd\r\nef", 0, -1},
        {"a CR alone does not", L"ab\rcd\r\nef", 0, -1},
        {"every unit up to 255", L"# " + everyUnit + L"\r\n# ", 0, -1},
        {"from inside a line to inside another", L"abc\r\ndef\nghi", 1, 10},
        {"from the middle of a CR LF", L"ab\r\ncd", 3, -1},
        {"more lines than are read one by one", manyLines, 5, -1},
        {"a line past EM_GETLINE's reach", L"# " + longLine + L"\r\n# ", 1, -1},
        {"an empty range", L"abc", 2, 2},
    };
    UseStandinScript("");
    ASSERT_TRUE(StartProgram(StandinExe()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageW(Console(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text.c_str()));
        size_t end = c.to < 0 ? c.text.size() : static_cast<size_t>(c.to);
        std::string read;
        ASSERT_TRUE(CodeViewText(Console(), c.from, c.to, &read));
        std::wstring expected = c.text.substr(static_cast<size_t>(c.from), end - c.from);
        std::wstring got = WideFromUtf8(read);
        EXPECT_EQ(expected.size(), got.size());
        EXPECT_TRUE(expected == got);
    }
    StopProgram();
}

} // namespace
