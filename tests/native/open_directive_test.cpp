// The Open command's directive: chosen by the text from the path's last dot, case ignored.
#include "shell/open_directive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns a path as the dialog gives it into a toplevel directive in two steps: `ForwardSlashes`
// rewrites the path in place, then `FormatOpenDirective` picks #use or #load by the extension and
// writes into the caller's buffer. A refused path gives 0 and an empty string. In "C:\src.ml\file"
// the last dot starts ".ml/file", which is no known extension.
TEST(OpenDirective, ChosenByTheLastDot) {
    const struct {
        const char* name;
        const char* chosen;    // as the dialog gives it
        const char* directive; // null: nothing is submitted
    } cases[] = {
        {"source, upper-case extension", "C:\\work\\list.ML", "#use \"C:/work/list.ML\";;"},
        {"bytecode object", "C:\\work\\list.cmo", "#load \"C:/work/list.cmo\";;"},
        {"bytecode, mixed case", "C:/a/B.CmO", "#load \"C:/a/B.CmO\";;"},
        {"interface", "C:\\work\\list.mli", nullptr},
        {"no extension", "C:\\work\\list", nullptr},
        {"dot only in a folder name", "C:\\src.ml\\file", nullptr},
        {"extension after .ml", "C:\\a\\b.ml.bak", nullptr},
        {"trailing dot", "C:\\a\\b.", nullptr},
        {"no dot at all", "file", nullptr},
        {"non-ASCII names pass through as UTF-8", "C:\\Ünïcødé λ 天\\\xf0\x9f\x90\xab.ml",
         "#use \"C:/Ünïcødé λ 天/\xf0\x9f\x90\xab.ml\";;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.chosen;
        ForwardSlashes(path.data());
        char directive[OpenDirectiveCapacity];
        int made = FormatOpenDirective(path.c_str(), directive, sizeof directive);
        EXPECT_EQ(made, c.directive ? 1 : 0);
        // The buffer starts uninitialised, so the empty string must have been written by the call
        // itself.
        EXPECT_STREQ(directive, c.directive ? c.directive : "");
    }
}

TEST(OpenDirective, LongestPathFitsItsBuffer) {
    // The capacity includes the terminator, hence -1; 3 is for "C:/" and 4 for ".cmo". That
    // extension is used because #load is one character longer than #use, which makes this the
    // longest directive.
    std::string path = "C:/" + std::string(OpenPathCapacity - 1 - 3 - 4, 'p') + ".cmo";
    ASSERT_EQ(path.size(), static_cast<size_t>(OpenPathCapacity - 1));
    std::vector<char> directive(OpenDirectiveCapacity);
    ASSERT_EQ(FormatOpenDirective(path.c_str(), directive.data(), OpenDirectiveCapacity), 1);
    EXPECT_EQ(std::string(directive.data()), "#load \"" + path + "\";;");
}

TEST(OpenDirective, DirectiveThatDoesNotFitIsNotMade) {
    char directive[12];
    // The whole directive would take 24 characters and a terminator. It is refused rather than cut
    // to the 12 bytes there are.
    EXPECT_EQ(FormatOpenDirective("C:/long/name.ml", directive, sizeof directive), 0);
    EXPECT_STREQ(directive, "");
    EXPECT_EQ(FormatOpenDirective(nullptr, directive, sizeof directive), 0);
}

TEST(OpenDirective, InterfaceAndLexerStandForTheImplementationBeside) {
    const struct {
        const char* given;
        const char* implementation; // null: the file stands for itself
    } cases[] = {
        {"C:/work/lexer.mll", "C:/work/lexer.ml"},
        {"C:/work/Stack.MLI", "C:/work/Stack.ML"},
        {"C:/work/b.MlL", "C:/work/b.Ml"},
        {"C:/Ünï/λ.mli", "C:/Ünï/λ.ml"},
        {"C:/work/list.ml", nullptr},
        {"C:/work/list.cmo", nullptr},
        {"C:/src.mli/file", nullptr},
        {"C:/a/b.mli.bak", nullptr},
        {"C:/a/b.mlx", nullptr},
        {"mli", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        std::string implementation = "untouched";
        EXPECT_EQ(c.implementation != nullptr, ImplementationBeside(c.given, &implementation));
        EXPECT_EQ(c.implementation ? c.implementation : "untouched", implementation);
    }
}

TEST(LoadSameFile, AnInterfaceOrALexerAndItsImplementationAreOneFile) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"C:\\work\\foo.ml", "C:\\work\\foo.mli", true},
        {"C:\\work\\foo.mli", "C:\\work\\foo.ml", true},
        {"C:\\work\\foo.mll", "C:\\work\\foo.mli", true},
        {"C:\\work\\Foo.ML", "c:/work/foo.mli", true},
        {"C:\\work\\foo.ml", "C:\\work\\foo.ml", true},
        {"C:\\work\\foo.ml", "C:\\other\\foo.mli", false},
        {"C:\\work\\foo.ml", "C:\\work\\foo.cmo", false},
        {"C:\\work\\foo.ml", "C:\\work\\foobar.ml", false},
        {"C:\\work\\\xc3\xa9.ml", "C:\\work\\\xc3\x89.ml",
         false}, // beyond ASCII, as the bytes stand
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.same, LoadSameFile(c.a, c.b)) << c.a << " " << c.b;
}

TEST(OpenDirective, RunFileDirectivesQuoteThePathOrRefuseIt) {
    EXPECT_EQ(FolderDirective("C:\\work\\course"), "#cd \"C:/work/course\";;");
    EXPECT_EQ(RunDirective("C:\\work\\Ünï.ml"), "#use \"C:/work/Ünï.ml\";;");
    // A quote or a line break would end the directive and send the rest as a phrase of its own.
    for (const char* unsafe : {"C:/a\";;Sys.command \"x", "C:/a\n#quit;;", "", "C:/a\tb"}) {
        SCOPED_TRACE(unsafe);
        EXPECT_EQ(FolderDirective(unsafe), "");
        EXPECT_EQ(RunDirective(unsafe), "");
    }
}

} // namespace
