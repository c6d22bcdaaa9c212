// The completion rule of the input area: which identifier stands before the caret (a module
// path and the stem being typed), which names complete it and in which order, the name under
// the caret that F1 describes, and the text that describes it. Pure text rules; the names come
// from the session's answers and the assistant toplevel's (assistant/assistant.h).
#pragma once

#include "assistant/toplevel_answer.h"

#include <cstdint>
#include <string>
#include <vector>

// What Tab completes in a line: `stem`, the identifier's start before the caret (bytes from
// `stemBegin` to the caret), after an optional module path ("List" in "List.ma", "" for a bare
// name). Not found at a line's start, after a blank, in a number, or after a path that is not
// made of module names, unless it is a value's name (a record's field "r.na": a Field site).
// What stands before the stem, which decides the names that complete it: a name (after an
// optional module path), a toplevel directive after a `#` that starts the phrase, a label after
// `~` or `?` (of the function `owner` being applied), a record field after a value's `.` (of the
// value `owner`), or a package name inside `#require "..."`.
enum class SiteKind { Name, Directive, Label, Field, Package };
struct CompletionSite {
    bool found;
    int32_t stemBegin;
    std::string path;
    std::string stem;
    SiteKind kind;
    std::string owner;
};
// `column` is the caret's byte offset in `line` (length bytes, UTF-8).
CompletionSite FindCompletionSite(const char* line, int32_t length, int32_t column);

// The dotted name under the caret for F1: the identifiers and dots around `column`, up to the
// end of the part that holds the caret ("List" with the caret in "List" of "List.map",
// "List.map" with it in "map"); "" when it is not a well-formed name path (IsNamePath).
std::string NameAtColumn(const char* line, int32_t length, int32_t column);

// Where a name comes from, best first: the user's own definitions shadow the rest.
enum class NameOrigin { Session, Opened, Library };
struct NameCandidate {
    std::string name;
    NameOrigin origin;
};
// The items that complete in an expression (values, modules, exceptions; no operators) as
// candidates of `origin`.
void AddCompletable(const std::vector<NameItem>& items, NameOrigin origin,
                    std::vector<NameCandidate>* candidates);
// The names that start with `stem` (letter case counts), each once, ordered by origin and then
// by byte order ("map" < "map2" < "mapi"); a name given by several origins ranks by its best.
std::vector<std::string> RankCompletions(const std::vector<NameCandidate>& candidates,
                                         const std::string& stem);

// The longest start that all of `names` share, cut back to a whole UTF-8 character (names
// that differ only inside a character share the bytes before it); "" for no names. Tab inserts
// what of it is not typed yet before it lists the names.
std::string SharedPrefix(const std::vector<std::string>& names);

// The items named `name` among `items`, the last of each kind (a later definition shadows an
// earlier one), in kind order.
std::vector<const NameItem*> ItemsNamed(const std::vector<NameItem>& items,
                                        const std::string& name);
// The members of the module at `path` ("Geometry.Inner") among `items`: null when no such
// module was printed with its signature.
const std::vector<NameItem>* ModuleMembers(const std::vector<NameItem>& items,
                                           const std::string& path);
// An item as F1 shows it: its text, or for a module with a signature its header and one line per
// member (at most MembersDescribed, then "...").
constexpr size_t MembersDescribed = 30;
std::string DescribeItem(const NameItem& item);

// The toplevel's directives (without their `#`), in byte order: those of both toplevels and
// topfind's.
const std::vector<std::string>& ToplevelDirectives();

// The labels of a function whose item text is `text` ("val f : int -> times:int -> ?step:int ->
// int" gives "times", "step"), in order.
std::vector<std::string> LabelsOfType(const std::string& text);
// The constructors of a variant type's item text ("type t = A of int | B" gives "A", "B"),
// and the fields of a record type's ("type p = { x : float; mutable y : float; }" gives "x",
// "y"); none for any other item.
std::vector<std::string> ConstructorsOfType(const std::string& text);
std::vector<std::string> FieldsOfType(const std::string& text);
// The fields of the record that value `value` holds, by the items of the session: its type's
// name read from its item ("val r : point"), then that type's fields. None when either is
// unknown or the type is no record.
std::vector<std::string> FieldsOfValue(const std::vector<NameItem>& items,
                                       const std::string& value);
