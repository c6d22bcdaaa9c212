// Where a name's doc is looked for: the module and member a path names, the aliases followed,
// the file names of an interface and the folders of `#directory`.
#include "assistant/doc_lookup.h"

#include "assistant/repeated_directives.h"

#include <gtest/gtest.h>

namespace {

TEST(DocLookup, TargetsOfANameBestFirst) {
    using Targets = std::vector<DocTarget>;
    struct Case {
        const char* name;
        std::vector<std::string> opens;
        Targets targets;
    } cases[] = {
        {"List.map", {}, {{"List", "map"}}},
        {"Stdlib.List.map", {}, {{"List", "map"}}},
        {"Stdlib.print_endline", {}, {{"Stdlib", "print_endline"}}},
        {"M.N.x", {}, {{"M", "N.x"}}},
        {"map", {}, {{"Stdlib", "map"}}},
        // The newest open first; an open of a nested module names its file's module.
        {"map", {"Array", "List"}, {{"List", "map"}, {"Array", "map"}, {"Stdlib", "map"}}},
        {"x", {"Stdlib.Sub.Inner", "Stdlib"}, {{"Sub", "Inner.x"}, {"Stdlib", "x"}}},
        {"List", {}, {{"List", ""}, {"Stdlib", "List"}}},
        {"Not_found", {}, {{"Not_found", ""}, {"Stdlib", "Not_found"}}},
        {"list.map", {}, {}},
        {"List.", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.targets, DocTargets(c.name, c.opens)) << c.name;
}

TEST(DocLookup, AliasesLeadToTheirModule) {
    DocTarget next = {"", ""};
    ASSERT_TRUE(FollowDocAlias({"M", "Sub.x"}, "Other.Inner", &next));
    EXPECT_EQ((DocTarget{"Other", "Inner.x"}), next);
    ASSERT_TRUE(FollowDocAlias({"Stdlib", "List.map"}, "Stdlib__List", &next));
    EXPECT_EQ((DocTarget{"Stdlib__List", "map"}), next);
    ASSERT_TRUE(FollowDocAlias({"Stdlib", "List"}, "Stdlib__List", &next));
    EXPECT_EQ((DocTarget{"Stdlib__List", ""}), next);
    // An alias of a module to itself (`module List = List` in an installed stdlib.mli) leads
    // nowhere new.
    EXPECT_FALSE(FollowDocAlias({"List", "map"}, "List", &next));
    EXPECT_FALSE(FollowDocAlias({"M", "Sub.x"}, "", &next));
}

TEST(DocLookup, InterfaceFileNames) {
    using Names = std::vector<std::string>;
    EXPECT_EQ((Names{"list.mli", "List.mli"}), InterfaceFileNames("List"));
    EXPECT_EQ((Names{"stdlib__List.mli", "Stdlib__List.mli", "list.mli", "List.mli"}),
              InterfaceFileNames("Stdlib__List"));
    EXPECT_EQ((Names{"findlib.mli", "Findlib.mli"}), InterfaceFileNames("Findlib"));
    EXPECT_EQ(Names{}, InterfaceFileNames("..\\x"));
    EXPECT_EQ(Names{}, InterfaceFileNames(""));
}

TEST(DocLookup, FolderOfADirectoryDirective) {
    const std::string lib = "C:\\OCaml\\lib";
    struct Case {
        std::string directive;
        const char* folder;
    } cases[] = {
        {DirectoryDirective("C:\\libs\\mine"), "C:\\libs\\mine"},
        {DirectoryDirective("Z:/work/caf\xc3\xa9 \"q\""), "Z:/work/caf\xc3\xa9 \"q\""},
        {DirectoryDirective("+threads"), "C:\\OCaml\\lib\\threads"},
        {DirectoryDirective("relative\\dir"), ""},
        {"#directory \"C:\\\\a\\010b\";;\n", ""}, // a line feed: no folder anyone has
        {"#directory \"C:\\\\x", ""},
        {"#cd \"C:\\\\x\";;\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.folder, DirectoryOfDirective(c.directive, lib)) << c.directive;
}

} // namespace
