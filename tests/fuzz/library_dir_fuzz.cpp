// Fuzzes the library-directory derivation and the rules of a value read from the registry,
// with output blocks of the exact capacity so that any write or read past them is caught.
#include "ground/registry_value.h"
#include "finding/library_dir.h"

#include "tests/fuzz/fuzz.h"

#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// The last backslash ends the folder, and a final "\bin" is swapped for "\lib": "C:\ml\bin\x.exe"
// gives "C:\ml\lib", "C:\ml\x.exe" gives "C:\ml", and a name without a backslash gives the empty
// text.
std::string ExpectedLibraryDir(const std::string& exe) {
    size_t last = exe.rfind('\\');
    if (last == std::string::npos)
        return "";
    std::string dir = exe.substr(0, last);
    size_t parent = dir.rfind('\\');
    // Comparing from the backslash to the end matches the whole last component, so "\BIN" counts
    // but "\binary" does not.
    if (parent != std::string::npos && strcasecmp(dir.c_str() + parent, "\\bin") == 0)
        return dir.substr(0, parent) + "\\lib";
    return dir;
}

void CheckDerive(const std::string& exe, size_t capacity) {
    // The block keeps one byte at capacity 0, so the check below can see that nothing was written.
    std::vector<char> out(capacity == 0 ? 1 : capacity, 'x');
    bool fits = DeriveLibraryDir(exe.c_str(), out.data(), capacity);
    if (capacity == 0) {
        FUZZ_CHECK(!fits && out[0] == 'x');
        return;
    }
    std::string expected = ExpectedLibraryDir(exe);
    // Strictly less, because the NUL needs a byte too; an empty expected text still fits in
    // capacity 1.
    if (expected.size() < capacity) {
        FUZZ_CHECK(fits);
        FUZZ_CHECK(std::memchr(out.data(), '\0', capacity));
        FUZZ_CHECK(expected == out.data());
    } else {
        FUZZ_CHECK(!fits && out[0] == '\0');
    }
}

// The bytes as a wide read leaves them, in a block of exactly their units.
void CheckWideRegistryRead(const std::string& bytes, size_t reported) {
    std::vector<char16_t> block(bytes.size() / 2);
    if (block.empty())
        return;
    std::memcpy(block.data(), bytes.data(), block.size() * 2);
    size_t capacity = block.size() * 2;
    bool terminated = RegistryValueIsString(block.data(), reported, capacity);
    // The reported size may be odd or exceed the block: 5 reported of 8 bytes leaves 2 whole units
    // to search for the NUL.
    size_t seen = (reported < capacity ? reported : capacity) / 2;
    size_t nul = 0;
    while (nul < seen && block[nul] != 0)
        ++nul;
    FUZZ_CHECK(terminated == (nul < seen));
    // Deliberately tight: 8 bytes of units get 3 bytes of output. A refusal is therefore accepted
    // even for a terminated value, but it must leave an empty text.
    std::vector<char> out(capacity / 3 + 1);
    bool text = RegistryValueText(block.data(), reported, capacity, out.data(), out.size());
    FUZZ_CHECK(!text || terminated);
    FUZZ_CHECK(std::memchr(out.data(), '\0', out.size()));
    FUZZ_CHECK(text || out[0] == '\0');
}

void CheckRegistryBytes(const std::string& bytes, size_t reported) {
    CheckWideRegistryRead(bytes, reported);
    std::vector<char> path(bytes.begin(), bytes.end());
    bool fits = FitsInterpreterPath(path.data(), path.size());
    // The NUL must lie within the bytes themselves; strlen alone would also stop at the terminator
    // std::string adds.
    const void* end = std::memchr(bytes.data(), '\0', path.size());
    FUZZ_CHECK(fits == (end && std::strlen(bytes.c_str()) < InterpreterPathCapacity));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    size_t capacity = input.Word() % 1100;
    size_t reported = input.Word() % 1100;
    std::string rest = input.Rest();
    // The path ends at the first NUL, while the registry checks get all the bytes, NULs included.
    CheckDerive(CString(rest), capacity);
    if (!rest.empty())
        CheckRegistryBytes(rest, reported);
    return 0;
}
