// The status bar's rule. The Running state has no text of its own: it is counted from the
// time it began whenever the text is asked for, so that one timer keeps the seconds going.
#include "ground/status_line.h"

#include <cstdio>

namespace {

int Index(StatusState state) {
    return static_cast<int>(state);
}

// Whether held state `i` shows at `now` (its delay passed).
bool Shows(const StatusLine& line, int i, uint32_t now) {
    return line.held[i] && now - line.heldSince[i] >= line.delay[i];
}

bool MessageShows(const StatusLine& line, uint32_t now) {
    return line.messageShown && now - line.messageSince < StatusMessageMilliseconds;
}

void Keep(uint32_t* soonest, uint32_t in) {
    if (in == 0)
        in = 1;
    if (*soonest == 0 || in < *soonest)
        *soonest = in;
}

} // namespace

StatusLine NewStatusLine() {
    StatusLine line = {};
    return line;
}

void HoldStatus(StatusLine* line, StatusState state, const std::string& text, uint32_t now,
                uint32_t delay) {
    int i = Index(state);
    // Something new to say: the message of something done before gives way.
    if (!line->held[i] || line->text[i] != text)
        ClearStatusMessage(line);
    if (!line->held[i]) {
        line->held[i] = true;
        line->heldSince[i] = now;
        line->delay[i] = delay;
    }
    line->text[i] = text;
}

void ReleaseStatus(StatusLine* line, StatusState state) {
    int i = Index(state);
    line->held[i] = false;
    line->text[i].clear();
}

void BeginRunning(StatusLine* line, uint32_t now) {
    if (line->held[Index(StatusState::Running)])
        return;
    HoldStatus(line, StatusState::Running, "", now, RunningShownAfter);
    line->took.clear();
}

void EndRunning(StatusLine* line, uint32_t now, bool quietly) {
    int i = Index(StatusState::Running);
    if (!line->held[i])
        return;
    bool shown = Shows(*line, i, now);
    uint32_t elapsed = now - line->heldSince[i];
    ReleaseStatus(line, StatusState::Running);
    if (shown && !quietly)
        line->took = TookText(elapsed);
}

void PassStatusMessage(StatusLine* line, const std::string& text, uint32_t now) {
    line->messageShown = true;
    line->message = text;
    line->messageSince = now;
}

void ClearStatusMessage(StatusLine* line) {
    line->messageShown = false;
    line->message.clear();
}

std::string StatusTextAt(const StatusLine& line, uint32_t now) {
    if (MessageShows(line, now))
        return line.message;
    for (int i = 0; i < StatusStateCount; ++i) {
        if (!Shows(line, i, now))
            continue;
        if (i == Index(StatusState::Running))
            return RunningText(now - line.heldSince[i]);
        return line.text[i];
    }
    return ReadyText;
}

std::string StatusTimeText(const StatusLine& line) {
    return line.took;
}

uint32_t StatusChangesIn(const StatusLine& line, uint32_t now) {
    uint32_t soonest = 0;
    if (MessageShows(line, now))
        Keep(&soonest, StatusMessageMilliseconds - (now - line.messageSince));
    for (int i = 0; i < StatusStateCount; ++i) {
        if (!line.held[i])
            continue;
        uint32_t held = now - line.heldSince[i];
        if (held < line.delay[i])
            Keep(&soonest, line.delay[i] - held);
        else if (i == Index(StatusState::Running))
            Keep(&soonest, 1000 - held % 1000); // the next whole second
    }
    return soonest;
}

std::string RunningText(uint32_t elapsed) {
    if (elapsed < 1000)
        return "Running...";
    char text[48];
    std::snprintf(text, sizeof text, "Running... %lu s",
                  static_cast<unsigned long>(elapsed / 1000));
    return text;
}

std::string TookText(uint32_t elapsed) {
    char text[64];
    std::snprintf(text, sizeof text, "Took %lu.%lu s", static_cast<unsigned long>(elapsed / 1000),
                  static_cast<unsigned long>(elapsed % 1000 / 100));
    return text;
}
