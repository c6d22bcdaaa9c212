// What the toplevel's answers say about names: the items of a signature as the toplevel
// prints them (`val f : int -> int = <fun>`, `type t = ...`, `module M : sig ... end`,
// `exception E`, `external`, `class`), read from the session's output or from the assistant's
// answers to `#show`.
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
