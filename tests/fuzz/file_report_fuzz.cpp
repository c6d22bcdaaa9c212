// Fuzzes reports read as places in a file: any output and phrase give places whose spans stay
// on the buffer's lines, and any name resolves to a path without "." or ".." parts under a root.
#include "editor/file_report.h"

#include "tests/fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    TopPhrase sent = {0, 0, static_cast<int32_t>(input.Word()), static_cast<int32_t>(input.Word())};
    std::string output = CString(input.Until(0));
    std::string phrase = CString(input.Until(0));
    std::string name = CString(input.Until(0));
    std::string buffer = input.Rest();
    int32_t length = static_cast<int32_t>(buffer.size());

    int32_t lines = 1;
    for (char c : buffer)
        lines += c == '\n';
    std::vector<FileReport> reports = FileReportsIn(output.c_str());
    for (const FileReport& report : PhraseReportsIn(output.c_str(), phrase.c_str(), sent))
        reports.push_back(report);
    for (const FileReport& report : reports) {
        for (const LineSpan& span : SpansOnLines(buffer.data(), length, report)) {
            FUZZ_CHECK(span.line >= 1 && span.line <= lines);
            FUZZ_CHECK(0 <= span.start && span.start < span.end && span.end <= length + 1);
        }
    }

    std::string path = ReportedFilePath(name, "C:\\work");
    FUZZ_CHECK(path.find('/') == std::string::npos);
    FUZZ_CHECK(path.find("\\.\\") == std::string::npos && path.find("\\..\\") == std::string::npos);
    return 0;
}
