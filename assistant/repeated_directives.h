// What the assistant is given of the user's phrases, and the phrases it is asked for the
// folders of packages: OCaml text made here in a safe form, never the user's own text.
#pragma once

#include <string>
#include <vector>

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
