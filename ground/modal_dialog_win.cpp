// Modal dialogs from the program's templates, owned by whichever window is active.
#include "ground/modal_dialog.h"

#include "ground/app_window.h"

INT_PTR ShowModalDialog(DLGPROC procedure, int templateId) {
    return DialogBoxParamW(AppInstance, MAKEINTRESOURCEW(templateId), GetActiveWindow(), procedure,
                           0);
}
