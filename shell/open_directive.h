// The Open command's text rules: the chosen path written with forward slashes, and the
// directive it becomes (#use for a source file, #load for a bytecode object).
#pragma once

#include "ground/path_capacity.h"

#include <cstdint>
#include <string>

// Largest path the Open dialog returns, as UTF-8 (any path of MAX_PATH units), and a directive
// buffer that holds the longest directive: the path, the ten characters the format adds and
// the terminator. The path's bytes go into the directive as they are: OCaml reads the name
// of a #use or #load as UTF-8.
constexpr int32_t OpenPathCapacity = static_cast<int32_t>(Utf8PathCapacity);
constexpr int32_t OpenDirectiveCapacity = OpenPathCapacity - 1 + 10 + 1;

// Turns every backslash of `path` into a forward slash, in place. Null is ignored.
void ForwardSlashes(char* path);

// Writes "#use \"path\";;" when the text from the path's last "." to its end is ".ml", or
// "#load \"path\";;" when it is ".cmo", case ignored, and returns 1. Returns 0, with `directive`
// emptied when capacity >= 1, for any other path, a path without ".", or a directive that
// would not fit in `capacity` bytes.
int FormatOpenDirective(const char* path, char* directive, int32_t capacity);

// The directives of Run file: "#cd \"folder\";;" (the session's working folder becomes the
// file's) and "#use \"file\";;", the path with forward slashes. Empty for a path that an OCaml
// string would not read back as itself, one holding a quote or a control character: a line break
// in it would end the directive and start a phrase of its own.
std::string FolderDirective(const std::string& folder);
std::string RunDirective(const std::string& file);

// A file given to the program (its command line, a drop, "Open with") that the toplevel cannot
// read itself: an ocamllex lexer (.mll) or an interface (.mli), case ignored. Its place is
// taken by the implementation beside it, the same name ending in ".ml" (what ocamllex makes
// from the one, what the other describes): true with that path in `implementation`. False for
// any other path, `implementation` untouched.
bool ImplementationBeside(const std::string& path, std::string* implementation);

// Whether two files given load the same file: the implementation an interface or a lexer
// stands for, compared as Windows compares names (ASCII letter case and the kind of slash
// ignored). A drop of "foo.ml" with "foo.mli" loads "foo.ml" once.
bool LoadSameFile(const std::string& a, const std::string& b);
