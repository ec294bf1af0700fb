/*
 * Checks the run's start and end. StartProgram creates the program, list and string heaps and an
 * empty temporary buffer of 16 bytes. EndProgram clears only ListHeap, and EndProcessHeaps then
 * clears ProgramHeap and StringHeap, so each test calls the two in that order.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/text.h"

namespace {

TEST(Lifecycle, StartCreatesThreeHeapsAndTheTemporaryBuffer) {
    StartProgram();
    ASSERT_NE(ProgramHeap, nullptr);
    ASSERT_NE(ListHeap, nullptr);
    ASSERT_NE(StringHeap, nullptr);
    EXPECT_NE(ProgramHeap, ListHeap);
    EXPECT_EQ(TempStringPosition, 0);
    EXPECT_EQ(TempStringCapacity(), 16);
    EndProgram();
    EndProcessHeaps();
}

TEST(Lifecycle, EndProgramWithNothingStartedStillDestroysTheListHeap) {
    StartProgram();
    // The block is never freed on its own; destroying the list heap reclaims it.
    platform::HeapAllocate(ListHeap, 100);  // freed with the heap
    EndProgram();
    EXPECT_EQ(ListHeap, nullptr);
    EXPECT_NE(ProgramHeap, nullptr);  // the ProgramHeap outlives EndProgram
    EndProcessHeaps();
    EXPECT_EQ(ProgramHeap, nullptr);
    EXPECT_EQ(StringHeap, nullptr);
}

TEST(Lifecycle, LibraryStateIsZeroedAndInitialisedOnce) {
    StartProgram();
    // The counter is static so that the lambda needs no capture.
    static int calls = 0;
    auto* state = static_cast<int*>(AllocateLibraryState(
        64,
        [](void* block) {
            ++calls;
            // 64 bytes hold 16 ints, so index 15 is the last. It must still be zero when the
            // initialiser runs.
            EXPECT_EQ(static_cast<int*>(block)[15], 0);
            static_cast<int*>(block)[0] = 42;
        },
        nullptr));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(state[0], 42);
    // A null initialiser and a null last argument are both accepted.
    EXPECT_NE(AllocateLibraryState(8, nullptr, nullptr), nullptr);
    EndProgram();
    EndProcessHeaps();
}

}  // namespace
