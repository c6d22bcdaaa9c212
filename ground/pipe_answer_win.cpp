// The poll of a pipe for an answer. An anonymous pipe cannot be waited on, so the pipe is
// peeked at and only what it holds is read: a read never blocks on a toplevel that writes
// nothing, and the time limit and the cancel are looked at between peeks.
#include "ground/pipe_answer.h"

PipeAnswer ReadPipeAnswer(HANDLE pipe, HANDLE process, DWORD milliseconds,
                          bool (*done)(const std::string& text), bool (*cancelled)(),
                          std::string* text, size_t limit) {
    DWORD started = GetTickCount();
    char chunk[65536];
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
            return PipeAnswer::Ended; // broken: every writer has gone
        if (available > 0) {
            DWORD read = 0;
            DWORD wanted = available < sizeof chunk ? available : DWORD(sizeof chunk);
            if (!ReadFile(pipe, chunk, wanted, &read, nullptr))
                return PipeAnswer::Ended;
            text->append(chunk, read);
            if ((done && done(*text)) || text->size() > limit)
                return PipeAnswer::Done;
            continue;
        }
        if (WaitForSingleObject(process, 0) != WAIT_TIMEOUT) {
            // Ended: what it wrote last may still stand in the pipe.
            if (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0)
                continue;
            return PipeAnswer::Ended;
        }
        if (cancelled && cancelled())
            return PipeAnswer::Cancelled;
        if (GetTickCount() - started >= milliseconds)
            return PipeAnswer::TimedOut;
        Sleep(1);
    }
}
