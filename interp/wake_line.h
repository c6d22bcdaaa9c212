// The line break that wakes a toplevel reading its input after an interrupt. User-interface
// thread.
#pragma once

#include <cstdint>

// Sends the wake line a moment from now (at once when no timer can wait).
void SendWakeLineSoon();
// How many have gone so far.
uint32_t WakeLinesSent();
