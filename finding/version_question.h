// Asking toplevels their versions for the chooser without making it wait: each `ocaml.exe
// -version` runs hidden on a thread of its own, at most VersionPatienceMilliseconds, and its
// answer comes back to the window as a posted message. One round of questions at a time: a new
// round, or the chooser's end, drops the answers still to come. User-interface thread, but for
// the threads' own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t VersionPatienceMilliseconds = 3000;

// Asks every toplevel of `exes` (an empty entry is not asked) for its version; each answer
// posts `message` to `window`, its index in wParam. While any is out for a moment, the status
// bar says so.
void AskVersions(const std::vector<std::string>& exes, HWND window, UINT message);
// The answer for `index` of this round: true once it came, with the version, or "" for a
// toplevel that did not answer in time or at all.
bool TakeVersion(size_t index, std::string* version);
// The answers still to come are dropped (the chooser closed).
void DropVersionQuestions();
