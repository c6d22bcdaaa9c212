// The doc comments of an OCaml interface (`(** ... *)` in an .mli), by the name of the item they
// document, and their odoc markup read as plain text, as a reader of the tip sees it.
//
// The reader is a lexer and a shallow walk of the items, not a parser: it follows comments
// (nested, with strings in them), strings, quoted strings, characters, brackets and
// sig/struct/object ... end, so it reads any text in one pass and in bounded memory. Text it
// cannot read (an unclosed comment or string) ends the walk: the names before it keep their
// docs, the names after it have none.
#pragma once

#include <map>
#include <string>

// What one interface documents. `docs` holds each item's comment as written (between "(**" and
// "*)"): values, externals, exceptions and modules by name ("map", "Not_found", "Make"), types
// as "type " + name ("type t"), members of a module given by its signature as "M.name" ("M.type
// t"); the module's own comment, the file's first when it is no item's, as "". `aliases` holds the
// modules that are another one (`module List = Stdlib__List`): name -> the module path they name.
struct DocIndex {
    std::map<std::string, std::string> docs;
    std::map<std::string, std::string> aliases;
};

// Interfaces larger than this are read only up to it.
constexpr size_t DocTextLimit = 16u << 20;

// The doc comments of `text`. A comment is an item's when it follows the item's last token on
// the same or the next line (the standard library's habit), or else when it ends on the line
// before the item, or the item's own line; a comment touching two items goes to the one after
// when the one before has its own comment before it.
DocIndex ReadDocComments(const std::string& text);

// The doc of `name` ("map", "Sub.map", "t", "Not_found") in `index`: the value's, the module's
// or the exception's first, then the type's; null when none.
const std::string* FindDoc(const DocIndex& index, const std::string& name);

// A doc comment's markup as plain text: `[code]` as its code, `{[ ... ]}` and `{v ... v}` as
// lines of their own, indented by two blanks; `{b x}`, `{i x}`, `{e x}` and the like as their
// text; `{!Module.name}` and `{!val:x}` as the name; `{{:url} text}` and `{{!ref} text}` as the
// text; list items on lines of their own after "- "; each `@param`, `@raise`, `@return`,
// `@since`... on a line of its own. Lines of a paragraph are joined, paragraphs end with a blank
// line.
std::string DocPlainText(const std::string& markup);
// The first paragraph of a plain text (up to its first blank line).
std::string FirstParagraph(const std::string& plain);
// The first sentence of a plain text's first paragraph, on one line: up to the first '.', '!'
// or '?' followed by a blank or the end, without the tags.
std::string FirstSentence(const std::string& plain);
// `plain` with its lines longer than `width` broken at blanks (code lines, which start with
// two blanks, are left as they are).
std::string WrapDocText(const std::string& plain, size_t width);
