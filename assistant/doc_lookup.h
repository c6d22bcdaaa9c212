// Where the doc of a name is looked for: the module whose interface documents it and the name
// inside, the interface files a module may have, and the folders the session's directives add.
// Pure text rules; assistant/doc_index.h reads the folders and the files.
#pragma once

#include <string>
#include <vector>

// A module and a name in its interface ("List" and "map"; "Sub.x" for a member of a
// submodule; "" for the module's own comment, at the top of its file).
struct DocTarget {
    std::string module;
    std::string member;
    bool operator==(const DocTarget& other) const {
        return module == other.module && member == other.member;
    }
};

// The places, best first, where `name` (a dotted path as F1 takes it) is documented: a path's
// first module ("Stdlib.List.map" as "List.map": the standard library's modules have files of
// their own); for a bare name, the modules the session opened (`opens`, oldest first) from the
// newest, then Stdlib; for a bare module name, its file's own comment, then its item in
// Stdlib. None for what is not a name path.
std::vector<DocTarget> DocTargets(const std::string& name, const std::vector<std::string>& opens);

// Where `target` leads when its member's first module is an alias in the interface read
// (`module Sub = Other.Inner` makes "Sub.x" "Other" and "Inner.x"); false when it is no alias.
bool FollowDocAlias(const DocTarget& target, const std::string& aliasPath, DocTarget* next);

// The file names an interface of `module` may have, best first: "list.mli" and "List.mli" for
// List; for a module of a wrapped library ("Stdlib__List"), its own names, then those of the
// part after the last "__" ("list.mli").
std::vector<std::string> InterfaceFileNames(const std::string& module);

// The folder a `#directory "..."` directive (as given to the assistant: a string literal with
// OCaml's escapes) adds: "+sub" under `libraryDir`; "" for a relative folder, whose base the
// toplevel knows and this program does not, and for what is not such a directive.
std::string DirectoryOfDirective(const std::string& directive, const std::string& libraryDir);
