// Files given to the program, named on its command line or dropped on its window: each is
// loaded as the Open command loads it (#use for a source, #load for a bytecode object), in
// the order given, once the toplevel has shown its first prompt. A name that does not exist
// gets an error box, and the others still load.
#include "input/input_editor.h"
#include "interp/interp.h"
#include "shell/open_directive.h"
#include "shell/shell.h"

#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Waiting for the toplevel's prompt, oldest first.
std::vector<std::string> GivenFiles;

void LoadGivenFile(std::string path) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::string message = path + "\nFile not found.";
        ShowError(message.c_str());
        return;
    }
    if (path.size() >= static_cast<size_t>(OpenPathCapacity)) {
        std::string message = path + "\nThe name is too long to load.";
        ShowError(message.c_str());
        return;
    }
    ForwardSlashes(&path[0]);
    char directive[OpenDirectiveCapacity];
    if (FormatOpenDirective(path.c_str(), directive, sizeof directive))
        SubmitText(directive);
}

} // namespace

void GiveFile(const char* path) {
    if (path && *path)
        GivenFiles.push_back(path);
}

void LoadGivenFiles() {
    if (!ToplevelPrompted || GivenFiles.empty())
        return;
    // Taken first: an error box runs the poll, which comes back here.
    std::vector<std::string> files;
    files.swap(GivenFiles);
    for (std::string& path : files)
        LoadGivenFile(std::move(path));
}

void OnDropFiles(HDROP drop) {
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileA(drop, i, nullptr, 0);
        std::string path(length + 1, '\0');
        DragQueryFileA(drop, i, &path[0], length + 1);
        path.resize(length);
        GiveFile(path.c_str());
    }
    DragFinish(drop);
    LoadGivenFiles();
}
