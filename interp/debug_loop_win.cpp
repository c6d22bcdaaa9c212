/*
 * Waits for one debug event at a time, chooses an answer and continues the toplevel with it, since
 * its threads stay suspended until then. Exceptions are judged by AnswerFault; other events are
 * simply continued. The loop leaves on the exit event, or when waiting for events fails.
 */
#include "interp/debug_loop.h"

#include "interp/fault_answer.h"

DWORD DebugInterpreter(HANDLE process) {
    bool loaderBreakpointSeen = false;
    for (;;) {
        DEBUG_EVENT event;
        // With no event to be had, the exit code comes from the process handle instead.
        if (!WaitForDebugEvent(&event, INFINITE)) {
            WaitForSingleObject(process, INFINITE);
            DWORD code = 0;
            GetExitCodeProcess(process, &code);
            return code;
        }
        DWORD answer = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT: {
            const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
            switch (AnswerFault(record.ExceptionCode, event.u.Exception.dwFirstChance != 0,
                                &loaderBreakpointSeen)) {
            case FaultAnswer::Continue:
                break;
            case FaultAnswer::PassOn:
                answer = DBG_EXCEPTION_NOT_HANDLED;
                break;
            case FaultAnswer::End:
                // The loop goes on: the termination arrives later as an exit event carrying this
                // code.
                TerminateProcess(process, record.ExceptionCode);
                answer = DBG_EXCEPTION_NOT_HANDLED;
                break;
            }
            break;
        }
        case EXIT_PROCESS_DEBUG_EVENT:
            // The return skips the call below the switch, so the ending process must be released
            // here.
            ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
            return event.u.ExitProcess.dwExitCode;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
    }
}
