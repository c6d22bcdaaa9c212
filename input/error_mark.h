// Error marking: once the prompt after an answer that reports an error with its place in the
// phrase has arrived, the failed phrase is recalled after that prompt with the reported
// characters selected; and a double click on a report's header goes to its place. The console
// hands the output over (ListenToOutput); user-interface thread only.
#pragma once

#include <windows.h>

#include "console/report_header.h"

#include <cstdint>

// Given each chunk of output as it went into the console (NUL bytes already dropped). The
// chunks of one answer are gathered; when `promptArrived` (the output now ends with a prompt)
// the gathered report is examined: the places it names get squiggles in the phrase it
// answers, an error's and a warning's each their own, and an error's span is selected in the
// phrase recalled (ShowFailedPhrase); a paste's next phrase goes (ContinuePaste).
void MarkErrorLocation(const char* chunk, int32_t length, bool promptArrived);
// Drops what was gathered: a new answer begins.
void ForgetErrorReport();

// What a double click on a report that names a file does with its header: set by the layer
// that shows files, true when it showed the place. While it is null the status bar names the
// file and line.
extern bool (*GoToFilePlace)(const ReportHeader& header);

// After a double click on line `line` of the console: when it is a report's header, the place
// it names is selected in the phrase shown above it (scrolled into view), or, for a file's
// header, the file is shown at that place (GoToFilePlace). True when the line was a header whose
// place was shown; the control's own word selection stays otherwise.
bool GoToReportPlace(HWND edit, int line);
