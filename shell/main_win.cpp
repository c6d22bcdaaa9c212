// Entry point: the instance handle, and the files named on the command line, which are
// loaded once the toplevel has prompted (those after /edit open in editor windows instead).
// No show state. The command line is read wide, so that a name in any script reaches the
// program whole, as UTF-8.
#include "editor/editor.h"
#include "shell/given_files.h"
#include "shell/startup.h"

#include "ground/wide_text.h"

#include <shellapi.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments) {
        // The files after "/edit" open in editor windows; the others load as before.
        bool edit = false;
        for (int i = 1; i < count; ++i) {
            if (lstrcmpiW(arguments[i], L"/edit") == 0)
                edit = true;
            else if (edit)
                EditFileLater(arguments[i]);
            else
                GiveFile(Narrow(arguments[i]).c_str());
        }
        LocalFree(arguments);
    }
    return RunKestrune(instance);
}
