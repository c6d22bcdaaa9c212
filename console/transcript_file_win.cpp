// Saving the session: the kept text (what trims took from the console), then the console's
// text read from the control in one piece and written as its records, each line followed by
// CR LF, which for the whole text is the text itself and one CR LF after it.
#include "console/transcript_commands.h"

#include "console/kept_text.h"
#include "console/transcript.h"
#include "ground/code_view.h"
#include "finding/finding.h"
#include "ground/alloc.h"
#include "ground/errors.h"
#include "ground/file_dialog.h"
#include "ground/files.h"
#include "ground/path_capacity.h"
#include "ground/wide_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int MessageBufferSize = 1024;

// The console's records: its text, written from the control without a copy, then the CR LF
// that ends its last line.
bool WriteConsoleRecords(HANDLE file, HWND edit) {
    int length = CodeViewTextLength(edit);
    const char* text = CodeViewTextInPlace(edit, 0, -1);
    return (!text || WriteAll(file, text, static_cast<size_t>(length))) &&
           WriteAll(file, "\r\n", 2);
}

} // namespace

int ChooseSaveFile(char* fileName, int size) {
    if (size < 1)
        return 0;
    // No overwrite prompt and no default extension: the name is used as typed.
    return AskForFileName(FileDialogKind::Save, "Text files|*.txt", LibraryDir(), "Save as",
                          OFN_LONGNAMES | OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                          fileName, static_cast<size_t>(size));
}

void SaveTranscript(const char* fileName) {
    HWND edit = GetTranscriptEdit();
    char* message = static_cast<char*>(CheckedAlloc(MessageBufferSize));
    if (!edit) {
        // Without a console there is nothing to write: the file is left as it was.
        std::snprintf(message, MessageBufferSize, "Impossible to save %s: there is no transcript",
                      fileName);
        ShowError(message);
        std::free(message);
        return;
    }
    // Output still going in a piece a poll is part of the console it writes.
    ShowPendingOutput();
    // Created or truncated, bytes written as they are. The file API rather than the C
    // runtime's streams: it reports a failed write (a full disk) instead of hiding it.
    HANDLE file = CreateFileW(Widen(fileName).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::snprintf(message, MessageBufferSize, "Impossible to open %s for writing", fileName);
        ShowError(message);
        std::free(message);
        return;
    }
    bool written = WriteKeptText(file) && WriteConsoleRecords(file, edit);
    if (!CloseHandle(file))
        written = false;
    if (!written) {
        std::snprintf(message, MessageBufferSize, "Impossible to write %s: the file is incomplete",
                      fileName);
        ShowError(message);
    }
    std::free(message);
}

void SaveTranscriptToChosenFile() {
    char* fileName = static_cast<char*>(CheckedAlloc(Utf8PathCapacity));
    if (ChooseSaveFile(fileName, static_cast<int>(Utf8PathCapacity)))
        SaveTranscript(fileName);
    std::free(fileName);
}
