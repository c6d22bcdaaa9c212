// Which writer takes the text sent to the toplevel: the current run's, or none while a run is
// being started or ended, when the text is carried to the next run, whose writer starts with
// it (nothing sent in between is lost or reordered). The interpreter thread publishes its
// run's writer; the user-interface thread sends, and withdraws the writer once the run ended.
#pragma once

struct InputWriter;

// Makes `writer` the one that takes what is sent, with the text carried so far queued first.
// Interpreter thread.
void PublishRunInput(InputWriter* writer);
// Takes the run's writer back (null when none was published): what is sent from now on waits
// for the next run. User-interface thread, after the run's end.
InputWriter* WithdrawRunInput();
