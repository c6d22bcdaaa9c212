// The transcript console: the one MDI child "Session transcript" and the edit control that
// fills it, the output pump that moves the interpreter's output into it every poll, the
// prompt recognition that fixes InputAnchorLine, and the trim of a full transcript.
#pragma once

#include <windows.h>

// Zero-based transcript line of the last recognised prompt "# ".
extern int InputAnchorLine;
// Character index in TranscriptEdit where the next output goes: just after the output so far
// and everything already sent to the toplevel. The text from here to the end is what the user
// has typed and not sent (the phrase after the prompt, or type-ahead while the toplevel
// computes). The pump and the trim keep it on the same text; input moves it past text it sends.
extern int OutputEnd;
// True while the output ends with a recognised prompt and nothing was sent since: Enter then
// finishes phrase lines; otherwise the toplevel computes or reads program input.
extern bool PromptShown;
// Control id of the next TranscriptEdit; the notification test accepts 15432 to 15436.
extern int NextTranscriptEditId;
constexpr int FirstTranscriptEditId = 15432;
constexpr int LastTranscriptEditId = 15436;

LRESULT CALLBACK TranscriptWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// TranscriptEdit, read from TranscriptWindow's extra bytes at index 8; null without a window.
HWND GetTranscriptEdit();

// One poll: output waiting on the pipe goes in at the caret (MSG_POLL_OUTPUT).
void PumpOutput();
// InputAnchorLine becomes the caret's line.
void UpdateInputAnchor(HWND edit);
// Keeps the text from the line break after the middle of a full transcript. Returns 0.
int TrimTranscript();
// Repaints the whole console with background erase.
void RedrawTranscript();
