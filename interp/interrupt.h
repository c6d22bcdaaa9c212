// What the toplevel's run tells the interrupt. User-interface thread.
#pragma once

// Ctrl+C and Ctrl+Break on the console shared with the toplevel are meant for it: from now on
// they never end this program.
void KeepRunningOnInterrupts();
// The run ended: the interrupts held for it are dropped.
void DropHeldInterrupts();
