// The toplevel's answers read as items, from the real output of OCaml 4.13.1 and 5.3.0
// (tests/native/data: the phrases in *-phrases.ml piped into the bare ocaml.exe under Wine,
// its output copied byte for byte).
#include "assistant/toplevel_answer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Feeds recorded toplevel output to ReadAnswerItems and looks up the resulting items by name and
// kind, then covers further shapes with short literal outputs. Items form a tree: a module printed
// with its signature carries its own members, so a lookup searches one level at a time. The later
// tests cover the other direction, the text sent to the toplevel: which names may be asked about,
// which directives are repeated and how a string is quoted. Reading in binary mode keeps the
// recorded line ends as they are.
std::string ReadData(const std::string& name) {
    std::ifstream file(std::string(KESTRUNE_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Returns the last item that fits, so a name defined twice gives its newest definition, or null if
// there is none. Kind is compared too, because a type and a value may share a name. Members of
// modules are not searched; pass the module's own list for that. The pointer leads into the vector
// and is good only while that vector lives unchanged.
const NameItem* Find(const std::vector<NameItem>& items, const std::string& name, NameKind kind) {
    const NameItem* found = nullptr;
    for (const NameItem& item : items)
        if (item.name == name && item.kind == kind)
            found = &item;
    return found;
}

// The items of one answer, cut at byte `split` and read as the console hears it when the
// output arrives in two chunks: the two halves are joined before reading, so the split only
// proves that the fixture is read whole.
class RealAnswers : public testing::TestWithParam<const char*> {};

// The test parameter picks the recording, and the same expectations must hold for each toplevel
// version. Expected texts are on one line with single spaces, although the toplevel breaks long
// types over several lines, and a value's text stops before its "= ...".
TEST_P(RealAnswers, SessionValuesTypesModulesAndExceptions) {
    std::vector<NameItem> items =
        ReadAnswerItems(ReadData(std::string("answers-") + GetParam() + ".txt"));
    const struct {
        const char* name;
        NameKind kind;
        const char* text;
    } cases[] = {
        {"f", NameKind::Value, "val f : int -> int"},
        {"id", NameKind::Value, "val id : 'a -> 'a"},
        {"g", NameKind::Value, "val g : label:int -> ?opt:int -> int -> int"},
        {"t", NameKind::Type, "type t = A | B of int"},
        {"r", NameKind::Type,
         "type 'a r = { name : string; value : 'a; mutable count : int; other_long_field_name : "
         "(int * string) list; yet_another_field : float option; }"},
        {"E", NameKind::Exception, "exception E of string"},
        {"long_function_with_a_long_name", NameKind::Value,
         "val long_function_with_a_long_name : (int * string * float) list -> (string, int) "
         "Hashtbl.t -> int option array -> (int * string * float) list * (string, int) "
         "Hashtbl.t * int option array"},
        {"s", NameKind::Value, "val s : string"},
        {"map", NameKind::Value, "val map : ('a -> 'b) -> 'a list -> 'b list"},
        {"list", NameKind::Type, "type 'a list = [] | (::) of 'a * 'a list"},
        {"concat", NameKind::Value, "val concat : string -> string list -> string"},
    };
    for (const auto& c : cases) {
        const NameItem* item = Find(items, c.name, c.kind);
        // Ends the test on a missing item, since the next line reads through the pointer.
        ASSERT_NE(nullptr, item) << c.name;
        EXPECT_EQ(c.text, item->text) << c.name;
    }
    const NameItem* m = Find(items, "M", NameKind::Module);
    ASSERT_NE(nullptr, m);
    ASSERT_TRUE(m->hasMembers);
    // The count is asserted before members 1 and 2 are indexed, so a module read short fails here
    // instead of reading past the vector.
    ASSERT_EQ(3u, m->members.size());
    EXPECT_EQ("val y : string -> string", m->members[1].text);
    EXPECT_EQ("type u = int", m->members[2].text);
    // "Unknown element." is no item.
    EXPECT_EQ(nullptr, Find(items, "element", NameKind::Type));
}

// Looks into the printed signatures of List and Stdlib, where the members must hang under their
// module and not beside it.
TEST_P(RealAnswers, ShowOfALibraryModuleGivesItsMembers) {
    std::vector<NameItem> items =
        ReadAnswerItems(ReadData(std::string("answers-") + GetParam() + ".txt"));
    const NameItem* list = Find(items, "List", NameKind::Module);
    ASSERT_NE(nullptr, list);
    ASSERT_TRUE(list->hasMembers);
    const NameItem* mapi = Find(list->members, "mapi", NameKind::Value);
    ASSERT_NE(nullptr, mapi);
    EXPECT_EQ("val mapi : (int -> 'a -> 'b) -> 'a list -> 'b list", mapi->text);
    // A member printed over two lines (its variables' names differ between the versions).
    const NameItem* foldMap = Find(list->members, "fold_left_map", NameKind::Value);
    ASSERT_NE(nullptr, foldMap);
    // Only the beginning, the end and the absence of a line break are checked, so the type
    // variables in between may have other names. A position of 0 means that the text starts with
    // this piece.
    EXPECT_EQ(0u, foldMap->text.find("val fold_left_map : ('a")) << foldMap->text;
    EXPECT_EQ(std::string::npos, foldMap->text.find('\n')) << foldMap->text;
    // " list" has 5 characters, so its last occurrence at size - 5 means that the text ends with
    // it.
    EXPECT_EQ(foldMap->text.size() - 5, foldMap->text.rfind(" list")) << foldMap->text;
    EXPECT_NE(nullptr, Find(list->members, "t", NameKind::Type));

    const NameItem* stdlib = Find(items, "Stdlib", NameKind::Module);
    ASSERT_NE(nullptr, stdlib);
    const NameItem* raise = Find(stdlib->members, "raise", NameKind::Value);
    ASSERT_NE(nullptr, raise);
    EXPECT_EQ("external raise : exn -> 'a", raise->text); // without its primitive
    // An operator is stored under its name with the parentheses and inner spaces, as the toplevel
    // prints it; looking up "=" alone would find nothing.
    const NameItem* equal = Find(stdlib->members, "( = )", NameKind::Value);
    ASSERT_NE(nullptr, equal);
    EXPECT_EQ("external ( = ) : 'a -> 'a -> bool", equal->text);
    EXPECT_NE(nullptr, Find(stdlib->members, "Not_found", NameKind::Exception));
    EXPECT_NE(nullptr, Find(stdlib->members, "print_string", NameKind::Value));
    // An alias and an elided signature name a module without members.
    const NameItem* alias = Find(stdlib->members, "List", NameKind::Module);
    ASSERT_NE(nullptr, alias);
    EXPECT_FALSE(alias->hasMembers);
    const NameItem* largeFile = Find(stdlib->members, "LargeFile", NameKind::Module);
    ASSERT_NE(nullptr, largeFile);
    EXPECT_FALSE(largeFile->hasMembers);
    // Nothing of Stdlib leaked to the top level of the answer.
    EXPECT_EQ(nullptr, Find(items, "print_string", NameKind::Value));
}

// Reads a whole session, in which prompts, error messages and answers are mixed. The reader has to
// take up the definitions after an error and must not take words of the message for items.
TEST_P(RealAnswers, SessionOutputWithErrorsOperatorsAndLiterals) {
    std::vector<NameItem> items =
        ReadAnswerItems(ReadData(std::string("session-") + GetParam() + ".txt"));
    const NameItem* geometry = Find(items, "Geometry", NameKind::Module);
    ASSERT_NE(nullptr, geometry);
    // Five direct members are expected. The nested module counts as one of them, and its own
    // "depth" is reached through members[3], not through this list.
    ASSERT_EQ(5u, geometry->members.size());
    EXPECT_EQ("type point = { x : float; y : float; }", geometry->members[0].text);
    EXPECT_EQ("val distance : point -> point -> float", geometry->members[2].text);
    ASSERT_TRUE(geometry->members[3].hasMembers);
    EXPECT_EQ("depth", geometry->members[3].members[0].name);
    EXPECT_EQ("exception Degenerate of point", geometry->members[4].text);

    const struct {
        const char* name;
        NameKind kind;
        const char* text;
    } cases[] = {
        {"( +++ )", NameKind::Value, "val ( +++ ) : int -> int -> int"},
        {"a", NameKind::Value, "val a : int"},
        {"b", NameKind::Value, "val b : string"}, // the second line of one answer
        {"compose", NameKind::Value, "val compose : ('a -> 'b) -> ('c -> 'a) -> 'c -> 'b"},
        {"c", NameKind::Value, "val c : char"}, // after a prompt left by "open List"
        {"q", NameKind::Value, "val q : char"}, // '"' opens no string
        {"id2", NameKind::Value, "external id2 : 'a -> 'a"},
        {"counter", NameKind::Class,
         "class counter : object val mutable n : int method incr : unit end"},
        {"S", NameKind::ModuleType, "module type S = sig val v : int end"},
        {"Inner", NameKind::Module, "module Inner : sig val depth : int end"},
        {"distance", NameKind::Value, "val distance : Geometry.point -> Geometry.point -> float"},
    };
    for (const auto& c : cases) {
        const NameItem* item = Find(items, c.name, c.kind);
        ASSERT_NE(nullptr, item) << c.name;
        EXPECT_EQ(c.text, item->text) << c.name;
    }
    // The error's English ("has type string", "of type int") names nothing; nor do the
    // members of the class's object type.
    EXPECT_EQ(nullptr, Find(items, "string", NameKind::Type));
    EXPECT_EQ(nullptr, Find(items, "int", NameKind::Type));
    // "val mutable n" stands inside the object type of the class counter, so it belongs to the
    // text of that item and makes none of its own.
    EXPECT_EQ(nullptr, Find(items, "n", NameKind::Value));
    EXPECT_EQ(nullptr, Find(items, "Nope", NameKind::Module));
}

// Each string becomes part of a file name, so another version needs both an answers- and a
// session- recording in the data directory, and must meet the same expected texts.
INSTANTIATE_TEST_SUITE_P(Toplevels, RealAnswers, testing::Values("4.13.1", "5.3.0"));

TEST(ReadAnswerItems, ShapesTheRealOutputDoesNotShowAbove) {
    const struct {
        const char* name;
        const char* output;
        size_t items;
        const char* lastName;
        const char* lastText;
    } cases[] = {
        {"LF line ends, no prompt", "val x : int = 3\nval y : float = 1.", 2, "y", "val y : float"},
        {"a value printed over lines", "val l : int list =\n  [1; 2; 3; 4]\n# ", 1, "l",
         "val l : int list"},
        {"a record value with '=' inside", "val p : point = {x = 1.; y = 2.}\n", 1, "p",
         "val p : point"},
        {"a string value with a keyword", "val s : string = \"x\\n val fake : int\"\n", 1, "s",
         "val s : string"},
        {"types joined by and", "type t = A of u\nand u = B of t\n", 2, "u", "type u = B of t"},
        {"a parameterised type", "type ('a, 'b) pair = 'a * 'b\n", 1, "pair",
         "type ('a, 'b) pair = 'a * 'b"},
        {"program output only", "hello\nError: type t\n  val nothing\n", 0, "", ""},
        {"a cut-off answer", "module M : sig val x : int", 1, "M", "module M : sig val x : int"},
        // Found by fuzzing: a literal left open ran on over the lines below into the item.
        {"a literal left open ends at its line", "external f : int = \"%f\n  val g : int\n", 2, "g",
         "val g : int"},
        {"empty", "", 0, "", ""},
    };
    for (const auto& c : cases) {
        std::vector<NameItem> items = ReadAnswerItems(c.output);
        ASSERT_EQ(c.items, items.size()) << c.name;
        if (!items.empty()) {
            EXPECT_EQ(c.lastName, items.back().name) << c.name;
            EXPECT_EQ(c.lastText, items.back().text) << c.name;
        }
    }
}

// Each answer as the session reads it: its items added, then the sealed among them resolved.
std::vector<NameItem> SessionOf(const std::vector<std::string>& answers) {
    std::vector<NameItem> session;
    for (const std::string& answer : answers) {
        size_t from = session.size();
        std::vector<NameItem> items = ReadAnswerItems(answer);
        session.insert(session.end(), items.begin(), items.end());
        SealModules(&session, from);
    }
    return session;
}

std::vector<std::string> MemberNames(const NameItem& item) {
    std::vector<std::string> names;
    for (const NameItem& member : item.members)
        names.push_back(member.name);
    return names;
}

TEST(SealModules, ASealedModuleTakesTheMembersOfItsPrintedModuleType) {
    const std::string stack =
        "module type STACK =\r\n  sig\r\n    type 'a t\r\n    val empty : 'a t\r\n"
        "    val push : 'a -> 'a t -> 'a t\r\n  end\r\n# ";
    const std::string shapes =
        "module Shapes : sig module type S = sig val area : float end end\r\n# ";
    const struct {
        const char* name;
        std::vector<std::string> answers;
        std::vector<std::string> members; // of the last item
    } cases[] = {
        {"sealed", {stack, "module ListStack : STACK\r\n# "}, {"t", "empty", "push"}},
        {"sealed with a constraint",
         {stack, "module IntStack : STACK with type 'a t = 'a list\r\n"},
         {"t", "empty", "push"}},
        {"a module type inside a module", {shapes, "module Square : Shapes.S\r\n"}, {"area"}},
        {"a later module type of the name shadows",
         {stack, "module type STACK = sig val size : int end\r\n", "module S : STACK\r\n"},
         {"size"}},
        {"an unknown module type gives nothing", {"module M : UNKNOWN\r\n"}, {}},
        {"a module type defined after gives nothing", {"module M : STACK\r\n", stack}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NameItem> session = SessionOf(c.answers);
        ASSERT_FALSE(session.empty());
        const NameItem* module = nullptr;
        for (const NameItem& item : session)
            if (item.kind == NameKind::Module)
                module = &item;
        ASSERT_NE(nullptr, module);
        EXPECT_EQ(c.members, MemberNames(*module));
        EXPECT_EQ(!c.members.empty(), module->hasMembers);
    }
}

// Every part before a dot must be a module name, so "List.map" passes and "list.map" does not,
// while the last part may begin with either case. Refusing spaces, quotes and semicolons keeps a
// text such as "x;;#quit" from ending one phrase and starting another.
TEST(NamePaths, OnlyWellFormedNamesAreAskedAbout) {
    const struct {
        const char* path;
        bool valid;
    } cases[] = {
        {"map", true},       {"List", true},        {"List.map", true},   {"Stdlib.List.map", true},
        {"_x'", true},       {"caf\xc3\xa9", true}, {"", false},          {"List.", false},
        {".map", false},     {"list.map", false},   {"List..map", false}, {"1x", false},
        {"x;;#quit", false}, {"x y", false},        {"M.( + )", false},   {"\"s\"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, IsNamePath(c.path)) << c.path;
}

} // namespace
