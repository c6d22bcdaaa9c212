// The program's private window messages: plain constants, so that every layer may name them.
#pragma once

constexpr unsigned MSG_LINE_ENTERED = 7024;       // input editor -> TranscriptEdit itself, sent
constexpr unsigned MSG_POLL_OUTPUT = 7025;        // poll timer -> TranscriptWindow, sent
constexpr unsigned MSG_INTERPRETER_EXITED = 7026; // interpreter thread -> FrameWindow, posted
constexpr unsigned MSG_OUTPUT_ARRIVED = 7030;     // output reader -> TranscriptWindow, posted
constexpr unsigned MSG_OUTPUT_CLOSED = 7031;      // output reader -> FrameWindow, posted
constexpr unsigned MSG_RUN_STEP_READY = 7032;     // output pump -> FrameWindow, posted
// Answers of the threads that ask other processes, so that the window never waits on them.
constexpr unsigned MSG_ASSISTANT_ANSWERED = 7100; // assistant's thread -> FrameWindow, posted
constexpr unsigned MSG_VERSION_ANSWERED = 7101;   // version question -> the chooser, posted
constexpr unsigned MSG_DOCS_READ = 5400;          // doc thread -> FrameWindow, posted
