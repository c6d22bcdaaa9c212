// Edit > Copy code: the code of a selection of the console without its prompts and answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bytes [from, to) of a text.
struct TextSpan {
    int32_t from;
    int32_t to;
};

// The code of `selected`, a selection of the console, given the spans of code in it (the
// phrases sent and the input being typed, as bytes of `selected`, in order; parts outside it
// are cut off): the part of each span the selection holds, each ended with CR LF, the prompts
// and answers between them left out. "" when the selection holds no code.
std::string CodeOfSelection(const std::string& selected, const std::vector<TextSpan>& code);
