// Saving the transcript. The control's lines are read one at a time into one record buffer
// and written as they are (the record format lives in transcript_file), so no copy of the
// whole transcript is ever made.
#include "console/transcript_commands.h"

#include "console/transcript.h"
#include "console/transcript_file.h"
#include "interp/interp.h"
#include "shell/alloc.h"
#include "shell/file_filter.h"
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int LineBufferSize = 8192;
static_assert(LineBufferSize >= TranscriptRecordBufferSize, "a record always fits");

} // namespace

int ChooseSaveFile(char* fileName, int size) {
    if (size < 1)
        return 0;
    fileName[0] = '\0';
    char filter[512];
    MakeFileFilter(filter, sizeof filter, "Text files|*.txt");
    OPENFILENAMEA dialog;
    // No overwrite prompt and no default extension: the name is used as typed.
    PrepareFileDialog(&dialog, filter, fileName, static_cast<DWORD>(size), LibraryDir, "Save as",
                      OFN_LONGNAMES | OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY);
    return GetSaveFileNameA(&dialog) ? 1 : 0;
}

void SaveTranscript(const char* fileName) {
    HWND edit = GetTranscriptEdit();
    char* line = static_cast<char*>(CheckedAlloc(LineBufferSize));
    if (!edit) {
        // Without a console there is nothing to write: the file is left as it was.
        std::snprintf(line, LineBufferSize, "Impossible to save %s: there is no transcript",
                      fileName);
        ShowError(line);
        std::free(line);
        return;
    }
    int count = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    // Created or truncated, bytes written as they are. The file API rather than the C
    // runtime's streams: it reports a failed write (a full disk) instead of hiding it.
    HANDLE file = CreateFileA(fileName, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::snprintf(line, LineBufferSize, "Impossible to open %s for writing", fileName);
        ShowError(line);
        std::free(line);
        return;
    }
    bool written = true;
    for (int i = 0; i < count && written; ++i) {
        *reinterpret_cast<WORD*>(line) = TranscriptRecordLimit;
        int32_t length = static_cast<int32_t>(
            SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line)));
        DWORD bytes =
            static_cast<DWORD>(FormatTranscriptRecord(line, length, line, LineBufferSize));
        DWORD done = 0;
        written = WriteFile(file, line, bytes, &done, nullptr) && done == bytes;
    }
    if (!CloseHandle(file))
        written = false;
    if (!written) {
        std::snprintf(line, LineBufferSize, "Impossible to write %s: the file is incomplete",
                      fileName);
        ShowError(line);
    }
    std::free(line);
}

void SaveTranscriptToChosenFile() {
    char* fileName = static_cast<char*>(CheckedAlloc(512));
    if (ChooseSaveFile(fileName, 512))
        SaveTranscript(fileName);
    std::free(fileName);
}
