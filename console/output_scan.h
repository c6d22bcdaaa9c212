// The text side of the output pump and of the transcript trim: which bytes of a chunk go into
// the console, whether the output so far ends with the interpreter's prompt (however the
// polls cut it), where a trim cuts, and how positions move when text is inserted or trimmed.
#pragma once

#include <cstdint>

// The prompt "# " that starts the input line when the toplevel waits for a phrase: its width in
// characters, the distance from the prompt's line start to the input start.
constexpr int32_t PromptWidth = 2;

// What the pump remembers between chunks. Zero-initialised it stands at the start of an answer
// (the program's start), which is also the start of a line.
struct OutputScan {
    bool textSeen;        // output other than white space went in since the answer began
    char tail[4];         // the last bytes of the output since the answer began, oldest first
    int32_t tailLength;   // how many of them there are (0 to 4)
    bool wakePending;     // a wake line went to the toplevel, and its empty line may still come
    bool answerAfterWake; // an answer began since the wake line went
};

// A new answer begins: at start-up and after text was sent to the toplevel. Leading white
// space is dropped again, and the answer's start counts as the start of a line.
void BeginAnswer(OutputScan* scan);

// A line break went to the toplevel to wake it after an interrupt. Left over, it is an empty
// line the toplevel reads at its prompt, and it writes its continuation prompt after the "# ":
// until the prompt of an answer begun after the wake line, blanks right after a prompt that
// ends the output are dropped.
void NoteWakeLine(OutputScan* scan);

// Filters chunk[0..length) into `out`, which may be `chunk` itself: NUL bytes are dropped, and
// so is white space (blank, tab, CR, LF) until the answer has shown other text, and so are
// blanks right after a prompt while a wake line's empty line may come (NoteWakeLine); every
// other byte is kept as it came. Writes a terminating NUL and returns the number of bytes kept.
// `out` holds at least length + 1 bytes.
int32_t FilterOutput(OutputScan* scan, const char* chunk, int32_t length, char* out);

// True when the output so far ends with the prompt "# " standing at the start of a line:
// after CR LF, or as the whole of the answer.
bool OutputEndsWithPrompt(const OutputScan* scan);

// Where a trim starts keeping text of `length` characters: from index length / 2 forward to the
// first CR, or `length` when the second half holds none (the transcript then becomes empty).
// Only text[0..length) is read. 0 for length <= 0.
int32_t TrimKeepPosition(const char* text, int32_t length);

// Where a trim that asks to cut at `wanted` cuts: there, but no further than the first CR at or
// after `most` (or `length`), so that one trim stays short, and never before `least`. Both
// `wanted` and `least` stand on a line's start or its CR; the result lies within 0..length.
int32_t BoundedTrimCut(const char* text, int32_t length, int32_t wanted, int32_t least,
                       int32_t most);

// A character position after the text before `kept` was removed: on the same character, or 0
// when that character was removed.
int32_t PositionAfterTrim(int32_t position, int32_t kept);

// A character position after `inserted` characters went in at `at`: positions from `at` on move
// with the text behind the insertion, earlier ones stay.
int32_t PositionAfterInsertion(int32_t position, int32_t at, int32_t inserted);

// The console's bound: an insertion that would take it past this many bytes, or past
// ConsoleLineLimit lines, trims first. A trim removes the oldest lines: half of the bytes, or
// enough for ConsoleLinesKept lines to stay, but at most about TrimPieceBytes at once (the
// control's removal from the start costs about 3 ms and a millisecond a MB more, and the
// window waits for it), so a full console is trimmed a piece at a time. It always holds at
// least the newest 200,000 lines or 16 MB, whichever is less.
constexpr int32_t ConsoleTextLimit = 32 << 20;
constexpr int32_t ConsoleLineLimit = 400000;
constexpr int32_t ConsoleLinesKept = 250000;
constexpr int32_t TrimPieceBytes = 2 << 20;
// What an output larger than it leaves in the console: its newest bytes, this many; the
// console's older output and the output's older part go straight to the kept text.
constexpr int32_t ConsoleFloodShown = 16 << 20;
// The most output one insertion takes: a larger output goes in as several such pieces, the
// newest first, one a tick, and the window keeps answering meanwhile.
constexpr int32_t ConsolePieceBytes = 1 << 20;

// Where the newest `keep` bytes of text[0..length) begin. With `wholeLine`, moved on to the
// start of the next line when one begins among them, so that the oldest line shown is whole;
// otherwise (and when no line begins there: one line longer than `keep`) on to the next
// character: never inside a UTF-8 sequence nor between CR and LF. 0 when length <= keep;
// `length` when keep <= 0.
int32_t NewestPartStart(const char* text, int32_t length, int32_t keep, bool wholeLine);
