/*
 * Checks the platform heap, the headless backend's clocks and the program path query. Each heap is
 * created and destroyed inside its own test. The clock test resets the headless clocks at both
 * ends, so later tests start from their defaults.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/headless.h"
#include "platform/system/system.h"

using platform::Heap;

TEST(Heap, BlocksAreZeroedAndGrowthKeepsContentsAndZeroesTheNewPart) {
    Heap* heap = platform::CreateHeap();
    ASSERT_NE(heap, nullptr);
    auto* block = static_cast<unsigned char*>(platform::HeapAllocate(heap, 64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
    std::memset(block, 0xAB, 64);
    block = static_cast<unsigned char*>(platform::HeapReallocate(heap, block, 4096));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0xAB);
    for (int i = 64; i < 4096; ++i) ASSERT_EQ(block[i], 0);
    // Shrinking to 8 bytes keeps the first 8. The block count stays at 1 because a reallocation
    // replaces the block rather than adding one.
    block = static_cast<unsigned char*>(platform::HeapReallocate(heap, block, 8));
    EXPECT_EQ(block[7], 0xAB);
    EXPECT_EQ(platform::HeapBlockCount(heap), 1u);
    platform::HeapFree(heap, block);
    EXPECT_EQ(platform::HeapBlockCount(heap), 0u);
    platform::DestroyHeap(heap);
}

TEST(Heap, DestroyFreesEveryBlockStillInIt) {
    // Run under LeakSanitizer, a block left behind by DestroyHeap fails the run.
    Heap* a = platform::CreateHeap();
    Heap* b = platform::CreateHeap();
    void* kept = platform::HeapAllocate(b, 16);
    for (int i = 0; i < 100; ++i) platform::HeapAllocate(a, static_cast<size_t>(i) + 1);
    // Reallocating a null pointer makes a new block. That gives 100 from the loop plus this one,
    // 101 in all, and growing it below adds none.
    void* grown = platform::HeapReallocate(a, nullptr, 10);
    platform::HeapReallocate(a, grown, 100000);
    EXPECT_EQ(platform::HeapBlockCount(a), 101u);
    platform::DestroyHeap(a);
    // The other heap is untouched.
    EXPECT_EQ(platform::HeapBlockCount(b), 1u);
    platform::HeapFree(b, kept);
    platform::DestroyHeap(b);
}

TEST(Heap, RefusesImpossibleSizesAndNullArguments) {
    Heap* heap = platform::CreateHeap();
    // No block of SIZE_MAX bytes can be had, so the heap returns null rather than failing some
    // other way.
    EXPECT_EQ(platform::HeapAllocate(heap, SIZE_MAX), nullptr);
    EXPECT_EQ(platform::HeapAllocate(nullptr, 8), nullptr);
    platform::HeapFree(heap, nullptr);
    platform::HeapFree(nullptr, nullptr);
    platform::DestroyHeap(nullptr);
    EXPECT_EQ(platform::HeapBlockCount(heap), 0u);
    platform::DestroyHeap(heap);
}

TEST(HeadlessClocks, SleepAdvancesEveryClockTogether) {
    headless::ResetClocks();
    // The tick count starts 16 below 2^32, so 20 ms wraps it round to 4.
    headless::SetTickCount(0xFFFFFFF0u);
    headless::SetPerformanceFrequency(1000000);
    // 990 ms plus 20 ms crosses into the next second, minute, day, month and year, leaving 10 ms.
    headless::SetLocalTime({2026, 12, 31, 23, 59, 59, 990});
    platform::Sleep(20);
    EXPECT_EQ(platform::TickCount(), 4u);  // modulo 2^32
    // At 1,000,000 counts a second, 20 ms is 20,000 counts.
    EXPECT_EQ(platform::PerformanceCounter(), 20000u);
    platform::LocalTime t = platform::GetLocalTime();
    EXPECT_EQ(t.year, 2027);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.millisecond, 10);
    EXPECT_EQ(headless::SleptMilliseconds(), 20u);
    headless::ResetClocks();
    EXPECT_EQ(platform::GetLocalTime().year, 2026);
    EXPECT_EQ(platform::PerformanceFrequency(), 10000000u);
}

TEST(ProgramPath, IsThisExecutableAndIsCutToTheBuffer) {
    char path[4096];
    size_t length = platform::ProgramPath(path, sizeof path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(path[0], '/');
    EXPECT_NE(std::string(path).find("platform_tests"), std::string::npos);
    char small[5];
    // A 5-byte buffer holds 4 characters and the terminator. The returned length is the cut one,
    // not the full path's.
    EXPECT_EQ(platform::ProgramPath(small, sizeof small), 4u);
    EXPECT_EQ(std::strlen(small), 4u);
}
