// The history search's order, step by step as the user types, and the History dialog's filter.
#include "input/history_search.h"

#include "input/input_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A history of `phrases`, oldest first (so the last is entry 0); lines split at CR LF.
HistoryNode* MakeHistory(const std::vector<std::string>& phrases) {
    HistoryNode* newest = nullptr;
    for (const std::string& phrase : phrases)
        PushHistory(&newest, SplitInputLines(phrase.c_str()));
    return newest;
}

TEST(HistorySearch, StepsGoOlderAndNarrow) {
    // Entry 0 is the newest: "print_int x;;".
    HistoryNode* history =
        MakeHistory({"let rec fact n =\r\n  if n = 0 then 1 else n * fact (n - 1);;",
                     "List.map f l;;", "let x = 3;;", "List.iter g l;;", "print_int x;;"});
    HistorySearch search = {};
    BeginHistorySearch(&search, "half typed");
    EXPECT_EQ(search.before, "half typed");
    EXPECT_EQ(HistorySearchStatus(search), "History search: ");

    const struct {
        const char* name;
        char step; // 't' types `text`, 'r' is Ctrl+R, 'b' is Backspace
        const char* text;
        int32_t shown; // what the input must show now, -1 for no change
        int32_t found; // the entry the search stands on
        const char* status;
    } steps[] = {
        {"typing narrows to the newest holding it", 't', "L", 1, 1, "History search: L"},
        {"still held by the entry shown", 't', "is", -1, 1, "History search: Lis"},
        {"Ctrl+R goes older", 'r', "", 3, 3, "History search: Lis"},
        {"no older one: the entry stays", 'r', "", -1, 3, "History search: Lis (not found)"},
        {"the entry shown still holds more", 't', "t.m", -1, 3, "History search: List.m"},
        {"Backspace looks again from the newest", 'b', "", 1, 1, "History search: List."},
        {"a character the shown entry lacks goes older", 't', "m", 3, 3, "History search: List.m"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        int32_t shown = s.step == 't'   ? TypeIntoSearch(&search, history, s.text)
                        : s.step == 'r' ? SearchOlder(&search, history)
                                        : EraseFromSearch(&search, history);
        EXPECT_EQ(shown, s.shown);
        EXPECT_EQ(search.found, s.found);
        EXPECT_EQ(HistorySearchStatus(search), s.status);
    }

    // A phrase's later line is searched too, and case counts.
    EXPECT_EQ(FindPhraseHolding(history, 0, "fact (n"), 4);
    EXPECT_EQ(FindPhraseHolding(history, 0, "list"), -1);
    EXPECT_EQ(FindPhraseHolding(history, 0, ""), 0);
    EXPECT_EQ(FindPhraseHolding(history, 5, ""), -1);
    EXPECT_EQ(FindPhraseHolding(nullptr, 0, "x"), -1);

    EndHistorySearch(&search);
    EXPECT_FALSE(search.active);
    EXPECT_EQ(SearchOlder(&search, history), -1) << "an ended search takes no steps";
    FreeHistory(history);
}

TEST(HistorySearch, BackspaceTakesAWholeCharacter) {
    HistoryNode* history = MakeHistory({"let \xCE\xBB = 1;;", "let caf\xC3\xA9 = 2;;"});
    HistorySearch search = {};
    BeginHistorySearch(&search, "");
    EXPECT_EQ(TypeIntoSearch(&search, history, "\xCE\xBB"), 1);
    EraseFromSearch(&search, history);
    EXPECT_EQ(search.text, "");
    EXPECT_EQ(search.found, 0) << "the empty text is in the newest";
    EXPECT_EQ(EraseFromSearch(&search, history), -1) << "nothing left to erase";
    FreeHistory(history);
}

TEST(HistorySearch, FilterOfTheHistoryDialog) {
    EXPECT_TRUE(HistoryFilterKeeps("List.map f l;;", ""));
    EXPECT_TRUE(HistoryFilterKeeps("List.map f l;;", "list.MAP"));
    EXPECT_TRUE(HistoryFilterKeeps("let \xCE\xA3 = 1;;", "\xCF\x83"));
    EXPECT_FALSE(HistoryFilterKeeps("List.map f l;;", "iter"));
}

} // namespace
