// The line break that wakes a toplevel reading its input after an interrupt. User-interface
// thread.
#pragma once

// Sends the wake line a moment from now (at once when no timer can wait).
void SendWakeLineSoon();
