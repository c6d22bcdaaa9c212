// Fuzzes the Open command's text rules: slashes turned forward in place, and the directive
// written into a block of the exact capacity, checked against the directive built by hand.
#include "shell/open_directive.h"

#include "tests/fuzz/fuzz.h"

#include <vector>

namespace {

// Folds ASCII letters only, whatever the locale.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Only the extension is lowered for the comparison; the path is quoted as given, so "a.b.ML" gives
// #use "a.b.ML";;. The last dot counts even inside a folder name: "x.d/file" has the extension
// ".d/file" and gives no directive.
std::string ExpectedDirective(const std::string& path) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return "";
    std::string extension = Lower(path.substr(dot));
    if (extension == ".ml")
        return "#use \"" + path + "\";;";
    if (extension == ".cmo")
        return "#load \"" + path + "\";;";
    return "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    // Runs from 0 to 63 past OpenDirectiveCapacity, so blocks on both sides of that size are
    // tried.
    int32_t capacity = static_cast<int32_t>(input.Word() % (OpenDirectiveCapacity + 64));
    std::string path = CString(input.Rest());

    std::vector<char> slashed(path.begin(), path.end());
    // The vector copies only the characters, so the NUL that ends the in-place change is added by
    // hand.
    slashed.push_back('\0');
    ForwardSlashes(slashed.data());
    std::string expectedSlashed = path;
    for (char& c : expectedSlashed)
        if (c == '\\')
            c = '/';
    FUZZ_CHECK(expectedSlashed == slashed.data());

    std::vector<char> directive(capacity == 0 ? 1 : static_cast<size_t>(capacity), 'x');
    int made = FormatOpenDirective(path.c_str(), directive.data(), capacity);
    if (capacity == 0) {
        FUZZ_CHECK(made == 0 && directive[0] == 'x');
        return 0;
    }
    std::string expected = ExpectedDirective(path);
    // "a.ml" makes a directive of 13 characters and so needs a capacity of 14. An unknown
    // extension and a short block must fail alike, leaving an empty text.
    if (!expected.empty() && expected.size() < static_cast<size_t>(capacity)) {
        FUZZ_CHECK(made == 1);
        FUZZ_CHECK(expected == directive.data());
    } else {
        FUZZ_CHECK(made == 0 && directive[0] == '\0');
    }
    return 0;
}
