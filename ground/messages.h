// The program's private window messages. Plain constants, shared by the portable core
// (which names the error-marking message it wants) and the Win32 layer.
#pragma once

constexpr unsigned MSG_LINE_ENTERED = 7024;           // input editor -> TranscriptWindow, posted
constexpr unsigned MSG_POLL_OUTPUT = 7025;            // poll timer -> TranscriptWindow, sent
constexpr unsigned MSG_INTERPRETER_EXITED = 7026;     // interpreter thread -> FrameWindow, posted
constexpr unsigned MSG_MARK_SYNTAX_ERROR = 7027;      // error marking -> TranscriptEdit, sent
constexpr unsigned MSG_MARK_UNBOUND_VALUE = 7028;     // error marking -> TranscriptEdit, sent
constexpr unsigned MSG_MARK_ILLEGAL_CHARACTER = 7029; // error marking -> TranscriptEdit, sent
