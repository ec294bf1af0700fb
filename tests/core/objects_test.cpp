/*
 * Tests a table of fixed-size objects reached by a number. A small number is a slot index, and the
 * table grows to reach it. AutoNumber makes an object whose number is its own address. Reusing a
 * live number calls the table's release callback once first. Enumeration gives the numbered
 * objects in rising order, then the auto-numbered ones oldest first. FindObject and FreeObject
 * ignore any number that names no live object. The last test covers the node-list helpers.
 */
#include <vector>

#include "runtime/core/objects.h"
#include "tests/runtime_fixture.h"

namespace {

struct Record {
    // FindObject treats an object whose handle is zero as absent.
    intptr_t handle;  // nonzero while live
    int payload;
};

// These are globals because the callback receives only a number. It records the number and frees
// the object from the table set in SetUp.
std::vector<intptr_t> released;
ObjectTable* current = nullptr;

void Release(intptr_t number) {
    released.push_back(number);
    FreeObject(current, number);
}

class ObjectsTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        released.clear();
        // The table starts with 64 slots of Record size, with Release as the callback.
        table = current = CreateObjectTable(sizeof(Record), 64, Release);
        ASSERT_NE(table, nullptr);
    }
    Record* Make(intptr_t number, int payload) {
        auto* r = static_cast<Record*>(AllocateObject(table, number));
        // A fresh object is all zero. Writing a nonzero handle is what makes FindObject see it.
        if (r) *r = Record{0x1234, payload};
        return r;
    }
    std::vector<intptr_t> Enumerate() {
        std::vector<intptr_t> numbers;
        ResetObjectEnumeration(table);
        intptr_t n;
        while (NextObject(table, &n)) numbers.push_back(n);
        return numbers;
    }
    ObjectTable* table = nullptr;
};

// Number 100 lies past the 64 slots, so the table grows to 100 + 64 = 164. Slots 0 to 63 keep
// their payloads, and empty slots and numbers beyond the capacity find nothing.
TEST_F(ObjectsTest, GrowthByNumberPlusStepKeepsContents) {
    for (int i = 0; i < 64; ++i) Make(i, i);
    Make(100, 100);
    EXPECT_EQ(table->capacity, 164);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(static_cast<Record*>(FindObject(table, i))->payload, i);
    for (int i = 64; i < 164; ++i) {
        if (i == 100) continue;
        EXPECT_EQ(FindObject(table, i), nullptr);
    }
    EXPECT_EQ(FindObject(table, 200), nullptr);
}

// Reallocating live number 5 releases it exactly once. It then gives a zeroed block, which stays
// invisible to FindObject until its handle is set.
TEST_F(ObjectsTest, ReusingALiveNumberReleasesItOnce) {
    Make(5, 1);
    released.clear();
    auto* r = static_cast<Record*>(AllocateObject(table, 5));
    EXPECT_EQ(released, (std::vector<intptr_t>{5}));
    EXPECT_EQ(r->handle, 0);
    EXPECT_EQ(FindObject(table, 5), nullptr);  // zero until filled
}

// An auto-number is the object's address, so FindObject returns the same pointer. Making one never
// calls the callback.
TEST_F(ObjectsTest, EnumerationGivesNumbersInOrderThenAutoNumbersOldestFirst) {
    Make(3, 0);
    Make(1, 0);
    released.clear();
    auto a = reinterpret_cast<intptr_t>(Make(AutoNumber, 0));
    auto b = reinterpret_cast<intptr_t>(Make(AutoNumber, 0));
    ASSERT_NE(a, b);
    EXPECT_EQ(Enumerate(), (std::vector<intptr_t>{1, 3, a, b}));
    EXPECT_EQ(released, std::vector<intptr_t>{});  // auto-numbers release nothing
    EXPECT_EQ(FindObject(table, a), reinterpret_cast<void*>(a));
}

// Freeing the object that NextObject just returned must not derail the walk. Afterwards ListHeap
// holds no blocks.
TEST_F(ObjectsTest, FreeingWhatNextObjectReturnedKeepsTheWalkGoing) {
    Make(0, 0);
    Make(2, 0);
    intptr_t a = reinterpret_cast<intptr_t>(Make(AutoNumber, 0));
    intptr_t b = reinterpret_cast<intptr_t>(Make(AutoNumber, 0));
    intptr_t c = reinterpret_cast<intptr_t>(Make(AutoNumber, 0));
    std::vector<intptr_t> seen;
    ResetObjectEnumeration(table);
    intptr_t n;
    while (NextObject(table, &n)) {
        seen.push_back(n);
        FreeObject(table, n);
    }
    EXPECT_EQ(seen, (std::vector<intptr_t>{0, 2, a, b, c}));
    EXPECT_EQ(Enumerate(), std::vector<intptr_t>{});
    EXPECT_EQ(platform::HeapBlockCount(ListHeap), 0u);
}

// ForEachObject visits in enumeration order and stops after the first call that returns 0, so only
// number 4 is seen.
TEST_F(ObjectsTest, ForEachObjectVisitsLiveObjectsAndStopsAtZero) {
    Make(4, 40);
    Make(9, 90);
    intptr_t a = reinterpret_cast<intptr_t>(Make(AutoNumber, 7));
    std::vector<intptr_t> seen;
    auto visit = [](intptr_t number, void*, void* user) {
        static_cast<std::vector<intptr_t>*>(user)->push_back(number);
        return 1;
    };
    ForEachObject(table, visit, &seen);
    EXPECT_EQ(seen, (std::vector<intptr_t>{4, 9, a}));
    seen.clear();
    ForEachObject(
        table,
        [](intptr_t number, void*, void* user) {
            static_cast<std::vector<intptr_t>*>(user)->push_back(number);
            return 0;
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<intptr_t>{4}));
}

// None of these names a live object: an empty slot, negative numbers, a stack address or a freed
// auto-number. FreeObject must leave each alone, as the untouched stack handle shows. A negative
// number and one too large to grow to are refused, and the capacity stays at 64.
TEST_F(ObjectsTest, StrayNumbersNameNoObject) {
    Record onStack{0x1234, 0};
    auto stray = reinterpret_cast<intptr_t>(&onStack);
    intptr_t a = reinterpret_cast<intptr_t>(Make(AutoNumber, 0));
    FreeObject(table, a);
    for (intptr_t number : {intptr_t{5}, intptr_t{-5}, intptr_t{-1}, stray, a}) {
        EXPECT_EQ(FindObject(table, number), nullptr) << number;
        FreeObject(table, number);  // must not touch anything
    }
    EXPECT_EQ(onStack.handle, 0x1234);
    EXPECT_EQ(AllocateObject(table, -5), nullptr);
    EXPECT_EQ(AllocateObject(table, INTPTR_MAX - 10), nullptr);  // far too large to grow to
    EXPECT_EQ(table->capacity, 64);
}

// AddNode puts each new node at the head, so the head is the newest. OlderNode walks away from it,
// and NewerNode must lead back. Each node holds the links plus 8 bytes.
TEST_F(ObjectsTest, NodeListsStayLinkedBothWaysAfterRemovals) {
    void* head = nullptr;
    std::vector<void*> nodes;  // oldest first
    for (int i = 0; i < 5; ++i) nodes.push_back(AddNode(&head, kNodeLinks + 8));
    auto check = [&](std::vector<void*> expectedNewestFirst) {
        std::vector<void*> forward;
        void* previous = nullptr;
        for (void* p = head; p; p = OlderNode(p)) {
            EXPECT_EQ(NewerNode(p), previous);
            forward.push_back(p);
            previous = p;
        }
        EXPECT_EQ(forward, expectedNewestFirst);
    };
    RemoveNode(&head, nodes[4]);  // the head
    check({nodes[3], nodes[2], nodes[1], nodes[0]});
    RemoveNode(&head, nodes[2]);  // a middle node
    check({nodes[3], nodes[1], nodes[0]});
    RemoveNode(&head, nodes[0]);  // the last node
    check({nodes[3], nodes[1]});
    RemoveNode(&head, nodes[3]);
    RemoveNode(&head, nodes[1]);
    EXPECT_EQ(head, nullptr);
}

}  // namespace
