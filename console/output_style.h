// The colouring of the toplevel's output: its answers apart from program output (the name,
// the type and the value of `val x : t = v` and `- : t = v`, the name and definition of
// `type`, `module`, `exception` and `class` answers), its error reports (header, source lines
// and carets, the "Error:" body and all that follows it in the answer) in the error style,
// warnings and alerts in the warning style (every line of one), hints in their own, runtime
// exceptions, the toplevel's complaints and its words for an evaluation it gave up
// ("Interrupted.", "Stack overflow during evaluation ...", "Fatal error: ...") as errors;
// the banner, prompts and program output plain.
//
// The rule reads the output as it arrives, chunk by chunk, cut anywhere: a line is styled once
// its start tells what it is, and a report's header and source lines once its body says
// whether it is an error or a warning, which may be in a later chunk; so a chunk's runs may
// reach back into earlier chunks. Positions are counted in the styler's stream: every byte
// given to it since it was last reset. Only bytes of a style other than Plain get runs: output
// goes into the console plain.
#pragma once

#include "appearance/style_palette.h"

#include <cstdint>
#include <vector>

struct StyleRun {
    int64_t start; // in the stream
    int32_t length;
    uint8_t style; // a ConsoleStyle other than Plain
};

// How much of a line the rule holds before it must decide (a report's header with a long
// file name fits), and how far back a report's header may stand from its body.
constexpr int32_t StyleHeadCapacity = 1024;
constexpr int64_t StylePendingLimit = 64 * 1024;

// What the rule remembers between chunks. Zero-initialised it stands at the start of a line,
// at stream offset 0.
struct OutputStyler {
    int64_t seen;      // bytes given so far
    int64_t lineStart; // where the line being read began
    uint8_t phase;     // how far into the line the rule is
    bool promptSkipped;
    int32_t headLength; // the line's start (after its prompts), held until it is decided
    char head[StyleHeadCapacity];
    int64_t headStart;
    uint8_t mode;      // how the rest of the line is styled, once decided
    uint8_t lineStyle; // the style of a line styled whole
    // an answer item
    uint8_t itemKind, itemPart;
    int32_t depth;
    bool inString, inCharacter, escaped, lastBlank;
    int32_t valueBytes; // bytes of the value on its own line so far
    bool valueStarted;  // a byte of the value came
    bool valueExpected; // the line ended with "=": the value follows on the next
    // the block of lines the line belongs to
    uint8_t block;
    int64_t reportStart; // a report whose body has not come yet
    bool errorSeen;      // an error's body came in this answer: the rest is the error's
    int32_t extraLines;  // unindented lines still to come in a warning's body
    char lastByte;       // of the line so far, line breaks aside (unset on plain lines)
};

// Reads chunk[0..length) and appends the runs it can decide to `runs` (in stream order, each
// after the ones before).
void StyleOutputBytes(OutputStyler* styler, const char* chunk, int32_t length,
                      std::vector<StyleRun>* runs);
// The answer ends (its prompt came) or is cut (text of the console's own goes in): what is
// still undecided is decided as it stands (a report without a body is an error's), and the
// next byte starts a line of a new answer.
void FinishOutputStyling(OutputStyler* styler, std::vector<StyleRun>* runs);
