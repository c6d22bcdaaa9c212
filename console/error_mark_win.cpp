// Error marking: sends the chosen MSG_MARK_* message to the console.
#include "console/error_mark.h"

void MarkErrorLocation(HWND) {}
