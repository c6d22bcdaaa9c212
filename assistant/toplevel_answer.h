// What the toplevel's answers say about names: the items of a signature as the toplevel
// prints them (`val f : int -> int = <fun>`, `type t = ...`, `module M : sig ... end`,
// `exception E`, `external`, `class`), read from the session's output or from the assistant's
// answers to `#show`; and the directives of the user's phrases that the assistant repeats.
//
// An item begins only at the start of a line (after any prompt "# "), and a line that starts
// with a blank continues the item above: so the English of an error message ("has type int")
// never reads as an item. Inside an item, brackets, sig/struct/object ... end and literals are
// followed, so an item's end and a module's members are found whatever the line breaks.
#pragma once

#include "ground/ocaml_lex.h"

#include <string>
#include <vector>

enum class NameKind { Value, Type, Module, ModuleType, Exception, Class };

struct NameItem {
    NameKind kind;
    std::string name; // "map", "t", "List"; an operator as "( +++ )"
    // The item as one line, white space collapsed; a value without its printed value
    // ("val x : int", not "val x : int = 3").
    std::string text;
    // A module or module type whose signature was printed: `members` is all of it.
    bool hasMembers;
    std::vector<NameItem> members;
};

// The items of a toplevel answer (or of a stretch of the session's output): lines starting
// with a prompt "# " have it dropped first; lines not starting an item or continuing one
// (errors, warnings, program output) are skipped. CR LF and LF both end lines.
std::vector<NameItem> ReadAnswerItems(const std::string& output);

// Modules the toplevel printed sealed by a module type of the session (`module ListStack :
// STACK`, `module M : S with type t = int`, a functor's result `module M : Shapes.S`): each
// such module among items[from, end) that has no members takes those of the last module type
// at that path before it, printed earlier as `module type STACK = sig ... end`; so its names
// complete and F1 describes them.
void SealModules(std::vector<NameItem>* items, size_t from);

// IsIdentifierByte, IsIdentifier and IsCapitalized, the identifier rules the readers of names
// share, are OCaml's lexical rules (ground/ocaml_lex.h).
// Whether `path` is a well-formed dotted name whose parts before the last are capitalized
// identifiers ("List", "List.map", "Stdlib.List.map"): the only text the assistant is asked
// about.
bool IsNamePath(const std::string& path);

// What the assistant is given of a sent phrase (its text as sent, several phrases allowed) so
// that its names follow the user's, without running any of the user's code: names and types
// come from compiled interfaces, which both toplevels find on the same load path. `open M`
// (and `open! M`) of a module path, `#directory`, `#cd` and `#use "topfind"` are repeated;
// `#load` and `#load_rec` are not, since their library would run its initialisation a second
// time, and they add nothing to the load path (the user's session finds the library's
// interface through a `#directory`, which the assistant has too); `#require` becomes the
// folders topfind adds to the load path for the packages and what they need, which it tells
// without loading anything (PackageFolders). Each is rebuilt in a safe form (the string
// decoded and escaped again, `open` of a checked path), ";;" and a line feed added. `#use`
// and `#mod_use` of other files run code and are not repeated. Anything not well formed is
// left out.
enum class DirectiveKind {
    Plain,          // `text` is the directive to give
    PackageFolders, // `text` is the package list of a `#require`
};
struct AssistantDirective {
    DirectiveKind kind;
    std::string text;
    bool operator==(const AssistantDirective& other) const {
        return kind == other.kind && text == other.text;
    }
};
std::vector<AssistantDirective> RepeatedDirectives(const std::string& phrase);

// The phrase that makes a toplevel with topfind print the folders of `packages` (a package
// list of a `#require`) and of every package they need, one per line as an OCaml string
// literal after "kestrune-folder: ", without loading any of them.
std::string PackageFoldersQuestion(const std::string& packages);
// The folders of its answer, in order, each once; none when the answer is an error.
std::vector<std::string> ReadPackageFolders(const std::string& answer);
// `#directory` of `folder`, safely quoted, ";;" and a line feed added.
std::string DirectoryDirective(const std::string& folder);

// An OCaml string literal of `text`: quotes, backslash escapes and control bytes escaped.
std::string QuoteOcamlString(const std::string& text);
