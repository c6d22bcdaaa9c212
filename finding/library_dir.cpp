// Library-directory derivation for the interpreter's OCAMLLIB.
#include "finding/library_dir.h"

#include <cstring>
#include <strings.h>

bool DeriveLibraryDir(const char* exe, char* out, size_t capacity) {
    if (capacity == 0)
        return false;
    out[0] = '\0';
    const char* lastSlash = std::strrchr(exe, '\\');
    if (!lastSlash)
        return true;
    size_t dirLength = static_cast<size_t>(lastSlash - exe);
    // The folder "...\bin" becomes "...\lib": find the folder's own last backslash.
    const char* parentSlash = nullptr;
    for (const char* p = exe; p < lastSlash; ++p)
        if (*p == '\\')
            parentSlash = p;
    bool isBin =
        parentSlash && lastSlash - parentSlash == 4 && strncasecmp(parentSlash, "\\bin", 4) == 0;
    size_t keep = isBin ? static_cast<size_t>(parentSlash - exe) : dirLength;
    size_t total = keep + (isBin ? 4 : 0);
    if (total + 1 > capacity)
        return false;
    std::memcpy(out, exe, keep);
    if (isBin)
        std::memcpy(out + keep, "\\lib", 4);
    out[total] = '\0';
    return true;
}

namespace {

constexpr char StdlibFile[] = "\\stdlib.cma";
constexpr char OcamlFolder[] = "\\ocaml";

// Whether `dir` (of `length` characters) holds the standard library.
bool HoldsStdlib(const char* dir, size_t length, FileExistsFn exists) {
    char probe[InterpreterPathCapacity + sizeof StdlibFile];
    if (length + sizeof StdlibFile > sizeof probe)
        return false;
    std::memcpy(probe, dir, length);
    std::memcpy(probe + length, StdlibFile, sizeof StdlibFile);
    return exists(probe);
}

} // namespace

bool ChooseLibraryDir(const char* exe, FileExistsFn exists, char* out, size_t capacity) {
    if (!DeriveLibraryDir(exe, out, capacity) || out[0] == '\0')
        return false;
    size_t length = std::strlen(out);
    if (HoldsStdlib(out, length, exists))
        return true;
    size_t nested = length + sizeof OcamlFolder - 1;
    if (nested + 1 > capacity)
        return false;
    char candidate[InterpreterPathCapacity];
    if (nested + 1 > sizeof candidate)
        return false;
    std::memcpy(candidate, out, length);
    std::memcpy(candidate + length, OcamlFolder, sizeof OcamlFolder);
    if (!HoldsStdlib(candidate, nested, exists))
        return false;
    std::memcpy(out, candidate, nested + 1);
    return true;
}

bool FitsInterpreterPath(const char* candidate, size_t capacity) {
    const void* end = std::memchr(candidate, '\0', capacity);
    if (!end)
        return false;
    return static_cast<size_t>(static_cast<const char*>(end) - candidate) < InterpreterPathCapacity;
}
