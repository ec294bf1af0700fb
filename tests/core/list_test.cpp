/*
 * Tests a doubly linked list of int elements with a cursor. A ListVariable holds a header (first,
 * last, count, position) and a current element, and a null current means the cursor sits before
 * the first element, at index -1. AdvanceElement moves the cursor forward. InsertAfterCurrent
 * links a zeroed element after the cursor and moves onto it. RemoveElement unlinks the current
 * element and steps the cursor back. Values checks the links in both directions and the count, and
 * IndexByWalk checks the kept position.
 */
#include <vector>

#include "runtime/core/list.h"
#include "tests/runtime_fixture.h"

namespace {

class ListTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Each element carries one int of payload.
        CreateList(&list, sizeof(int), nullptr);
    }
    void TearDown() override {
        DestroyList(&list);
        RuntimeTest::TearDown();
    }
    // Appends values at the end, as a walk that ends on the last element does.
    void Fill(std::initializer_list<int> values) {
        for (int v : values) {
            // Advancing until null leaves the cursor on the last element, so the insert after it
            // appends.
            while (AdvanceElement(&list)) {
            }
            *ElementData<int>(InsertAfterCurrent(&list)) = v;
        }
    }
    // The values front to back, checking the back links and the count on the way.
    std::vector<int> Values() {
        std::vector<int> values;
        ListElement* previous = nullptr;
        // Each element's back link must name the element visited just before it, and the header's
        // last and count must agree at the end.
        for (ListElement* e = list.header->first; e; e = e->next) {
            EXPECT_EQ(e->previous, previous);
            values.push_back(*ElementData<int>(e));
            previous = e;
        }
        EXPECT_EQ(list.header->last, previous);
        EXPECT_EQ(list.header->count, static_cast<int>(values.size()));
        return values;
    }
    // The cursor's index found by walking from the front; -1 before the first.
    int IndexByWalk() {
        int index = 0;
        for (ListElement* e = list.header->first; e; e = e->next, ++index)
            if (e == list.current) return index;
        return -1;
    }
    ListVariable list{};
};

// Running past the end returns null but keeps the cursor on the last element, at index 1.
// Inserting there appends and moves the cursor to index 2.
TEST_F(ListTest, AdvanceOnEmptyListAndPastTheEnd) {
    EXPECT_EQ(AdvanceElement(&list), nullptr);
    EXPECT_EQ(list.header->position, 0);
    EXPECT_EQ(CurrentIndex(&list), -1);
    Fill({1, 2});
    RewindList(&list);
    EXPECT_NE(AdvanceElement(&list), nullptr);
    EXPECT_NE(AdvanceElement(&list), nullptr);
    EXPECT_EQ(AdvanceElement(&list), nullptr);
    // The cursor stays on the last element: an insert now appends.
    EXPECT_EQ(CurrentIndex(&list), 1);
    *ElementData<int>(InsertAfterCurrent(&list)) = 3;
    EXPECT_EQ(Values(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(CurrentIndex(&list), 2);
}

// After a rewind the cursor sits before the first element, so an insert becomes the new front. Its
// data starts at zero.
TEST_F(ListTest, InsertAfterRewindGoesToTheFrontAndIsZeroed) {
    Fill({1, 2});
    RewindList(&list);
    ListElement* e = InsertAfterCurrent(&list);
    EXPECT_EQ(*ElementData<int>(e), 0);
    *ElementData<int>(e) = 9;
    EXPECT_EQ(Values(), (std::vector<int>{9, 1, 2}));
    EXPECT_EQ(CurrentIndex(&list), 0);
}

// Each insert moves the cursor onto the new element, so the next advance goes past it and only 1,
// 2 and 3 are visited. Afterwards, index 2 holds 2. Removing it steps back through its back link
// to 10, which was itself inserted during the walk.
TEST_F(ListTest, InsertsDuringAWalkGoInBetweenLinkedBothWaysAndAreNotVisited) {
    Fill({1, 2, 3});
    std::vector<int> visited;
    RewindList(&list);
    while (ListElement* e = AdvanceElement(&list)) {
        int v = *ElementData<int>(e);
        visited.push_back(v);
        *ElementData<int>(InsertAfterCurrent(&list)) = v * 10;
        EXPECT_EQ(CurrentIndex(&list), IndexByWalk());
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Values(), (std::vector<int>{1, 10, 2, 20, 3, 30}));
    // Removing what follows an inserted element goes by its back link.
    GoToElement(&list, 2);
    RemoveElement(&list);
    EXPECT_EQ(*ElementData<int>(list.current), 10);
    EXPECT_EQ(Values(), (std::vector<int>{1, 10, 20, 3, 30}));
}

// Removing steps the cursor back, or before the front when the first element is removed. The next
// advance then reaches the element that followed, so none is skipped or seen twice.
TEST_F(ListTest, RemovalsDuringAWalkVisitEveryOtherElementOnce) {
    // Remove the first, a middle and the last element while walking.
    Fill({1, 2, 3, 4, 5});
    std::vector<int> visited;
    RewindList(&list);
    while (ListElement* e = AdvanceElement(&list)) {
        int v = *ElementData<int>(e);
        visited.push_back(v);
        if (v == 1 || v == 3 || v == 5) RemoveElement(&list);
        EXPECT_EQ(CurrentIndex(&list), IndexByWalk());  // the kept position stays true
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Values(), (std::vector<int>{2, 4}));
}

TEST_F(ListTest, RemovingTheFirstPutsTheCursorBeforeTheNewFirst) {
    Fill({1, 2});
    GoToElement(&list, 0);
    RemoveElement(&list);
    EXPECT_EQ(list.current, nullptr);
    EXPECT_EQ(list.header->position, 0);
    EXPECT_EQ(*ElementData<int>(AdvanceElement(&list)), 2);
}

TEST_F(ListTest, RemovingTheOnlyElementLeavesAnEmptyList) {
    Fill({7});
    RemoveElement(&list);
    EXPECT_EQ(list.header->count, 0);
    EXPECT_EQ(list.header->position, 0);
    EXPECT_EQ(list.header->first, nullptr);
    EXPECT_EQ(list.header->last, nullptr);
    // With no current element, RemoveElement changes nothing.
    RemoveElement(&list);  // no current element: nothing happens
    EXPECT_EQ(list.header->count, 0);
}

// GoToElement clamps an index past the end to the last element, so 5 gives index 2. A negative
// index puts the cursor before the front and returns null.
TEST_F(ListTest, GoToElement) {
    EXPECT_EQ(GoToElement(&list, 0), nullptr);
    Fill({1, 2, 3});
    EXPECT_EQ(*ElementData<int>(GoToElement(&list, 5)), 3);
    EXPECT_EQ(CurrentIndex(&list), 2);
    EXPECT_EQ(*ElementData<int>(GoToElement(&list, 1)), 2);
    EXPECT_EQ(GoToElement(&list, -1), nullptr);
    EXPECT_EQ(list.header->position, 0);
}

// CreateList on an existing list frees its elements, and EmptyList does too, as the block counts
// show. After DestroyList a second destroy, an advance and an insert all do nothing and return
// null.
TEST_F(ListTest, CreateAndEmptyFreeEveryElement) {
    size_t blocksBefore = platform::HeapBlockCount(ProgramHeap);
    Fill({1, 2, 3});
    CreateList(&list, 24, nullptr);
    EXPECT_EQ(list.header->count, 0);
    EXPECT_EQ(platform::HeapBlockCount(ProgramHeap), blocksBefore);
    Fill({1, 2});
    EmptyList(&list);
    EXPECT_EQ(list.header->count, 0);
    EXPECT_EQ(list.header->position, 0);
    EXPECT_EQ(list.current, nullptr);
    EXPECT_EQ(platform::HeapBlockCount(ProgramHeap), blocksBefore);
    DestroyList(&list);
    EXPECT_EQ(list.header, nullptr);
    DestroyList(&list);  // no list: nothing happens
    EXPECT_EQ(AdvanceElement(&list), nullptr);
    EXPECT_EQ(InsertAfterCurrent(&list), nullptr);
}

}  // namespace
