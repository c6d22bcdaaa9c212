// The status bar's rule through a session's events: states held and let go, a phrase running
// and its time, questions awaited, passing messages over the states.
#include "ground/status_line.h"

#include <gtest/gtest.h>

namespace {

enum Event { Look, Hold, Release, Begin, End, Pass, Clear };

struct Step {
    const char* name;
    Event event;
    uint32_t now;
    StatusState state;
    const char* text;     // held or passed; for Look, unused
    uint32_t delay;       // for Hold
    const char* expected; // the bar's text at `now` after the event
    int64_t changesIn;    // StatusChangesIn at `now`; -1 is not looked at
};

void Play(const Step* steps, size_t count, StatusLine* line) {
    for (size_t k = 0; k < count; ++k) {
        const Step& step = steps[k];
        SCOPED_TRACE(step.name);
        switch (step.event) {
        case Look:
            break;
        case Hold:
            HoldStatus(line, step.state, step.text, step.now, step.delay);
            break;
        case Release:
            ReleaseStatus(line, step.state);
            break;
        case Begin:
            BeginRunning(line, step.now);
            break;
        case End:
            EndRunning(line, step.now);
            break;
        case Pass:
            PassStatusMessage(line, step.text, step.now);
            break;
        case Clear:
            ClearStatusMessage(line);
            break;
        }
        EXPECT_EQ(step.expected, StatusTextAt(*line, step.now));
        if (step.changesIn >= 0) {
            EXPECT_EQ(step.changesIn, StatusChangesIn(*line, step.now));
        }
    }
}

constexpr StatusState Any = StatusState::Running;

TEST(StatusLine, PassingMessagesShowOverStatesAndGiveThemBack) {
    const Step steps[] = {
        {"nothing held", Look, 0, Any, "", 0, "Ready", 0},
        {"a restart", Hold, 100, StatusState::Restarting, "Restarting...", 0, "Restarting...", 0},
        {"Find finds nothing", Pass, 200, Any, "Not found", 0, "Not found", 5000},
        {"the message still shows", Look, 5199, Any, "", 0, "Not found", 1},
        {"and gives the restart back", Look, 5200, Any, "", 0, "Restarting...", 0},
        {"a second message", Pass, 6000, Any, "File x.ml, line 3", 0, "File x.ml, line 3", -1},
        {"replaced by a third", Pass, 7000, Any, "Not found", 0, "Not found", 5000},
        {"a found match clears it", Clear, 7100, Any, "", 0, "Restarting...", 0},
        {"a message again", Pass, 7200, Any, "Not found", 0, "Not found", -1},
        {"the same state held again leaves it", Hold, 7300, StatusState::Restarting,
         "Restarting...", 0, "Not found", -1},
        {"a state newly held is newer news", Hold, 7400, StatusState::Running, "", 500,
         "Restarting...", -1},
        {"", Release, 7500, StatusState::Running, "", 0, "Restarting...", 0},
        {"the toplevel could not start", Hold, 8000, StatusState::NoToplevel,
         "No toplevel is running.", 0, "Restarting...", -1},
        {"the restart is over", Release, 8000, StatusState::Restarting, "", 0,
         "No toplevel is running.", -1},
        {"the next one prompts", Release, 9000, StatusState::NoToplevel, "", 0, "Ready", 0},
        {"the history search", Hold, 9100, StatusState::HistorySearch, "(reverse-i-search)`le'", 0,
         "(reverse-i-search)`le'", -1},
        {"shows over a restart", Hold, 9200, StatusState::Restarting, "Restarting...", 0,
         "(reverse-i-search)`le'", -1},
        {"its text changes", Hold, 9300, StatusState::HistorySearch, "(reverse-i-search)`len'", 0,
         "(reverse-i-search)`len'", -1},
        {"ends, and never writes Ready over the restart", Release, 9400, StatusState::HistorySearch,
         "", 0, "Restarting...", -1},
    };
    StatusLine line = NewStatusLine();
    Play(steps, sizeof steps / sizeof steps[0], &line);
}

TEST(StatusLine, APhraseShowsThatItRunsAfterHalfASecondAndThenHowLongItTook) {
    const Step steps[] = {
        {"sent", Begin, 10000, Any, "", 0, "Ready", 500},
        {"before half a second", Look, 10499, Any, "", 0, "Ready", 1},
        {"half a second", Look, 10500, Any, "", 0, "Running...", 500},
        {"one second", Look, 11000, Any, "", 0, "Running... 1 s", 1000},
        {"counting", Look, 12250, Any, "", 0, "Running... 2 s", 750},
        {"program input sent meanwhile keeps the count", Begin, 12300, Any, "", 0, "Running... 2 s",
         -1},
        {"a question awaited, not yet shown", Hold, 13000, StatusState::Awaiting,
         "Waiting for the assistant toplevel...", 300, "Running... 3 s", 300},
        {"shown after its delay", Look, 13300, Any, "", 0, "Waiting for the assistant toplevel...",
         700},
        {"answered", Release, 13400, StatusState::Awaiting, "", 0, "Running... 3 s", 600},
        {"a message over the count", Pass, 13500, Any, "Not found", 0, "Not found", 500},
        {"the prompt: Ready again", End, 14250, Any, "", 0, "Not found", 4250},
    };
    StatusLine line = NewStatusLine();
    Play(steps, sizeof steps / sizeof steps[0], &line);
    EXPECT_EQ("Took 4.2 s", StatusTimeText(line));
    EXPECT_EQ("Ready", StatusTextAt(line, 19000));

    // The time stays until the next phrase, which takes it away as it starts.
    BeginRunning(&line, 20000);
    EXPECT_EQ("", StatusTimeText(line));
    EndRunning(&line, 20499);
    EXPECT_EQ("", StatusTimeText(line)) << "answered before it showed: no time";
    EXPECT_EQ("Ready", StatusTextAt(line, 20499));

    // A phrase whose toplevel was replaced while it ran.
    BeginRunning(&line, 30000);
    EXPECT_EQ("Running... 1 s", StatusTextAt(line, 31500));
    EndRunning(&line, 32000, true);
    EXPECT_EQ("Ready", StatusTextAt(line, 32000));
    EXPECT_EQ("", StatusTimeText(line));
    EndRunning(&line, 33000); // a prompt with no phrase running
    EXPECT_EQ("", StatusTimeText(line));
    EXPECT_EQ(0u, StatusChangesIn(line, 33000));

    // Across the tick counter's wrap.
    BeginRunning(&line, 0xFFFFFF00u);
    EXPECT_EQ("Running... 2 s", StatusTextAt(line, 0x00000A00u));
    EndRunning(&line, 0x00000B00u);
    EXPECT_EQ("Took 3.0 s", StatusTimeText(line));
}

TEST(StatusLine, RunningAndTookTexts) {
    const struct {
        uint32_t elapsed;
        const char* running;
        const char* took;
    } cases[] = {
        {500, "Running...", "Took 0.5 s"},
        {999, "Running...", "Took 0.9 s"},
        {1000, "Running... 1 s", "Took 1.0 s"},
        {75321, "Running... 75 s", "Took 75.3 s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.running, RunningText(c.elapsed)) << c.elapsed;
        EXPECT_EQ(c.took, TookText(c.elapsed)) << c.elapsed;
    }
}

} // namespace
