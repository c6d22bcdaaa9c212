// Files given to the program, named on its command line or dropped on its window: each is
// loaded as the Open command loads it (#use for a source, #load for a bytecode object), in
// the order given, one at each prompt from the first on; an interface or an ocamllex lexer,
// which the toplevel cannot read, by the implementation beside it. A name that does not exist
// gets an error box, and the others still load.
#include "console/transcript.h"
#include "input/input_editor.h"
#include "interp/interp.h"
#include "shell/open_directive.h"
#include "shell/given_files.h"

#include "ground/errors.h"
#include "ground/files.h"
#include "ground/wide_text.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Waiting for the toplevel's prompt, oldest first; UTF-8.
std::vector<std::string> GivenFiles;

// Submits the file's directive; false when nothing was submitted (a missing file, which gets
// the box, or one that Open would not load).
bool LoadGivenFile(std::string path) {
    if (!PathExists(path.c_str())) {
        std::string message = path + "\nFile not found.";
        ShowError(message.c_str());
        return false;
    }
    std::string implementation;
    if (ImplementationBeside(path, &implementation)) {
        if (!PathExists(implementation.c_str())) {
            std::string message = path + "\nThere is no " + implementation + " beside it to load.";
            ShowError(message.c_str());
            return false;
        }
        path = implementation;
    }
    if (path.size() >= static_cast<size_t>(OpenPathCapacity)) {
        std::string message = path + "\nThe name is too long to load.";
        ShowError(message.c_str());
        return false;
    }
    ForwardSlashes(&path[0]);
    char directive[OpenDirectiveCapacity];
    if (!FormatOpenDirective(path.c_str(), directive, sizeof directive))
        return false;
    SubmitText(directive);
    return true;
}

} // namespace

void GiveFile(const char* path) {
    if (!path || !*path)
        return;
    // An interface given with its implementation (a drop of both) loads it once.
    for (const std::string& waiting : GivenFiles)
        if (LoadSameFile(waiting, path))
            return;
    GivenFiles.push_back(path);
}

void LoadGivenFiles() {
    // One file at each prompt, so that each answer follows its own directive.
    static bool loading; // an error box runs the poll, which comes back here
    if (loading)
        return;
    loading = true;
    while (ToplevelHasPrompted() && PromptShown && !GivenFiles.empty()) {
        std::string path = std::move(GivenFiles.front());
        GivenFiles.erase(GivenFiles.begin());
        if (LoadGivenFile(std::move(path)))
            break;
    }
    loading = false;
}

void OnDropFiles(HDROP drop) {
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        UINT got = DragQueryFileW(drop, i, &path[0], length + 1);
        GiveFile(Narrow(path.c_str(), static_cast<int>(got < length ? got : length)).c_str());
    }
    DragFinish(drop);
    LoadGivenFiles();
}
