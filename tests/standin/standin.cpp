// A scripted stand-in for the interpreter, for tests only. It plays the script named by
// KESTRUNE_STANDIN_SCRIPT so tests can produce output the real toplevel never prints
// (split prompts, huge chunks, NUL bytes, old-style locations, exits and crashes on cue).
// With KESTRUNE_STANDIN_LOG set, every byte it reads from its input is appended there.
//
// Script lines (text arguments take the escapes \r \n \t \0 \\ \xHH):
//   out TEXT        write TEXT to standard output at once
//   flood N [TAG]   write N bytes of numbered lines "TAG000001 ...\r\n" (the last may be cut)
//   sleep MS        wait
//   expect TEXT     read input until TEXT has been seen
//   repeat N TEXT   write TEXT N times, as one write
//   close           close standard output and standard error, and go on reading
//   exit CODE       end with CODE
//   crash           end by an access violation
//   crash-if-run PATH  end by an access violation when PATH exists, else create it
//   sleep-if-run PATH MS  wait MS when PATH exists, else create it
// After the script it reads input until "#quit;;" or the end of input, then exits with 0.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HANDLE Input;
HANDLE Output;
std::string Received;
FILE* Log;

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        switch (c) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '0':
            out += '\0';
            break;
        case 'x':
            if (i + 2 < text.size()) {
                out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            }
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

void Write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(Output, bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                       &written, nullptr))
            std::exit(3);
        done += written;
    }
}

// Reads some input; false at its end.
bool ReadMore() {
    char chunk[4096];
    DWORD read = 0;
    if (!ReadFile(Input, chunk, sizeof chunk, &read, nullptr) || read == 0)
        return false;
    Received.append(chunk, read);
    if (Log) {
        std::fwrite(chunk, 1, read, Log);
        std::fflush(Log);
    }
    return true;
}

bool Expect(const std::string& text) {
    while (Received.find(text) == std::string::npos)
        if (!ReadMore())
            return false;
    Received.erase(0, Received.find(text) + text.size());
    return true;
}

void Flood(long count, const std::string& tag) {
    std::string block;
    long line = 0;
    while (static_cast<long>(block.size()) < count) {
        char text[96];
        std::snprintf(text, sizeof text, "%.16s%06ld abcdefghijklmnopqrstuvwxyz\r\n", tag.c_str(),
                      ++line);
        block += text;
    }
    block.resize(static_cast<size_t>(count));
    Write(block);
}

void Play(FILE* script) {
    char line[70000];
    while (std::fgets(line, sizeof line, script)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        size_t space = text.find(' ');
        std::string verb = text.substr(0, space);
        std::string argument = space == std::string::npos ? "" : text.substr(space + 1);
        if (verb == "out")
            Write(Unescape(argument));
        else if (verb == "flood") {
            size_t blank = argument.find(' ');
            Flood(std::atol(argument.c_str()),
                  blank == std::string::npos ? "" : argument.substr(blank + 1));
        } else if (verb == "repeat") {
            size_t blank = argument.find(' ');
            std::string unit = Unescape(argument.substr(blank + 1));
            std::string block;
            for (long n = std::atol(argument.c_str()); n > 0; --n)
                block += unit;
            Write(block);
        } else if (verb == "close") {
            CloseHandle(Output);
            CloseHandle(GetStdHandle(STD_ERROR_HANDLE));
        } else if (verb == "sleep")
            Sleep(static_cast<DWORD>(std::atol(argument.c_str())));
        else if (verb == "expect") {
            if (!Expect(Unescape(argument)))
                std::exit(0);
        } else if (verb == "exit")
            std::exit(std::atoi(argument.c_str()));
        else if (verb == "crash")
            *static_cast<volatile int*>(nullptr) = 1;
        else if (verb == "crash-if-run") {
            // A later start of the same script crashes here: for toplevels started again.
            if (GetFileAttributesA(argument.c_str()) != INVALID_FILE_ATTRIBUTES)
                *static_cast<volatile int*>(nullptr) = 1;
            if (FILE* mark = std::fopen(argument.c_str(), "wb"))
                std::fclose(mark);
        } else if (verb == "sleep-if-run") {
            // A later start of the same script is slow to show its banner.
            size_t blank = argument.rfind(' ');
            std::string mark = argument.substr(0, blank);
            if (GetFileAttributesA(mark.c_str()) != INVALID_FILE_ATTRIBUTES)
                Sleep(static_cast<DWORD>(std::atol(argument.c_str() + blank + 1)));
            else if (FILE* made = std::fopen(mark.c_str(), "wb"))
                std::fclose(made);
        }
    }
}

} // namespace

int main() {
    Input = GetStdHandle(STD_INPUT_HANDLE);
    Output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (const char* log = std::getenv("KESTRUNE_STANDIN_LOG"))
        Log = std::fopen(log, "ab");
    if (const char* path = std::getenv("KESTRUNE_STANDIN_SCRIPT")) {
        if (FILE* script = std::fopen(path, "rb")) {
            Play(script);
            std::fclose(script);
        }
    }
    while (Received.find("#quit;;") == std::string::npos)
        if (!ReadMore())
            break;
    return 0;
}
