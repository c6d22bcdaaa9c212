// What the status bar says, decided in one place: states, each held by the part it belongs to
// until that part lets it go (a restart, a phrase running, a question awaited, the history
// search), and passing messages ("Not found"), which show over the states for a few seconds
// and then give them back. With nothing held and no message, the bar says "Ready". Beside it,
// in a part of its own, how long the last phrase that showed it ran took, so that "Ready"
// comes back at its prompt. Times are tick counts in milliseconds (any origin; wrap-around is
// allowed).
#pragma once

#include <cstdint>
#include <string>

// The states, the one shown first first: what the user is typing now, then what the user
// waits for, then what the toplevel is doing.
enum class StatusState {
    HistorySearch,
    Recalled,         // a failed phrase stands in the input again, for mending
    Awaiting,         // the assistant's answer
    AwaitingVersions, // the chooser's versions
    Restarting,
    NoToplevel,
    Running,
    Count
};
constexpr int StatusStateCount = static_cast<int>(StatusState::Count);

constexpr const char* ReadyText = "Ready";
// How long a passing message shows.
constexpr uint32_t StatusMessageMilliseconds = 5000;
// A phrase that has run this long shows that it runs, counting seconds.
constexpr uint32_t RunningShownAfter = 500;

struct StatusLine {
    bool held[StatusStateCount];
    std::string text[StatusStateCount];
    uint32_t heldSince[StatusStateCount];
    // A held state shows once it has been held this long (a question answered at once never
    // shows that it was awaited).
    uint32_t delay[StatusStateCount];
    bool messageShown;
    std::string message;
    uint32_t messageSince;
    std::string took; // the time part's text
};

StatusLine NewStatusLine();
// Holds `state` with `text` from `now`, shown after `delay`; holding it again replaces its
// text and keeps its time and delay. A state newly held, or given a new text, takes the place
// of the message that shows: it is the newer news.
void HoldStatus(StatusLine* line, StatusState state, const std::string& text, uint32_t now,
                uint32_t delay = 0);
void ReleaseStatus(StatusLine* line, StatusState state);
// A phrase was sent at `now`: Running, shown after RunningShownAfter with its seconds, and the
// time of the phrase before goes. Nothing when one runs already (a program's input sent while
// it runs).
void BeginRunning(StatusLine* line, uint32_t now);
// The phrase's prompt came back at `now`: Running is let go and, when it was shown, the time
// part says how long the phrase took. `quietly` (the toplevel was replaced) says nothing.
void EndRunning(StatusLine* line, uint32_t now, bool quietly = false);
// A passing message from `now` on, over the states held; it replaces one that shows.
void PassStatusMessage(StatusLine* line, const std::string& text, uint32_t now);
void ClearStatusMessage(StatusLine* line);

// The bar's text at `now`, and that of its time part.
std::string StatusTextAt(const StatusLine& line, uint32_t now);
std::string StatusTimeText(const StatusLine& line);
// In how many milliseconds the text may change by itself (a delay ending, a message ending, a
// second counted), at least 1; 0 when it stays as it is until the next change is asked for.
uint32_t StatusChangesIn(const StatusLine& line, uint32_t now);

// "Running...", then "Running... 1 s", "Running... 2 s" as `elapsed` milliseconds pass.
std::string RunningText(uint32_t elapsed);
// "Took 3.2 s"
std::string TookText(uint32_t elapsed);
