// The program's modal dialogs from its resource templates.
#pragma once

#include <windows.h>

// A modal dialog from template `templateId`, owned by the active window; its result (-1 when
// it could not be made).
INT_PTR ShowModalDialog(DLGPROC procedure, int templateId);
