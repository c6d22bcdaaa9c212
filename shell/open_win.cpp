// The Open command. The dialog accepts names of files that do not exist, so a mistyped name
// still reaches the interpreter, whose error then appears in the transcript.
#include "shell/commands.h"

#include "input/input_editor.h"
#include "finding/finding.h"
#include "ground/alloc.h"
#include "shell/open_directive.h"
#include "ground/file_dialog.h"

#include <cstdlib>
#include <cstring>

int ChooseSourceFile(char* buffer, int capacity) {
    if (capacity < 1)
        return 0;
    if (!AskForFileName(
            FileDialogKind::Open, "ocaml sources|*.ml|bytecode object files|*.cmo|All files|*.*",
            LibraryDir(), "Open file",
            OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES,
            buffer, static_cast<size_t>(capacity)))
        return 0;
    ForwardSlashes(buffer);
    return 1;
}

void OpenSourceFile() {
    char* path = static_cast<char*>(CheckedAlloc(OpenPathCapacity));
    char* directive = nullptr;
    if (ChooseSourceFile(path, OpenPathCapacity)) {
        directive = static_cast<char*>(CheckedAlloc(OpenDirectiveCapacity));
        if (FormatOpenDirective(path, directive, OpenDirectiveCapacity))
            SubmitText(directive);
    }
    std::free(directive);
    std::free(path);
}
