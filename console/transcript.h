// The transcript console: the output pump that moves the interpreter's output into the edit
// control of the transcript window every poll, the prompt recognition (output_pump_win.cpp),
// the backfill of a large output (backfill_win.cpp), and the trim of a full transcript
// (trim_win.cpp). Output goes in at OutputEnd, never at the caret: older text and the user's
// unsent input stay as they are.
// Every variable and function here belongs to the user-interface thread; those that act on
// the console do nothing harmful without one (GetTranscriptEdit is then null).
#pragma once

#include <windows.h>

#include "console/transcript_window.h"

#include <cstdint>

// Character index in TranscriptEdit where the next output goes: just after the output so far
// and everything already sent to the toplevel. The text from here to the end is what the user
// has typed and not sent (the phrase after the prompt, or type-ahead while the toplevel
// computes). The pump and the trim keep it on the same text; input moves it past text it sends.
extern int OutputEnd;
// True while the output ends with a recognised prompt and nothing was sent since: Enter then
// finishes phrase lines; otherwise the toplevel computes or reads program input.
extern bool PromptShown;
// Who hears the output. `onChunk` is given each chunk of output as it went into the console
// (NUL bytes already dropped) and whether the output now ends with a prompt; `onAnswerBegins`
// is told when a new answer begins (text was sent, or a new toplevel starts). Set once by the
// start-up, before the first poll; either may be null.
using OutputListener = void (*)(const char* chunk, int32_t length, bool promptArrived);
using AnswerListener = void (*)();
void ListenToOutput(OutputListener onChunk, AnswerListener onAnswerBegins);

// One poll (MSG_POLL_OUTPUT, the poll timer's fallback, or MSG_OUTPUT_ARRIVED): all the output
// gathered since the last poll, without its NUL bytes and without the white space that opens
// an answer, goes in at OutputEnd; the user's selection stays on its text, and the view stays
// unless the caret was in the input. At most ConsolePieceBytes go in at once, the output's
// newest; the older rest goes in front of it, a piece a poll without new output (in
// ShowPendingOutput, all at once). Output that would pass the console's bound,
// ConsoleTextLimit or ConsoleLineLimit, trims first; an output larger than ConsoleFloodShown,
// or one that finds 8 MB of older output still waiting to go in (output coming faster than the
// console shows it), that would pass it sends the console's output, what waits, and all but
// its newest ConsoleFloodShown bytes straight to the kept text. When the output then ends with
// a prompt, PromptShown is set. The output listener is given the whole output. The poll's
// period is told how much came.
void PumpOutput();
// MSG_OUTPUT_ARRIVED, posted by the output reader: the wake is taken, then PumpOutput.
void OnOutputArrived();
// Everything of an output still waiting to go in goes in now (before Save writes the console).
void ShowPendingOutput();
// Text was sent to the toplevel: OutputEnd goes to the end of the transcript, PromptShown is
// cleared, the output that follows is the start of an answer, and the poll runs fast. The
// console's repaint waits for the answer's first output, PaintHoldMilliseconds at most, so
// that Enter's line break and the answer are painted in one repaint of the view, not two.
void NoteTextSent();
// The timer of TranscriptWindow that ends the wait, and its end (ReleaseHeldPaint): the
// console is repainted now.
constexpr UINT_PTR PaintHoldTimer = 2;
constexpr UINT PaintHoldMilliseconds = 30;
void ReleaseHeldPaint();
// A line of the program's own at OutputEnd, on a line of its own, before the user's unsent
// input.
void AddConsoleNote(const char* line);
// The toplevel was replaced: the old one's last output goes in, then `line` on a line of its
// own at OutputEnd, before the user's unsent input; what follows is the new one's banner.
void NoteToplevelRestarted(const char* line);
// Keeps the text from the line break after the middle of a full transcript (or, of one full of
// lines but not of bytes, its newest ConsoleLinesKept lines), but removes at most the oldest
// TrimPieceBytes and the rest of their line (more only when the lines past ConsoleLineLimit
// need it); what goes is appended to the kept text, written there from the control's own copy
// of its text. OutputEnd and the
// selection stay on the same text (on its start when their text went). Returns 0.
int TrimTranscript();
// Trims first when `characters` more would not fit in the console, so that a keystroke or a
// text that follows goes in whole instead of being refused.
void MakeRoomFor(int characters);
// Workspace > Clear console: the console's text before the line of OutputEnd (the prompt's, at a
// prompt) goes to the kept text, so the view shows the prompt and the input alone while Save
// still writes the whole session.
void ClearConsole();
// Gives the console the font and colours it has now, and repaints it.
void RedrawTranscript();
