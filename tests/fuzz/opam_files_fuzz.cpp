// Fuzzes the readers of opam's files and of a toplevel's answers about itself: the root's
// config (its current switch, and the folder that name may become), a switch's state file and
// the version texts. Whatever the bytes, a switch name becomes a folder of the root only when it
// is a plain name or a clean absolute folder, and a version is a version.
#include "finding/opam.h"

#include "tests/fuzz/fuzz.h"

#include <cstring>

namespace {

bool IsVersion(const std::string& version) {
    if (version.empty() || version[0] < '0' || version[0] > '9')
        return false;
    for (char c : version)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              std::strchr(".+~-_", c)))
            return false;
    return true;
}

void CheckSwitchName(const std::string& root, const std::string& name) {
    std::string prefix = SwitchPrefix(root, name);
    SwitchNameKind kind = ClassifySwitchName(name);
    if (kind == SwitchNameKind::Unsafe) {
        FUZZ_CHECK(prefix.empty());
        return;
    }
    FUZZ_CHECK(!prefix.empty());
    // Never a way out of the folder named: no quotes, no "." or ".." part, no forward slash.
    FUZZ_CHECK(prefix.find('"') == std::string::npos);
    FUZZ_CHECK(prefix.find('/') == std::string::npos);
    std::string parts =
        "\\" + prefix.substr(kind == SwitchNameKind::Named ? root.size() : 2) + "\\";
    FUZZ_CHECK(parts.find("\\..\\") == std::string::npos);
    FUZZ_CHECK(parts.find("\\.\\") == std::string::npos);
    if (kind == SwitchNameKind::Named)
        FUZZ_CHECK(prefix.compare(0, root.size(), root) == 0 &&
                   name.find('\\') == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = {data, size};
    uint8_t which = input.Byte();
    std::string text = input.Rest();
    std::string value = "untouched";
    switch (which % 3) {
    case 0:
        if (ReadConfigSwitch(text, &value))
            CheckSwitchName("C:\\Users\\me\\AppData\\Local\\opam", value);
        else
            FUZZ_CHECK(value == "untouched");
        CheckSwitchName("C:\\opam", text);
        break;
    case 1:
        // The file's strings may hold escapes: the version is read from the string's value.
        if (VersionFromSwitchState(text, &value))
            FUZZ_CHECK(IsVersion(value) && value.size() <= text.size());
        break;
    default:
        if (ParseVersionAnswer(text, &value))
            FUZZ_CHECK(IsVersion(value) && text.find(value) != std::string::npos);
        value.clear();
        if (VersionFromBanner(text, &value))
            FUZZ_CHECK(IsVersion(value) &&
                       text.find("OCaml version " + value) != std::string::npos);
        break;
    }
    return 0;
}
