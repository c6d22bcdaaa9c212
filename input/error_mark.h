// Error marking: once the prompt after an answer that reports a syntax error, an illegal
// character or an unbound value with its place has arrived, the failed phrase is recalled
// after that prompt with the reported characters selected. The console hands the output over
// (ListenToOutput); user-interface thread only.
#pragma once

#include <cstdint>

// Given each chunk of output as it went into the console (NUL bytes already dropped). The
// chunks of one answer are gathered; when `promptArrived` (the output now ends with a prompt)
// the gathered report is examined and may mark its span (SelectErrorSpan).
void MarkErrorLocation(const char* chunk, int32_t length, bool promptArrived);
// Drops what was gathered: a new answer begins.
void ForgetErrorReport();

// Recalls the phrase and selects characters n to m (m excluded) of it after the prompt.
// Nothing without a console.
void SelectErrorSpan(int32_t n, int32_t m);
