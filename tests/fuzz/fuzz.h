// Shared pieces of the fuzz programs: a check that stops the run with a finding, and a reader
// that splits the fuzzer's bytes into small numbers and texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A broken property is a finding: say which, and stop so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Reads the input front to back; past its end every read gives zeros and empty texts.
struct FuzzInput {
    const uint8_t* data;
    size_t size;

    bool Done() const {
        return size == 0;
    }
    uint8_t Byte() {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    // 0 .. 65535, little end first.
    uint32_t Word() {
        uint32_t low = Byte();
        return low | uint32_t(Byte()) << 8;
    }
    // The bytes up to the next `separator` (dropped) or the end; may hold NUL bytes.
    std::string Until(uint8_t separator) {
        std::string text;
        while (size > 0) {
            uint8_t c = Byte();
            if (c == separator)
                break;
            text.push_back(static_cast<char>(c));
        }
        return text;
    }
    std::string Rest() {
        std::string text(reinterpret_cast<const char*>(data), size);
        data += size;
        size = 0;
        return text;
    }
};

// The text up to its first NUL, as the C string functions of the core see it.
inline std::string CString(const std::string& bytes) {
    return std::string(bytes.c_str());
}
