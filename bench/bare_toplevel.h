// The toplevel alone, as the benches measure it beside the console: its own anonymous pipes,
// no console, read in a tight loop as soon as bytes arrive.
#pragma once

#include <windows.h>

#include "bench/clock.h"
#include "finding/library_dir.h"
#include "tests/win/harness.h"

#include <cstring>
#include <string>
#include <vector>

// One such toplevel; `got` holds the tail of what ReadBareUntil read last.
struct BareToplevel {
    HANDLE outRead = nullptr;
    HANDLE inWrite = nullptr;
    PROCESS_INFORMATION process = {};
    std::string got;
};

// Starts `exe` on fresh pipes, with OCAMLLIB its standard library when one is found; false
// when it could not be started.
inline bool StartBare(BareToplevel* bare, const std::string& exe) {
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
    HANDLE outWrite, inRead;
    CreatePipe(&bare->outRead, &outWrite, &security, 65536);
    CreatePipe(&inRead, &bare->inWrite, &security, 65536);
    SetHandleInformation(bare->outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(bare->inWrite, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    startup.hStdError = outWrite;
    char library[InterpreterPathCapacity];
    if (ChooseLibraryDir(exe.c_str(), FileExists, library, sizeof library))
        SetEnvironmentVariableA("OCAMLLIB", library);
    std::string line = "\"" + exe + "\"";
    bool started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &startup, &bare->process);
    CloseHandle(outWrite);
    CloseHandle(inRead);
    return started;
}

// Reads until `needle` has come; `marks` gets the time whenever another `step` bytes came.
inline void ReadBareUntil(BareToplevel* bare, const char* needle, size_t step = 0,
                          std::vector<double>* marks = nullptr) {
    std::vector<char> chunk(65536);
    size_t total = 0;
    size_t next = step;
    bare->got.clear();
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(bare->outRead, chunk.data(), static_cast<DWORD>(chunk.size()), &n, nullptr))
            return;
        total += n;
        // Only the tail matters for the needle; the rest is counted.
        bare->got.append(chunk.data(), n);
        if (bare->got.size() > 64)
            bare->got.erase(0, bare->got.size() - 64);
        while (marks && step && total >= next) {
            marks->push_back(Seconds());
            next += step;
        }
        if (bare->got.find(needle) != std::string::npos)
            return;
    }
}

// Writes `phrase` and reads until `answer` has come: the milliseconds that took.
inline double TimeBarePhrase(BareToplevel* bare, const char* phrase, const char* answer) {
    DWORD written = 0;
    double start = Seconds();
    WriteFile(bare->inWrite, phrase, static_cast<DWORD>(std::strlen(phrase)), &written, nullptr);
    ReadBareUntil(bare, answer);
    return 1000.0 * (Seconds() - start);
}

// Sends the quit directive and waits up to five seconds for the end.
inline void StopBare(BareToplevel* bare) {
    DWORD written;
    WriteFile(bare->inWrite, "#quit;;\r\n\x1a", 10, &written, nullptr);
    WaitForSingleObject(bare->process.hProcess, 5000);
}
