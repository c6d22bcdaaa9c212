// Where the interpreter's standard library lives, derived from the path of ocaml.exe:
// the sibling "lib" of a "bin" folder, otherwise the interpreter's own folder.
#pragma once

#include <cstddef>

// Capacity of InterpreterExe and LibraryDir, terminator included.
constexpr size_t InterpreterPathCapacity = 512;

// Writes the library directory for `exe` into `out` (capacity `capacity`, always
// terminated). Only backslashes separate folders. Without a backslash in `exe` the result
// is empty. Returns false, leaving `out` empty, when the result would not fit.
bool DeriveLibraryDir(const char* exe, char* out, size_t capacity);

// True when the `size` bytes a registry read reported (of a buffer of `capacity` bytes) hold a
// NUL: only then are they a string. A value stored without its terminator is refused, whatever
// the buffer holds after it.
bool RegistryValueIsString(const char* bytes, size_t size, size_t capacity);

// True when a path read from the registry (a buffer of `capacity` bytes) can become
// InterpreterExe: it is terminated inside the buffer and shorter than
// InterpreterPathCapacity.
bool FitsInterpreterPath(const char* candidate, size_t capacity);
