#include "interp/carried_input.h"

#include "interp/input_writer.h"
#include "interp/interp.h"

#include <atomic>
#include <cstring>
#include <string>

namespace {

// The current run's writer: published by the run's interpreter thread, withdrawn by the
// user-interface thread when the run is over.
std::atomic<InputWriter*> RunWriter{nullptr};
// Set by the user-interface thread when the quit directive is queued: nothing may follow it.
// Cleared by it when text is carried to the next run; read by it alone, atomic like the
// run's other flags.
std::atomic<bool> SendQueueClosed{false};

// Text sent while no run takes input (a restart is under way: the old toplevel was told to
// quit, or the next one is being started) is kept here for the next run. Under CarriedLock:
// the user-interface thread turns carrying on and appends; the next run's interpreter thread
// takes the text and turns carrying off as it publishes its writer.
SRWLOCK CarriedLock = SRWLOCK_INIT;
bool CarryingInput;
std::string CarriedInput;

} // namespace

void PublishRunInput(InputWriter* writer) {
    AcquireSRWLockExclusive(&CarriedLock);
    QueueFirstInput(writer, &CarriedInput);
    RunWriter = writer;
    CarryingInput = false;
    ReleaseSRWLockExclusive(&CarriedLock);
}

InputWriter* WithdrawRunInput() {
    return RunWriter.exchange(nullptr);
}

int SendToInterpreter(const char* text) {
    size_t length = std::strlen(text);
    AcquireSRWLockExclusive(&CarriedLock);
    if (CarryingInput) {
        bool taken = !SendQueueClosed;
        if (taken)
            CarriedInput.append(text, length);
        ReleaseSRWLockExclusive(&CarriedLock);
        return taken ? static_cast<int>(length) : 0;
    }
    ReleaseSRWLockExclusive(&CarriedLock);
    InputWriter* writer = RunWriter;
    if (SendQueueClosed || !writer)
        return 0;
    QueueInput(writer, text, length);
    return static_cast<int>(length);
}

void DropQueuedText() {
    AcquireSRWLockExclusive(&CarriedLock);
    CarriedInput.clear();
    ReleaseSRWLockExclusive(&CarriedLock);
    if (InputWriter* writer = RunWriter)
        ClearQueuedInput(writer);
}

int SendQuitDirective() {
    int sent = SendToInterpreter("#quit;;\r\n\x1a");
    SendQueueClosed = true;
    return sent;
}

// Also as each run begins: what is sent until it takes input is kept for it.
void CarryInputToNextRun() {
    AcquireSRWLockExclusive(&CarriedLock);
    if (!CarryingInput) {
        CarryingInput = true;
        SendQueueClosed = false; // the next run's queue is open
    }
    ReleaseSRWLockExclusive(&CarriedLock);
}
