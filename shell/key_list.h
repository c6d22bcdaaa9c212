// The keys of the console and of the program, as Help > Keys lists them: each key (or keys
// that do the same) with what it does, in the order a user meets them.
#pragma once

struct KeyHelp {
    const char* keys; // "Ctrl+P", "Ctrl+C, Ctrl+Insert"
    const char* what;
};

extern const KeyHelp KeyHelpList[];
extern const int KeyHelpCount;

// The list as the Keys window shows it: a line for each entry, its keys, a tab and what they
// do, lines ended by "\r\n"; headings on lines of their own, an empty line before each but
// the first.
const char* KeysText();
