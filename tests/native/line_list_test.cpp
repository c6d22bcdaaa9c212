// Line list operations: the index rules of the editing operations, the joins' separators, the
// repairs of inconsistent lists and the independence of copies.
#include "input/line_list.h"

#include "tests/native/line_list_fixture.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Runs the list functions on small lists and reads the outcome with `LinesOf`, which checks links
// and count along with the texts. Ordinary lists come from `MakeLineList` and go back through
// `FreeLineList`, while a joined string belongs to the caller and goes to `std::free`. Lists whose
// count and chain disagree come from the `InconsistentList` fixture, which sets the count apart
// from the nodes.
struct EditCase {
    const char* name;
    std::vector<const char*> before;
    std::function<int(LineList*)> operation;
    int result;
    Lines after;
};

TEST(LineListEdit, OperationsFollowTheIndexRules) {
    const EditCase cases[] = {
        {"append to empty", {}, [](LineList* l) { return AppendLine(l, "x"); }, 1, {"x"}},
        {"append after two",
         {"a", "b"},
         [](LineList* l) { return AppendLine(l, "c"); },
         1,
         {"a", "b", "c"}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineList* list = MakeLineList(c.before);
        // The result says whether the line went in, not how many there are: appending to an empty
        // list and to a list of two both give 1.
        EXPECT_EQ(c.operation(list), c.result);
        EXPECT_EQ(LinesOf(list), c.after);
        FreeLineList(list);
    }
}

TEST(LineListEdit, StoredTextsAreCopies) {
    char text[] = "abc";
    LineList* list = NewLineList();
    AppendLine(list, text);
    // Had the node kept the caller's pointer, the list would now read "Xbc".
    text[0] = 'X';
    EXPECT_STREQ(list->first->text, "abc");
    FreeLineList(list);
}

TEST(LineListEdit, AbsentListIsRefused) {
    EXPECT_EQ(AppendLine(nullptr, "x"), 0);
    EXPECT_EQ(JoinLinesWithBlanks(nullptr), nullptr);
    EXPECT_EQ(JoinLinesWithCrLf(nullptr), nullptr);
    EXPECT_EQ(LastLineText(nullptr), nullptr);
    EXPECT_EQ(CopyLineList(nullptr), nullptr);
    FreeLineList(nullptr);
}

struct JoinCase {
    const char* name;
    std::vector<const char*> lines;
    const char* blanks;
    const char* crLf;
};

// A separator goes in before a line once the result holds something, so {"", "x"} gives "x" but
// {"a", ""} gives "a ". A node without text brings neither text nor separator. The blank join also
// turns a tab, CR or LF inside a line into a blank, so "x\ny\r" becomes "x y ".
TEST(LineListJoin, SeparatorsFollowANonEmptyResult) {
    const JoinCase cases[] = {
        {"one line", {"a"}, "a", "a"},
        {"two lines", {"a", "b"}, "a b", "a\r\nb"},
        {"leading empty line", {"", "x"}, "x", "x"},
        {"trailing empty line", {"a", ""}, "a ", "a\r\n"},
        {"empty line between", {"a", "", "b"}, "a  b", "a\r\n\r\nb"},
        {"only empty lines", {"", ""}, "", ""},
        {"tab blanked only in display", {"a\tb"}, "a b", "a\tb"},
        {"line breaks inside a line", {"x\ny\r"}, "x y ", "x\ny\r"},
        {"high bytes kept", {"\xe9t\xe9"}, "\xe9t\xe9", "\xe9t\xe9"},
        {"node without text skipped", {"a", nullptr, "b"}, "a b", "a\r\nb"},
        {"only a node without text", {nullptr}, "", ""},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineList* list = MakeLineList(c.lines);
        char* blanks = JoinLinesWithBlanks(list);
        char* crLf = JoinLinesWithCrLf(list);
        // Lines without characters still join to an empty string; null is the answer for a list
        // without nodes.
        ASSERT_NE(blanks, nullptr);
        ASSERT_NE(crLf, nullptr);
        EXPECT_STREQ(blanks, c.blanks);
        EXPECT_STREQ(crLf, c.crLf);
        std::free(blanks);
        std::free(crLf);
        FreeLineList(list);
    }
}

TEST(LineListJoin, LongLinesGrowTheResult) {
    std::string line(5000, 'q');
    // The result needs 3 * 5000 + 2 * 2 = 15004 characters and a terminator.
    LineList* list = MakeLineList({line.c_str(), line.c_str(), line.c_str()});
    char* crLf = JoinLinesWithCrLf(list);
    EXPECT_EQ(std::string(crLf), line + "\r\n" + line + "\r\n" + line);
    std::free(crLf);
    FreeLineList(list);
}

TEST(LineListRead, EmptyListGivesNothingButAnEmptyCopy) {
    LineList* list = NewLineList();
    EXPECT_EQ(JoinLinesWithBlanks(list), nullptr);
    EXPECT_EQ(JoinLinesWithCrLf(list), nullptr);
    EXPECT_EQ(LastLineText(list), nullptr);
    LineList* copy = CopyLineList(list);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, list);
    EXPECT_EQ(LinesOf(copy), Lines{});
    FreeLineList(copy);
    FreeLineList(list);
}

TEST(LineListRead, LastLineTextIsTheListsOwn) {
    LineList* list = MakeLineList({"a", "b"});
    // Compares addresses, not characters: the answer points into the last node, so the caller must
    // not free it or use it after the list is gone.
    EXPECT_EQ(LastLineText(list), list->first->next->text);
    FreeLineList(list);
}

TEST(LineListCopy, CopyIsIndependentOfItsSource) {
    LineList* source = MakeLineList({"a", nullptr, "c"});
    LineList* copy = CopyLineList(source);
    // The node without text becomes an empty line in the copy, while the source keeps its null
    // text.
    EXPECT_EQ(LinesOf(copy), (Lines{"a", "", "c"}));
    for (LineNode *s = source->first, *c = copy->first; s && c; s = s->next, c = c->next)
        EXPECT_NE(s->text, c->text);
    AppendLine(copy, "more");
    FreeLineList(copy);
    EXPECT_EQ(LinesOf(source), (Lines{"a", "<null>", "c"}));
    FreeLineList(source);
}

// A list whose count and chain disagree, built by hand; it frees every node it made, since
// some repairs drop the chain from the list.
class InconsistentList : public ::testing::Test {
  protected:
    LineList list{0, nullptr};
    std::vector<LineNode*> made;

    // Links the nodes properly both ways but takes `count` as given: 7 with {"a", "b"} makes two
    // nodes and a count of 7. Texts must not be null, since `strdup` reads them.
    void Chain(int32_t count, std::vector<const char*> texts) {
        list.count = count;
        LineNode* previous = nullptr;
        for (const char* text : texts) {
            LineNode* node = static_cast<LineNode*>(std::malloc(sizeof(LineNode)));
            node->next = nullptr;
            node->previous = previous;
            node->text = strdup(text);
            (previous ? previous->next : list.first) = node;
            previous = node;
            made.push_back(node);
        }
    }

    void TearDown() override {
        // Nodes added by the operations under test hang off the hand-made chain or off first.
        LineNode* node = list.first;
        // An operation may have dropped the chain from the list; the first node made still leads
        // to the rest. A test that gives its nodes away must clear `made`, or they would be freed
        // twice.
        if (!node && !made.empty())
            node = made.front();
        while (node) {
            LineNode* next = node->next;
            std::free(node->text);
            std::free(node);
            node = next;
        }
    }
};

// The count goes from -3 to 1, not to -2, while the chain has two nodes. `LinesOf` would fail on
// that difference, so the new text is read through the links.
TEST_F(InconsistentList, AppendWithNegativeCountRestartsCount) {
    Chain(-3, {"a"});
    EXPECT_EQ(AppendLine(&list, "b"), 1);
    EXPECT_EQ(list.count, 1); // the count restarts; the chain keeps its nodes
    EXPECT_STREQ(list.first->next->text, "b");
}

TEST_F(InconsistentList, AppendWithoutFirstMakesOneLine) {
    Chain(5, {});
    EXPECT_EQ(AppendLine(&list, "x"), 1);
    EXPECT_EQ(LinesOf(&list), Lines{"x"});
}

TEST_F(InconsistentList, ReadsResetAListWithoutFirst) {
    const std::function<bool(LineList*)> reads[] = {
        [](LineList* l) { return JoinLinesWithBlanks(l) == nullptr; },
        [](LineList* l) { return JoinLinesWithCrLf(l) == nullptr; },
        [](LineList* l) { return LastLineText(l) == nullptr; },
    };
    int which = 0;
    for (const auto& read : reads) {
        SCOPED_TRACE(which++);
        // Set up again for each function, as the one before has reset the count.
        list = {4, nullptr};
        EXPECT_TRUE(read(&list));
        EXPECT_EQ(list.count, 0);
        EXPECT_EQ(list.first, nullptr);
    }
}

TEST_F(InconsistentList, ReadsResetAListWithCountZero) {
    Chain(0, {"a"});
    EXPECT_EQ(JoinLinesWithCrLf(&list), nullptr);
    EXPECT_EQ(list.first, nullptr); // the chain is dropped; TearDown frees it
    list.first = made.front();
    list.count = 0;
    EXPECT_EQ(JoinLinesWithBlanks(&list), nullptr);
    EXPECT_EQ(list.first, nullptr);
    list.first = made.front();
    EXPECT_EQ(LastLineText(&list), nullptr);
    EXPECT_EQ(list.first, nullptr);
}

TEST_F(InconsistentList, CopyOfCountZeroOrBelowIsEmpty) {
    for (int32_t count : {0, -1}) {
        SCOPED_TRACE(count);
        // Frees the nodes of the previous pass, since the framework calls TearDown just once,
        // after the loop. `made` is cleared too, or `made.front()` would be a freed node.
        TearDown();
        list = {0, nullptr};
        made.clear();
        Chain(count, {"a"});
        LineList* copy = CopyLineList(&list);
        EXPECT_EQ(LinesOf(copy), Lines{});
        // Copying leaves its source as it was, unlike the reads above, which reset it.
        EXPECT_EQ(list.count, count);
        EXPECT_EQ(list.first, made.front());
        FreeLineList(copy);
    }
}

TEST_F(InconsistentList, CopyCountsTheNodesItCopied) {
    Chain(7, {"a", "b"});
    LineList* copy = CopyLineList(&list);
    EXPECT_EQ(LinesOf(copy), (Lines{"a", "b"}));
    FreeLineList(copy);
}

TEST_F(InconsistentList, FreeFollowsTheChainNotTheCount) {
    Chain(1, {"a", "b", "c"});
    // The fixture's own list is a member and not a heap block, so its contents move to an
    // allocated one. Emptying `list` and `made` then leaves `owned` as the only holder of the
    // nodes.
    LineList* owned = static_cast<LineList*>(std::malloc(sizeof(LineList)));
    *owned = list;
    list = {0, nullptr};
    made.clear();
    FreeLineList(owned); // LeakSanitizer reports any node left behind
}

} // namespace
