#include "interp/input_writer.h"

#include "ground/files.h"

// `pipe` and `signal` are set before the thread starts, read-only from then on. `queue` and
// `stopped` are under `lock`: the user-interface thread appends, the writer thread takes it
// all at once; `signal` wakes the writer. It ends when `stopped` is set (under the lock, with
// the signal raised inside it, so that the writer, which then frees the record, cannot do so
// before the user-interface thread is done with it).
struct InputWriter {
    HANDLE pipe;
    HANDLE signal;
    CRITICAL_SECTION lock;
    std::string queue;
    bool stopped;
};

namespace {

// Writes everything queued, in order; a write that fails drops the text it held (the
// toplevel has gone). At the end it closes the pipe and frees the record.
DWORD WINAPI InputWriterThread(LPVOID parameter) {
    InputWriter* writer = static_cast<InputWriter*>(parameter);
    std::string batch;
    for (;;) {
        WaitForSingleObject(writer->signal, INFINITE);
        EnterCriticalSection(&writer->lock);
        bool stopped = writer->stopped;
        batch.swap(writer->queue);
        LeaveCriticalSection(&writer->lock);
        if (stopped)
            break;
        WriteAll(writer->pipe, batch.data(), batch.size());
        batch.clear();
    }
    CloseHandle(writer->pipe);
    CloseHandle(writer->signal);
    DeleteCriticalSection(&writer->lock);
    delete writer;
    return 0;
}

} // namespace

InputWriter* StartInputWriter(HANDLE pipe) {
    InputWriter* writer = new InputWriter();
    writer->pipe = pipe;
    writer->signal = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    InitializeCriticalSection(&writer->lock);
    writer->stopped = false;
    HANDLE thread =
        writer->signal ? CreateThread(nullptr, 0, InputWriterThread, writer, 0, nullptr) : nullptr;
    if (!thread) {
        if (writer->signal)
            CloseHandle(writer->signal);
        DeleteCriticalSection(&writer->lock);
        delete writer;
        return nullptr;
    }
    CloseHandle(thread);
    return writer;
}

void StopInputWriter(InputWriter* writer) {
    if (!writer)
        return;
    EnterCriticalSection(&writer->lock);
    writer->stopped = true;
    writer->queue.clear();
    SetEvent(writer->signal);
    LeaveCriticalSection(&writer->lock);
}

void QueueInput(InputWriter* writer, const char* text, size_t length) {
    EnterCriticalSection(&writer->lock);
    writer->queue.append(text, length);
    SetEvent(writer->signal);
    LeaveCriticalSection(&writer->lock);
}

void QueueFirstInput(InputWriter* writer, std::string* text) {
    EnterCriticalSection(&writer->lock);
    text->append(writer->queue);
    writer->queue.swap(*text);
    text->clear();
    if (!writer->queue.empty())
        SetEvent(writer->signal);
    LeaveCriticalSection(&writer->lock);
}

void ClearQueuedInput(InputWriter* writer) {
    EnterCriticalSection(&writer->lock);
    writer->queue.clear();
    LeaveCriticalSection(&writer->lock);
}
