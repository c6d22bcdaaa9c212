// The history: what a push takes, the texts it gives back, and the recall cursor's moves.
#include "input/history.h"

#include "tests/native/line_list_fixture.h"

#include <cstdlib>

namespace {

// A history owned by the test, freed at the end.
class HistoryFixture : public ::testing::Test {
  protected:
    // Head of the list, null while the history is empty. PushHistory gets its address and moves it
    // to the new entry.
    HistoryNode* newest = nullptr;

    // An accepted list belongs to the history, so nothing is freed here. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    void Push(const std::vector<const char*>& lines) {
        ASSERT_EQ(PushHistory(&newest, MakeLineList(lines)), 1);
    }

    std::string FirstLine(const HistoryNode* entry) {
        return entry ? entry->lines->first->text : "<none>";
    }

    void TearDown() override {
        FreeHistory(newest);
    }
};

TEST_F(HistoryFixture, EmptyListsAreResetNotPushed) {
    LineList* empty = NewLineList();
    EXPECT_EQ(PushHistory(&newest, empty), 0);
    // A count of 2 with no first node: the push takes it for empty and sets the count back to 0.
    // It lives on the stack, so a refusal must not free it.
    LineList inconsistent{2, nullptr};
    EXPECT_EQ(PushHistory(&newest, &inconsistent), 0);
    EXPECT_EQ(inconsistent.count, 0);
    EXPECT_EQ(PushHistory(&newest, nullptr), 0);
    EXPECT_EQ(PushHistory(nullptr, empty), 0);
    EXPECT_EQ(newest, nullptr);
    FreeLineList(empty); // refused lists stay the caller's
}

TEST_F(HistoryFixture, PushLinksNewestFirst) {
    Push({"one"});
    Push({"two"});
    // `next` leads to the older entry and `previous` to the newer one, so the newest has no
    // previous and the oldest no next.
    HistoryNode* older = newest->next;
    EXPECT_EQ(newest->previous, nullptr);
    EXPECT_EQ(older->previous, newest);
    EXPECT_EQ(older->next, nullptr);
    EXPECT_EQ(FirstLine(newest), "two");
    EXPECT_EQ(HistoryCount(newest), 2);
    EXPECT_EQ(HistoryCount(nullptr), 0);
}

TEST_F(HistoryFixture, AnOlderHistoryGoesBeneathTheOldestEntry) {
    HistoryNode* older = nullptr;
    AppendOlderHistory(&newest, older);
    EXPECT_EQ(newest, nullptr);
    ASSERT_EQ(PushHistory(&older, MakeLineList({"file 1"})), 1);
    ASSERT_EQ(PushHistory(&older, MakeLineList({"file 2"})), 1);
    Push({"run 1"});
    Push({"run 2"});
    AppendOlderHistory(&newest, older);
    const char* order[] = {"run 2", "run 1", "file 2", "file 1"};
    ASSERT_EQ(HistoryCount(newest), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(FirstLine(HistoryEntry(newest, i)), order[i]);
    // Linked both ways across the join: the cursor walks back up through it.
    EXPECT_EQ(FirstLine(NewerHistoryEntry(newest, HistoryEntry(newest, 2))), "run 1");
    // Into an empty history, it is the history.
    HistoryNode* alone = nullptr;
    ASSERT_EQ(PushHistory(&alone, MakeLineList({"only"})), 1);
    HistoryNode* empty = nullptr;
    AppendOlderHistory(&empty, alone);
    EXPECT_EQ(empty, alone);
    FreeHistory(empty);
}

// Index 0 is the newest. Lines are joined by one blank, which with the two that indent "  1;;"
// makes three. An index out of range gives an empty string, not null, and that too is the caller's
// to free.
TEST_F(HistoryFixture, TextIsTheDisplayFormOrEmpty) {
    Push({"let x =", "  1;;"});
    Push({"2;;"});
    const struct {
        int32_t index;
        const char* text;
    } cases[] = {{0, "2;;"}, {1, "let x =   1;;"}, {2, ""}, {99, ""}, {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        char* text = HistoryText(newest, c.index);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, c.text);
        std::free(text);
    }
    char* none = HistoryText(nullptr, 0);
    EXPECT_STREQ(none, "");
    std::free(none);
}

TEST_F(HistoryFixture, CursorOnEmptyHistoryFindsNothing) {
    EXPECT_EQ(OlderHistoryEntry(nullptr, nullptr), nullptr);
    EXPECT_EQ(NewerHistoryEntry(nullptr, nullptr), nullptr);
}

TEST_F(HistoryFixture, CursorWalksOlderThenBackToNewest) {
    Push({"oldest"});
    Push({"middle"});
    Push({"newest"});
    HistoryNode* cursor = nullptr;
    EXPECT_EQ(NewerHistoryEntry(newest, cursor), nullptr) << "Ctrl+N without a cursor";

    // Each step: the move, the entry it must give (null: nothing happens, cursor stays).
    const struct {
        const char* move;
        const char* expected;
    } steps[] = {
        {"older", "newest"}, {"older", "middle"}, {"older", "oldest"}, {"older", nullptr},
        {"newer", "middle"}, {"newer", "newest"}, {"newer", nullptr},
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << step++ << " " << s.move);
        bool older = std::string(s.move) == "older";
        HistoryNode* next =
            older ? OlderHistoryEntry(newest, cursor) : NewerHistoryEntry(newest, cursor);
        // The cursor must stay where it is when a move finds nothing: after the fourth "older" it
        // is still on "oldest", and so the next "newer" gives "middle". A cursor set to null here
        // would make that step find nothing.
        if (!s.expected) {
            EXPECT_EQ(next, nullptr);
            continue;
        }
        EXPECT_EQ(FirstLine(next), s.expected);
        cursor = next;
    }
}

TEST_F(HistoryFixture, AfterASendOlderStartsFromThePhraseJustSent) {
    Push({"first"});
    HistoryNode* cursor = OlderHistoryEntry(newest, nullptr);
    EXPECT_EQ(FirstLine(cursor), "first");
    Push({"second"});
    // Left on "first", now the oldest entry, the cursor would have nothing older to give. Null
    // makes the next move start from the new head.
    cursor = nullptr; // a send clears the cursor
    EXPECT_EQ(FirstLine(OlderHistoryEntry(newest, cursor)), "second");
}

} // namespace
