// Starting a hidden child in a job: created suspended, put into a job that ends it when the
// job's handle is closed, and only then resumed.
#include "ground/child_process.h"

bool StartChildInJob(std::wstring* commandLine, std::wstring* environment,
                     const std::wstring& directory, HANDLE input, HANDLE output, JobChild* child) {
    *child = {};
    STARTUPINFOW startup = HiddenStartup(input, output);
    PROCESS_INFORMATION process = {};
    DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED |
                  (environment->empty() ? 0 : CREATE_UNICODE_ENVIRONMENT);
    if (!CreateProcessW(nullptr, &(*commandLine)[0], nullptr, nullptr, TRUE, flags,
                        environment->empty() ? nullptr : &(*environment)[0],
                        directory.empty() ? nullptr : directory.c_str(), &startup, &process))
        return false;
    // In the job before it runs, so that nothing it starts escapes the job either.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        AssignProcessToJobObject(job, process.hProcess);
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    child->process = process.hProcess;
    child->job = job;
    child->id = process.dwProcessId;
    return true;
}
