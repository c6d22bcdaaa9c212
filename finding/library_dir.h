// Where the interpreter's standard library lives, derived from the path of ocaml.exe:
// the sibling "lib" of a "bin" folder, otherwise the interpreter's own folder; of that folder
// and its "ocaml" subfolder (the layout of OCaml 5 installs), the first holding stdlib.cma.
#pragma once

#include "ground/path_capacity.h"

#include <cstddef>

// Capacity of InterpreterExe and LibraryDir (UTF-8), terminator included: any path the wide
// calls take.
constexpr size_t InterpreterPathCapacity = Utf8PathCapacity;

// Writes the library directory for `exe` into `out` (capacity `capacity`, always
// terminated). Only backslashes separate folders. Without a backslash in `exe` the result
// is empty. Returns false, leaving `out` empty, when the result would not fit.
bool DeriveLibraryDir(const char* exe, char* out, size_t capacity);

// Answers whether a file exists; the Win32 layer asks the file system, tests a table.
using FileExistsFn = bool (*)(const char* path);

// The directory to hand over as OCAMLLIB for `exe`: the derived one or its "ocaml" subfolder,
// the first that holds "stdlib.cma" and fits `out`. Returns true with it in `out`. Returns
// false when neither does (or nothing was derived): `out` then holds the derived directory,
// possibly empty, and OCAMLLIB is to be left as the environment has it.
bool ChooseLibraryDir(const char* exe, FileExistsFn exists, char* out, size_t capacity);

// True when a path read from the registry (a buffer of `capacity` bytes) can become
// InterpreterExe: it is terminated inside the buffer and shorter than
// InterpreterPathCapacity.
bool FitsInterpreterPath(const char* candidate, size_t capacity);
