// The doc-comment reader over the real standard-library interfaces of both test toplevels and
// over small interfaces that show each rule; the markup as plain text; the extracts.
#include "assistant/doc_comments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> InterfacesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mli") == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// What a plain reading of the file says, independently of the reader: each `val` at a line's
// start whose declaration is followed at once by a doc comment, with the comment's first words.
struct Expected {
    std::string name;
    std::string start;
};
std::vector<Expected> ValsWithCommentAfter(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    std::vector<Expected> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(0, 4, "val ") != 0 || lines[i].size() < 5 || lines[i][4] == '(')
            continue;
        if (i > 0 && lines[i - 1] == "(*")
            continue; // a declaration put aside in a plain comment (Int.of_string)
        std::string name = lines[i].substr(4, lines[i].find_first_of(" :", 4) - 4);
        size_t j = i;
        size_t at = lines[j].find("(**");
        while (at == std::string::npos && j + 1 < lines.size() && !lines[j + 1].empty() &&
               (lines[j + 1][0] == ' ' || lines[j + 1][0] == '\t') &&
               lines[j + 1].find("(*") == std::string::npos)
            ++j;
        if (at == std::string::npos && j + 1 < lines.size()) {
            size_t lead = lines[j + 1].find_first_not_of(' ');
            if (lead != std::string::npos && lines[j + 1].compare(lead, 3, "(**") == 0) {
                ++j;
                at = lead;
            }
        }
        if (at == std::string::npos || lines[j].compare(at, 4, "(***") == 0 ||
            lines[j].compare(at, 4, "(**/") == 0)
            continue;
        size_t words = lines[j].find_first_not_of(' ', at + 3);
        std::string start = words == std::string::npos ? "" : lines[j].substr(words, 12);
        found.push_back({name, start.substr(0, start.find("*)"))});
    }
    return found;
}

void CheckStandardLibrary(const std::string& folder) {
    std::vector<std::string> files = InterfacesIn(folder);
    ASSERT_GT(files.size(), 50u) << "no standard-library interfaces in " << folder;
    size_t checked = 0;
    for (const std::string& file : files) {
        std::string text = ReadFile(folder + "/" + file);
        DocIndex index = ReadDocComments(text);
        for (const Expected& expected : ValsWithCommentAfter(text)) {
            // The name itself, or a member of a module whose signature is written without
            // indentation (Semaphore.Counting.make and Semaphore.Binary.make).
            std::vector<std::string> starts;
            for (const auto& entry : index.docs) {
                const std::string& key = entry.first;
                if (key == expected.name ||
                    (key.size() > expected.name.size() &&
                     key.compare(key.size() - expected.name.size() - 1, std::string::npos,
                                 "." + expected.name) == 0)) {
                    size_t words = entry.second.find_first_not_of(" \n");
                    starts.push_back(entry.second.substr(words, expected.start.size()));
                }
            }
            EXPECT_NE(starts.end(), std::find(starts.begin(), starts.end(), expected.start))
                << file << ": " << expected.name << " has no doc starting " << expected.start;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000u);

    DocIndex list = ReadDocComments(ReadFile(folder + "/list.mli"));
    ASSERT_NE(nullptr, FindDoc(list, "map"));
    EXPECT_NE(std::string::npos,
              DocPlainText(*FindDoc(list, "map")).find("builds the list [f a1; ...; f an]"));
    ASSERT_NE(nullptr, FindDoc(list, "t"));
    DocIndex stdlib = ReadDocComments(ReadFile(folder + "/stdlib.mli"));
    ASSERT_NE(nullptr, FindDoc(stdlib, "print_endline"));
    ASSERT_NE(nullptr, FindDoc(stdlib, "Not_found"));
    EXPECT_TRUE(stdlib.aliases.count("List"));
}

TEST(DocComments, EveryCommentedValOfTheStandardLibrary413) {
    CheckStandardLibrary(KESTRUNE_STDLIB_4);
}

TEST(DocComments, EveryCommentedValOfTheStandardLibrary53) {
    CheckStandardLibrary(KESTRUNE_STDLIB_5);
}

TEST(DocComments, WhichItemACommentBelongsTo) {
    struct Case {
        const char* text;
        const char* name;
        const char* doc; // null: none
    } cases[] = {
        {"val f : int -> int\n(** After. *)\n", "f", " After. "},
        {"val f : int (** Same line. *)\nval g : int\n", "f", " Same line. "},
        {"(** Before. *)\nval f : int\n", "f", " Before. "},
        {"val f : int\n\n(** Floating. *)\n\nval g : int\n", "f", nullptr},
        {"val f : int\n\n(** Floating. *)\n\nval g : int\n", "g", nullptr},
        // Docs written first: the comment between two items is the second one's.
        {"(** F. *)\nval f : int\n(** G. *)\nval g : int\n", "g", " G. "},
        {"(** F. *)\nval f : int\n(** G. *)\nval g : int\n", "f", " F. "},
        // Docs written after: the comment after one item is not the next one's too.
        {"val f : int\n(** F. *)\nval g : int\n", "g", nullptr},
        {"val f :\n  int ->\n  int\n(** Long. *)\n", "f", " Long. "},
        {"external f : int -> int = \"caml_f\"\n(** Ext. *)\n", "f", " Ext. "},
        {"exception E of string\n(** Exn. *)\n", "E", " Exn. "},
        {"type ('a, 'b) t = 'a * 'b\n(** Pair. *)\n", "t", " Pair. "},
        {"type nonrec +'a t\n(** Abs. *)\nand u = int\n(** U. *)\n", "u", " U. "},
        {"type t = A | B\n(** T. *)\nval t : t\n(** Value. *)\n", "t", " Value. "},
        {"module M : sig\n  val x : int\n  (** X. *)\nend\n(** M. *)\n", "M.x", " X. "},
        {"module M : sig\n  val x : int\n  (** X. *)\nend\n(** M. *)\n", "M", " M. "},
        {"module M : sig\n  module N : sig val y : int (** Y. *) end\nend\n", "M.N.y", " Y. "},
        // Members of a module type, or of a functor's result, have no path.
        {"module type S = sig\n  val x : int\n  (** X. *)\nend\n", "x", nullptr},
        {"module type S = sig\n  val x : int\n  (** X. *)\nend\n", "S.x", nullptr},
        {"module F (X : S) : sig\n  val y : int\n  (** Y. *)\nend\n", "F.y", nullptr},
        {"module M : S with type t = int and type u = int\n(** Constrained. *)\n", "M",
         " Constrained. "},
        {"val ( +! ) : int -> int -> int\n(** Op. *)\n", "( +! )", " Op. "},
        // What is not a doc comment.
        {"val f : int\n(* Plain. *)\n", "f", nullptr},
        {"val f : int\n(*** Stars. *)\n", "f", nullptr},
        {"val f : int\n(**/**)\n", "f", nullptr},
        // Strings, characters and comments inside are followed.
        {"val f : string\n(** A \"*)\" string and '\"' and (* nested *). *)\n", "f",
         " A \"*)\" string and '\"' and (* nested *). "},
        {"val c : char [@@deprecated \"(** no *)\"]\nval g : int\n(** G. *)\n", "g", " G. "},
        {"val q : string [@@x {|(**|}]\n(** Q. *)\n", "q", " Q. "},
        {"val f : 'a -> 'b\n(** Vars. *)\n", "f", " Vars. "},
        {"val f : int\r\n(** Windows\r\n lines. *)\r\n", "f", " Windows\r\n lines. "},
        // The file's first comment, when no item's, is the module's own.
        {"(** The module. *)\n\nval f : int\n", "", " The module. "},
        {"(** F. *)\nval f : int\n", "", nullptr},
    };
    for (const Case& c : cases) {
        DocIndex index = ReadDocComments(c.text);
        const std::string* doc = FindDoc(index, c.name);
        if (!c.doc)
            EXPECT_EQ(nullptr, doc) << c.text << " | " << c.name << " | " << *doc;
        else if (!doc)
            ADD_FAILURE() << c.text << " | " << c.name;
        else
            EXPECT_EQ(c.doc, *doc) << c.text << " | " << c.name;
    }
}

TEST(DocComments, AliasesAreKept) {
    DocIndex index = ReadDocComments("module List = Stdlib__List\nmodule Sub = A.B\n"
                                     "module M : sig module N = Other end\n");
    EXPECT_EQ("Stdlib__List", index.aliases["List"]);
    EXPECT_EQ("A.B", index.aliases["Sub"]);
    EXPECT_EQ("Other", index.aliases["M.N"]);
}

TEST(DocComments, TextItCannotReadEndsTheReading) {
    // An unclosed comment or string: the names before it keep their docs.
    for (const char* tail : {"(** never closed\nval g : int\n(** G. *)\n",
                             "val s : string [@@x \"unclosed]\nval g : int\n(** G. *)\n",
                             "val q : string [@@x {|unclosed]\nval g : int\n(** G. *)\n"}) {
        DocIndex index = ReadDocComments(std::string("val f : int\n(** F. *)\n") + tail);
        EXPECT_NE(nullptr, FindDoc(index, "f")) << tail;
        EXPECT_EQ(nullptr, FindDoc(index, "g")) << tail;
    }
    // Deep or unbalanced nesting and stray `end`s read without harm.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "module M : sig ";
    DocIndex nested = ReadDocComments(deep + "val x : int (** X. *)");
    EXPECT_TRUE(nested.docs.size() <= 1);
    DocIndex stray = ReadDocComments("end end ) ] } val x : int\n(** X. *)\nend\n");
    EXPECT_NE(nullptr, FindDoc(stray, "x"));
}

TEST(DocMarkup, AsAReaderSeesIt) {
    struct Case {
        const char* markup;
        const char* plain;
    } cases[] = {
        {" Return the [n]-th element. ", "Return the n-th element."},
        {" [f [a; b]] and [\\]] ", "f [a; b] and ]"},
        {" {b Bold}, {i it}, {e em} and {C centred}. ", "Bold, it, em and centred."},
        {" See {!Stdlib.compare} and {!val:List.map}. ", "See Stdlib.compare and List.map."},
        {" Read {{:https://ocaml.org} the manual} or {{!List.map} this}. ",
         "Read the manual or this."},
        {" Bare {{!List.map}} and {:https://ocaml.org}. ", "Bare List.map and https://ocaml.org."},
        {" Lines\n   are joined.\n\n   A second paragraph. ",
         "Lines are joined.\n\nA second paragraph."},
        {" Windows\r\n lines.\r\n\r\n {[ code\r\n ]}\r\n", "Windows lines.\n\n  code"},
        {" Example:\n{[\n  let x = 1\n  let y =\n    x\n]}\nafter. ",
         "Example:\n  let x = 1\n  let y =\n    x\nafter."},
        {" {v  verbatim [not code] v} ", "  verbatim [not code]"},
        {" The nth.\n   @raise Failure if short.\n   @since 4.05 ",
         "The nth.\n@raise Failure if short.\n@since 4.05"},
        {" @param f the function\n @return the list ", "@param f the function\n@return the list"},
        {" Mail a\\@b and \\{x\\}. ", "Mail a@b and {x}."},
        {" {ul {- one}\n {- two}} ", "- one\n- two"},
        {" {1 Title} Body. ", "Title\n\nBody."},
        // Each line's star, in the style some libraries write.
        {" Get the path\n   * of it.\n   *\n   * Raises [E].\n   ",
         "Get the path of it.\n\nRaises E."},
        {" Not all\n * lines\n are starred ", "Not all * lines are starred"},
        // What does not close stays text or ends at the end, never past it.
        {" Stray } brace. ", "Stray } brace."},
        {" Open {b never closed ", "Open never closed"},
        {" [unclosed code ", "unclosed code"},
        {" {[ unclosed block ", "  unclosed block"},
        {" {{:url} ", "url"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plain, DocPlainText(c.markup)) << c.markup;
}

TEST(DocMarkup, FirstParagraphAndSentence) {
    struct Case {
        const char* plain;
        const char* paragraph;
        const char* sentence;
    } cases[] = {
        {"One. Two.\n\nThree.", "One. Two.", "One."},
        {"fold f a (... (f a b) ...) c. Then.", "fold f a (... (f a b) ...) c. Then.",
         "fold f a (... (f a b) ...) c."},
        {"Is it? Yes.", "Is it? Yes.", "Is it?"},
        {"Uses List.map here", "Uses List.map here", "Uses List.map here"},
        {"Over\ntwo lines. Next.", "Over\ntwo lines. Next.", "Over two lines."},
        {"Short\n@raise Failure always", "Short\n@raise Failure always", "Short"},
        {"@since 4.08", "@since 4.08", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.paragraph, FirstParagraph(c.plain)) << c.plain;
        EXPECT_EQ(c.sentence, FirstSentence(c.plain)) << c.plain;
    }
}

TEST(DocMarkup, WrapBreaksLongLinesAtBlanksOnly) {
    EXPECT_EQ("aaa bbb\nccc", WrapDocText("aaa bbb ccc", 8));
    EXPECT_EQ("short\n\nx", WrapDocText("short\n\nx", 8));
    EXPECT_EQ("  code is left alone", WrapDocText("  code is left alone", 8));
    EXPECT_EQ("unbreakableword\nx", WrapDocText("unbreakableword x", 8));
}

} // namespace
