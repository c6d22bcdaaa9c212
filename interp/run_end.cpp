// The end of a toplevel run; see run_end.h.
#include "interp/run_end.h"

#include <cstdio>

RunEndAction DecideRunEnd(uint32_t exitCode, bool prompted, bool restartAsked) {
    if (!prompted)
        return RunEndAction::StartupFailure;
    if (restartAsked || exitCode != 0)
        return RunEndAction::Restart;
    return RunEndAction::Close;
}

const char* CrashName(uint32_t code) {
    struct Named {
        uint32_t code;
        const char* name;
    };
    static const Named names[] = {
        {0xC0000005u, "access violation"},       {0xC0000006u, "in-page error"},
        {0xC000001Du, "illegal instruction"},    {0xC0000025u, "noncontinuable exception"},
        {0xC000008Cu, "array bounds exceeded"},  {0xC000008Eu, "float divide by zero"},
        {0xC0000094u, "integer divide by zero"}, {0xC0000095u, "integer overflow"},
        {0xC0000096u, "privileged instruction"}, {0xC00000FDu, "stack overflow"},
        {0xC0000409u, "stack buffer overrun"},   {0xC0000374u, "heap corruption"},
    };
    for (const Named& n : names)
        if (n.code == code)
            return n.name;
    return nullptr;
}

size_t FormatRunEndLine(uint32_t code, char* out, size_t capacity) {
    if (capacity == 0)
        return 0;
    const char* name = CrashName(code);
    int length;
    if (!IsCrashCode(code))
        length =
            std::snprintf(out, capacity, "--- the toplevel ended with exit code %lu; restarted ---",
                          static_cast<unsigned long>(code));
    else if (name)
        length =
            std::snprintf(out, capacity, "--- the toplevel crashed (0x%08X, %s); restarted ---",
                          static_cast<unsigned>(code), name);
    else
        length = std::snprintf(out, capacity, "--- the toplevel crashed (0x%08X); restarted ---",
                               static_cast<unsigned>(code));
    if (length < 0) {
        out[0] = '\0';
        return 0;
    }
    return static_cast<size_t>(length) < capacity ? static_cast<size_t>(length) : capacity - 1;
}
