// The names a file defines at its top level, for Tab in its editor window: what follows `let`
// (and `let rec`), `and`, `type`, `module` (and `module type`), `exception`, `external` and
// `class` at the start of a line, outside comments and strings.
#pragma once

#include <string>
#include <vector>

// Each name once, in the order of the file.
std::vector<std::string> TopLevelNames(const std::string& text);
