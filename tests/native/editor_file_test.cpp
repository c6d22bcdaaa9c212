// The editor's file rules: what a file's bytes open as, and that saving writes the same bytes
// back when nothing was changed; the recent files' list; the titles and Go to line's number.
#include "editor/editor_file.h"
#include "editor/editor_text.h"
#include "editor/file_names.h"
#include "editor/recent_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(EditorFile, EachEncodingOpensAsItsTextAndSavesBackToTheSameBytes) {
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
        FileEncoding encoding;
        LineEnds lineEnds;
    } cases[] = {
        {"empty", "", "", FileEncoding::Utf8, LineEnds::CrLf},
        {"UTF-8, LF", "let s = \"\xC3\xA9t\xC3\xA9\"\nlet x = 1\n",
         "let s = \"\xC3\xA9t\xC3\xA9\"\nlet x = 1\n", FileEncoding::Utf8, LineEnds::Lf},
        {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBFlet x = 1\r\n", "let x = 1\r\n",
         FileEncoding::Utf8WithMark, LineEnds::CrLf},
        {"the mark alone", "\xEF\xBB\xBF", "", FileEncoding::Utf8WithMark, LineEnds::CrLf},
        // "café" and a euro sign in Windows-1252; a mixed file keeps its own line ends.
        {"Windows-1252", "(* caf\xE9 \x80 *)\r\nlet x = 1\n",
         "(* caf\xC3\xA9 \xE2\x82\xAC *)\r\nlet x = 1\n", FileEncoding::Windows1252,
         LineEnds::CrLf},
        // One of the five bytes Windows-1252 leaves unassigned, and a NUL: kept byte for byte.
        {"unassigned byte", std::string("a\x81\0b", 4), std::string("a\xC2\x81\0b", 5),
         FileEncoding::Windows1252, LineEnds::CrLf},
        // A UTF-8 sequence cut off at the end is no UTF-8: the file is Windows-1252.
        {"cut-off sequence", "x = \"\xC3", "x = \"\xC3\x83", FileEncoding::Windows1252,
         LineEnds::CrLf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedFile file = DecodeEditorFile(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.text, file.text);
        EXPECT_EQ(c.encoding, file.encoding);
        EXPECT_EQ(c.lineEnds, file.lineEnds);
        FileEncoding encoding = file.encoding;
        EXPECT_EQ(c.bytes, EncodeEditorFile(file.text, &encoding));
        EXPECT_EQ(c.encoding, encoding);
    }
}

TEST(EditorFile, AWindows1252FileGivenACharacterItLacksIsSavedAsUtf8) {
    std::string bytes = "let caf\xE9 = 1\r\n";
    DecodedFile file = DecodeEditorFile(bytes.data(), bytes.size());
    FileEncoding encoding = file.encoding;
    EXPECT_EQ("let caf\xE9 = 2\r\n", EncodeEditorFile("let caf\xC3\xA9 = 2\r\n", &encoding));
    EXPECT_EQ(FileEncoding::Windows1252, encoding);
    // A Greek letter has no Windows-1252 byte: the whole text goes as UTF-8, nothing lost.
    std::string typed = "let caf\xC3\xA9 = \"\xCE\xBB\"\r\n";
    EXPECT_EQ(typed, EncodeEditorFile(typed, &encoding));
    EXPECT_EQ(FileEncoding::Utf8, encoding);
}

TEST(EditorFile, AStrayByteAfterAMarkIsReadAsWindows1252AndTheFileStaysUtf8) {
    std::string bytes = "\xEF\xBB\xBF"
                        "caf\xE9\n";
    DecodedFile file = DecodeEditorFile(bytes.data(), bytes.size());
    EXPECT_EQ("caf\xC3\xA9\n", file.text);
    EXPECT_EQ(FileEncoding::Utf8WithMark, file.encoding);
    FileEncoding encoding = file.encoding;
    EXPECT_EQ("\xEF\xBB\xBF"
              "caf\xC3\xA9\n",
              EncodeEditorFile(file.text, &encoding));
}

TEST(EditorFile, LineEndsAreThoseOfTheFirstLineEnd) {
    EXPECT_EQ(LineEnds::Lf, DetectLineEnds("a\nb\r\n", 5));
    EXPECT_EQ(LineEnds::CrLf, DetectLineEnds("a\r\nb\n", 5));
    EXPECT_EQ(LineEnds::Lf, DetectLineEnds("\n", 1)); // no CR before it at the very start
    EXPECT_EQ(LineEnds::CrLf, DetectLineEnds("one line", 8));
    EXPECT_EQ(LineEnds::CrLf, DetectLineEnds("a\rb", 3)); // a lone CR ends no line here
}

TEST(RecentFiles, ANewPathGoesOnTopOnceAndTheListKeepsEight) {
    std::vector<std::string> list;
    for (int i = 1; i <= 9; ++i)
        AddRecentFile(&list, "C:\\work\\f" + std::to_string(i) + ".ml");
    ASSERT_EQ(8u, list.size());
    EXPECT_EQ("C:\\work\\f9.ml", list.front());
    EXPECT_EQ("C:\\work\\f2.ml", list.back()); // the oldest went
    // The same file named another way moves up, not in twice.
    AddRecentFile(&list, "c:/WORK/F5.ML");
    ASSERT_EQ(8u, list.size());
    EXPECT_EQ("c:/WORK/F5.ML", list.front());
    EXPECT_EQ(1, std::count_if(list.begin(), list.end(), [](const std::string& path) {
                  return SamePath(path, "C:\\work\\f5.ml");
              }));
    AddRecentFile(&list, "");
    EXPECT_EQ("c:/WORK/F5.ML", list.front());
    EXPECT_FALSE(SamePath("C:\\a.ml", "C:\\a.mli"));
}

TEST(RecentFiles, TheMenuShowsAPathsAmpersandAsItself) {
    EXPECT_EQ("&1 C:\\Tom && Jerry\\cat.ml", RecentFileLabel(0, "C:\\Tom & Jerry\\cat.ml"));
    EXPECT_EQ("&8 a.ml", RecentFileLabel(7, "a.ml"));
}

TEST(EditorText, TitlesNameTheFileAndMarkUnsavedChanges) {
    EXPECT_EQ("shapes.ml", EditorTitle("C:\\course\\shapes.ml", 0, false));
    EXPECT_EQ("shapes.ml *", EditorTitle("Z:/course/shapes.ml", 0, true));
    EXPECT_EQ("Untitled 3 *", EditorTitle("", 3, true));
}

TEST(EditorText, GoToLineTakesANumberAndStopsAtTheLastLine) {
    const struct {
        const char* text;
        bool taken;
        int line;
    } cases[] = {
        {"12", true, 12}, {" 7 ", true, 7}, {"40", true, 30}, {"99999999999999999999", true, 30},
        {"1", true, 1},   {"0", false, 0},  {"", false, 0},   {"  ", false, 0},
        {"-3", false, 0}, {"3x", false, 0}, {"+3", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int line = -1;
        EXPECT_EQ(c.taken, ParseLineNumber(c.text, 30, &line));
        if (c.taken) {
            EXPECT_EQ(c.line, line);
        }
    }
}

} // namespace

namespace {

TEST(FileNames, TopLevelDefinitionsNameThemselvesAndCommentsAndStringsDoNot) {
    std::string text = "let area r = r *. r\n"
                       "let rec walk = function [] -> 0 | _ :: t -> walk t\n"
                       "and other = 1\n"
                       "type 'a tree = Leaf | Node of 'a tree\n"
                       "type ('k, 'v) table = unit\n"
                       "module type SHAPE = sig end\n"
                       "module Circle = struct let inner = 2 end\n"
                       "exception Too_big\n"
                       "external id : 'a -> 'a = \"%identity\"\n"
                       "let () = print_newline ()\n"
                       "let open List in ()\n"
                       "(* let hidden = 1\n"
                       "let also_hidden = 2 *)\n"
                       "let s = \"\n"
                       "let in_string = 3\"\n"
                       "  let indented = 4\n"
                       "let area r = r\n";
    EXPECT_EQ((std::vector<std::string>{"area", "walk", "other", "tree", "table", "SHAPE", "Circle",
                                        "Too_big", "id", "s"}),
              TopLevelNames(text));
    EXPECT_TRUE(TopLevelNames("").empty());
    EXPECT_TRUE(TopLevelNames("let").empty());
}

} // namespace
