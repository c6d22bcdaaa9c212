// The Open command's text rules: the chosen path written with forward slashes, and the
// directive it becomes (#use for a source file, #load for a bytecode object).
#pragma once

#include "ground/path_capacity.h"

#include <cstdint>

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
