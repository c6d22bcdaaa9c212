// The completion rule: the site before the caret, the name under it for F1, the ranking of
// names from the session and the libraries, and the description F1 shows.
#include "input/completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FindCompletionSite, PathAndStemBeforeTheCaret) {
    const struct {
        const char* name;
        const char* line;
        int32_t column; // -1: the line's end
        bool found;
        const char* path;
        const char* stem;
        int32_t stemBegin;
    } cases[] = {
        {"bare stem", "let y = pri", -1, true, "", "pri", 8},
        {"module path", "List.ma", -1, true, "List", "ma", 5},
        {"empty stem after a path", "List.", -1, true, "List", "", 5},
        {"nested path", "f (Stdlib.List.fi", -1, true, "Stdlib.List", "fi", 15},
        {"caret inside a word", "print_string", 5, true, "", "print", 0},
        {"capitalized stem", "Li", -1, true, "", "Li", 0},
        {"after a bracket", "(List.ma", -1, true, "List", "ma", 6},
        {"UTF-8 identifier", "caf\xc3\xa9", -1, true, "", "caf\xc3\xa9", 0},
        {"line start", "", 0, false, "", "", 0},
        {"caret at column 0 of text", "abc", 0, false, "", "", 0},
        {"after a blank", "let x = ", -1, false, "", "", 0},
        {"a number", "x + 12", -1, false, "", "", 0},
        {"a lowercase path part", "List.map.x", -1, false, "", "", 0},
        {"a leading dot", ".ma", -1, false, "", "", 0},
        {"a double dot", "List..ma", -1, false, "", "", 0},
        {"caret past the line", "abc", 9, false, "", "", 0},
    };
    for (const auto& c : cases) {
        int32_t length = static_cast<int32_t>(std::string(c.line).size());
        std::vector<char> exact(c.line, c.line + length); // no terminator: reads stay inside
        CompletionSite site =
            FindCompletionSite(exact.data(), length, c.column < 0 ? length : c.column);
        EXPECT_EQ(c.found, site.found) << c.name;
        if (!c.found || !site.found)
            continue;
        EXPECT_EQ(c.path, site.path) << c.name;
        EXPECT_EQ(c.stem, site.stem) << c.name;
        EXPECT_EQ(c.stemBegin, site.stemBegin) << c.name;
    }
}

TEST(FindCompletionSite, DirectivesLabelsFieldsAndPackagesHaveTheirOwnSites) {
    const struct {
        const char* name;
        const char* line; // the console's line, with its prompt
        bool found;
        SiteKind kind;
        const char* stem;
        const char* owner;
    } cases[] = {
        {"a directive after the prompt", "# #us", true, SiteKind::Directive, "us", ""},
        {"a directive's # alone", "# #", true, SiteKind::Directive, "", ""},
        {"a # inside a phrase is a name's", "# x #y", true, SiteKind::Name, "y", ""},
        {"a label of the function applied", "# List.init ~le", true, SiteKind::Label, "le",
         "List.init"},
        {"a label after other arguments", "# f (g 1) ~x:2 3 ~ti", true, SiteKind::Label, "ti", "f"},
        {"an optional label", "# let y = fold ?in", true, SiteKind::Label, "in", "fold"},
        {"a label inside brackets", "# g (h ~s", true, SiteKind::Label, "s", "h"},
        {"a label with no function", "# ~x", false, SiteKind::Label, "", ""},
        {"a record's field", "# p.na", true, SiteKind::Field, "na", "p"},
        {"a record's fields, none typed", "# (p.", true, SiteKind::Field, "", "p"},
        {"a module's member is no field", "# List.le", true, SiteKind::Name, "le", ""},
        {"a package", "# #require \"zar", true, SiteKind::Package, "zar", ""},
        {"a second package", "# #require \"zarith, core.to", true, SiteKind::Package, "core.to",
         ""},
        {"a package's empty name", "# #require \"", true, SiteKind::Package, "", ""},
        {"after the string: a name", "# #require \"a\" ;; x", true, SiteKind::Name, "x", ""},
        {"a string of another directive holds no package", "# #use \"fi", true, SiteKind::Name,
         "fi", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t length = static_cast<int32_t>(std::string(c.line).size());
        CompletionSite site = FindCompletionSite(c.line, length, length);
        EXPECT_EQ(c.found, site.found);
        if (!c.found || !site.found)
            continue;
        EXPECT_EQ(c.kind, site.kind);
        EXPECT_EQ(c.stem, site.stem);
        EXPECT_EQ(c.owner, site.owner);
        EXPECT_EQ(length - static_cast<int32_t>(std::string(c.stem).size()), site.stemBegin);
    }
}

TEST(TypeParts, LabelsConstructorsAndFieldsOfItemTexts) {
    using Names = std::vector<std::string>;
    EXPECT_EQ((Names{"times", "step"}),
              LabelsOfType("val f : int -> times:int -> ?step:int -> (x:int -> int) -> int"));
    EXPECT_EQ((Names{"len", "f"}), LabelsOfType("val init : len:int -> f:(int -> 'a) -> 'a list"));
    EXPECT_EQ(Names{}, LabelsOfType("val x : int"));
    EXPECT_EQ(Names{}, LabelsOfType("type t = a:int -> int"));

    EXPECT_EQ((Names{"Leaf", "Node"}),
              ConstructorsOfType("type 'a tree = Leaf | Node of 'a tree * 'a * 'a tree"));
    EXPECT_EQ((Names{"A", "B"}), ConstructorsOfType("type t = Other.t = | A of int | B"));
    EXPECT_EQ((Names{"Red"}), ConstructorsOfType("type c = private Red"));
    EXPECT_EQ(Names{}, ConstructorsOfType("type t = int list"));
    EXPECT_EQ(Names{}, ConstructorsOfType("type t = Other.t"));
    EXPECT_EQ(Names{}, ConstructorsOfType("type t = [ `A | `B ]"));
    EXPECT_EQ(Names{}, ConstructorsOfType("type t"));
    EXPECT_EQ(Names{}, ConstructorsOfType("val x : A | B"));

    EXPECT_EQ(
        (Names{"x", "y", "tag"}),
        FieldsOfType("type p = { x : float; mutable y : float; tag : (int, string) Hashtbl.t; }"));
    EXPECT_EQ(Names{}, FieldsOfType("type t = A | B"));

    std::vector<NameItem> items = {
        {NameKind::Type, "point", "type point = { x : float; y : float; }", false, {}},
        {NameKind::Value, "p", "val p : point", false, {}},
        {NameKind::Value, "n", "val n : int", false, {}},
    };
    EXPECT_EQ((Names{"x", "y"}), FieldsOfValue(items, "p"));
    EXPECT_EQ(Names{}, FieldsOfValue(items, "n"));
    EXPECT_EQ(Names{}, FieldsOfValue(items, "unknown"));
}

// The name reaches left through the whole path but right only to the end of the part under the
// caret: in "List.map f l" column 2 gives "List" and column 6 "List.map". A caret just behind a
// name still counts, as at column 8. "List." at its end gives nothing here, though
// FindCompletionSite finds a site with an empty stem there.
TEST(NameAtColumn, TheDottedNameUpToThePartUnderTheCaret) {
    const struct {
        const char* line;
        int32_t column;
        const char* name;
    } cases[] = {
        {"List.map f l", 6, "List.map"},
        {"List.map f l", 2, "List"},
        {"List.map f l", 8, "List.map"},
        {"(print_int 3)", 1, "print_int"},
        {"x;;", 1, "x"},
        {"f (bar x)", 5, "bar"},
        {"let x = 1", 7, ""},
        {"a.b", 2, ""},
        {"1 + 2", 0, ""},
        {"", 0, ""},
        {"List.", 5, ""},
    };
    for (const auto& c : cases) {
        int32_t length = static_cast<int32_t>(std::string(c.line).size());
        std::vector<char> exact(c.line, c.line + length);
        EXPECT_EQ(c.name, NameAtColumn(exact.data(), length, c.column))
            << c.line << " at " << c.column;
    }
}

// The name also serves as the item's text, so DescribeItem lists such a member by its bare name.
NameItem Item(NameKind kind, const char* name) {
    return {kind, name, name, false, {}};
}

TEST(RankCompletions, PrefixOriginOrderAndTies) {
    std::vector<NameItem> session = {Item(NameKind::Value, "map_twice"),
                                     Item(NameKind::Value, "mapi"), Item(NameKind::Type, "maptype"),
                                     Item(NameKind::Value, "( +++ )")};
    // The names stand unsorted here. The result for the empty stem has them in byte order,
    // capitals first: Map, Mapped, map, map2, mem.
    std::vector<NameItem> library = {
        Item(NameKind::Value, "mapi"),        Item(NameKind::Value, "map2"),
        Item(NameKind::Value, "map"),         Item(NameKind::Module, "Map"),
        Item(NameKind::Value, "mem"),         Item(NameKind::Exception, "Mapped"),
        Item(NameKind::ModuleType, "MapType")};
    // Both calls below add to this one list, and each candidate's origin decides its rank later.
    std::vector<NameCandidate> candidates;
    AddCompletable(session, NameOrigin::Session, &candidates);
    AddCompletable(library, NameOrigin::Library, &candidates);
    const struct {
        const char* stem;
        std::vector<std::string> names;
    } cases[] = {
        // The session's first; "mapi" from both ranks as the session's, once; types and
        // operators never complete an expression.
        {"ma", {"map_twice", "mapi", "map", "map2"}},
        {"Ma", {"Map", "Mapped"}}, // letter case counts
        {"mem", {"mem"}},
        {"zz", {}},
        {"", {"map_twice", "mapi", "Map", "Mapped", "map", "map2", "mem"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.names, RankCompletions(candidates, c.stem)) << c.stem;
}

TEST(SharedPrefix, TheLongestCommonStartInWholeCharacters) {
    const struct {
        std::vector<std::string> names;
        const char* prefix;
    } cases[] = {
        {{"fold_left", "fold_right", "fold_left_map"}, "fold_"},
        {{"map", "map2", "mapi"}, "map"},
        {{"iter"}, "iter"},
        {{"exists", "iter"}, ""},
        {{}, ""},
        {{"Map", "map"}, ""}, // letter case counts
        // "caf\xc3\xa9" and "caf\xc3\xa8" share "caf\xc3": the half character goes.
        {{"caf\xc3\xa9_noir", "caf\xc3\xa8me"}, "caf"},
        {{"caf\xc3\xa9_noir", "caf\xc3\xa9_cr\xc3\xa8me"}, "caf\xc3\xa9_"},
        {{"\xce\xbb", "\xce\xbc"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.prefix, SharedPrefix(c.names)) << c.names.size();
}

TEST(ModuleMembers, ThePathWalksNestedSignaturesAndTheLastDefinitionWins) {
    // The text spells out the signature, but the description of the enclosing module shows it as
    // "sig ... end".
    NameItem inner = {NameKind::Module,
                      "Inner",
                      "module Inner : sig val depth : int end",
                      true,
                      {Item(NameKind::Value, "depth")}};
    NameItem older = {NameKind::Module,
                      "Geo",
                      "module Geo : sig val old : int end",
                      true,
                      {Item(NameKind::Value, "old")}};
    // The text is empty, so the header DescribeItem shows for this module is made from its kind
    // and name.
    NameItem newer = {NameKind::Module, "Geo", "", true, {Item(NameKind::Value, "x"), inner}};
    // An alias carries no members of its own, so a path to it gives null although the name is
    // known.
    NameItem alias = {NameKind::Module, "L", "module L = List", false, {}};
    std::vector<NameItem> items = {older, newer, alias};
    const std::vector<NameItem>* geo = ModuleMembers(items, "Geo");
    // Stops the test here on null, as the next line dereferences the pointer.
    ASSERT_NE(nullptr, geo);
    EXPECT_EQ("x", (*geo)[0].name);
    const std::vector<NameItem>* nested = ModuleMembers(items, "Geo.Inner");
    ASSERT_NE(nullptr, nested);
    EXPECT_EQ("depth", (*nested)[0].name);
    EXPECT_EQ(nullptr, ModuleMembers(items, "L"));
    EXPECT_EQ(nullptr, ModuleMembers(items, "Geo.Missing"));
    EXPECT_EQ(nullptr, ModuleMembers(items, "Nope"));
    // DescribeItem: the header, a line per member, a nested signature elided.
    EXPECT_EQ("module Geo : sig\n  x\n  module Inner : sig ... end\nend", DescribeItem(newer));
    EXPECT_EQ("module L = List", DescribeItem(alias));
}

// The result holds one item for each kind. The value comes first although the definition that
// wins, "val t : float", stands after the type in the list.
TEST(ItemsNamed, TheLastOfEachKind) {
    std::vector<NameItem> items = {{NameKind::Value, "t", "val t : int", false, {}},
                                   {NameKind::Type, "t", "type t = A", false, {}},
                                   {NameKind::Value, "t", "val t : float", false, {}},
                                   {NameKind::Value, "u", "val u : int", false, {}}};
    std::vector<const NameItem*> found = ItemsNamed(items, "t");
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ("val t : float", found[0]->text);
    EXPECT_EQ("type t = A", found[1]->text);
    EXPECT_TRUE(ItemsNamed(items, "v").empty());
}

TEST(DescribeItem, ALongSignatureIsCut) {
    NameItem big = {NameKind::Module, "Big", "", true, {}};
    // Five members more than are described, so the cut must happen whatever the limit is.
    for (size_t i = 0; i < MembersDescribed + 5; ++i)
        big.members.push_back(Item(NameKind::Value, "v"));
    std::string text = DescribeItem(big);
    // The text has no line break at its end, so its lines are the breaks plus one. The three
    // beyond the members are the header, the "..." and the "end".
    EXPECT_EQ(MembersDescribed + 3,
              static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    EXPECT_NE(std::string::npos, text.find("\n  ...\nend"));
}

} // namespace
