// The writer of one run: a thread that writes the text queued for the toplevel into its
// input pipe with blocking writes, so that a full pipe never holds up the user-interface
// thread. The record is made by the run's interpreter thread; the user-interface thread
// queues into it; the writer thread frees it once stopped.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

struct InputWriter;

// Starts a writer on `pipe`, which it closes at its end; null when it could not start (the
// pipe is then still the caller's).
InputWriter* StartInputWriter(HANDLE pipe);
// Ends the writer: what it has not written is dropped; it frees itself. Null does nothing.
void StopInputWriter(InputWriter* writer);
// Queues text[0..length) after what waits, and wakes the writer.
void QueueInput(InputWriter* writer, const char* text, size_t length);
// Queues `text` (taken, left empty) in front of anything else: the first the run receives.
void QueueFirstInput(InputWriter* writer, std::string* text);
// Drops what waits and is not being written.
void ClearQueuedInput(InputWriter* writer);
