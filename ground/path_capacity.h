// How many bytes a path takes as the program holds it, in UTF-8: the wide calls take paths of
// up to MAX_PATH units with the terminator, and one unit becomes at most three bytes (a
// surrogate pair, two units, becomes four).
#pragma once

#include <cstddef>

// MAX_PATH, which this portable header cannot take from <windows.h>.
constexpr size_t PathUnitsCapacity = 260;
// The UTF-8 of any path of PathUnitsCapacity units, terminator included: 778 bytes.
constexpr size_t Utf8PathCapacity = 3 * (PathUnitsCapacity - 1) + 1;
