/*
 * Tests the random generator. SeedRandom fixes the sequence, StepRandom gives one raw 64-bit step,
 * and RandomUpTo(max) draws from 0 to max inclusive. An unseeded generator seeds itself from the
 * tick count on its first draw. Also checks MakeColour, which packs three channels with carries,
 * and a sleep that the headless platform records.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/headless/headless.h"
#include "runtime/core/random.h"

namespace {

std::vector<int32_t> Draws(int count, int32_t max) {
    std::vector<int32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(RandomUpTo(max));
    return draws;
}

TEST(Random, KnownSequenceAfterSeeding) {
    // Reference values from an independent implementation of the generator.
    SeedRandom(12345);
    EXPECT_EQ(Draws(8, 99), (std::vector<int32_t>{27, 71, 66, 34, 58, 27, 30, 70}));
    SeedRandom(0);  // seeding discards 31 steps: this is the 32nd
    EXPECT_EQ(StepRandom(), 0x8b910d6160217bdfull);
}

TEST(Random, FirstDrawSeedsFromTheTickCount) {
    headless::ResetClocks();
    headless::SetTickCount(1000);
    // With the tick count at 1000, the next draw seeds from it.
    UnseedRandom();
    EXPECT_EQ(Draws(4, 1279), (std::vector<int32_t>{431, 668, 1014, 723}));
    // Another start time gives another field.
    headless::SetTickCount(1001);
    UnseedRandom();
    EXPECT_NE(Draws(4, 1279), (std::vector<int32_t>{431, 668, 1014, 723}));
}

TEST(Random, EdgesOfTheRange) {
    SeedRandom(7);
    StepRandom();
    uint64_t second = StepRandom();
    SeedRandom(7);
    // A draw with max 0 returns 0 but still uses one step, so the next raw step equals the second
    // step after seeding. Any negative max gives INT32_MIN.
    EXPECT_EQ(RandomUpTo(0), 0);
    EXPECT_EQ(StepRandom(), second);  // the draw of 0 still took a step
    EXPECT_EQ(RandomUpTo(-1), INT32_MIN);
    EXPECT_EQ(RandomUpTo(INT32_MIN), INT32_MIN);
    for (int i = 0; i < 1000; ++i) ASSERT_GE(RandomUpTo(INT32_MAX), 0);
}

TEST(Random, EveryValueIncludingMaxComesEquallyOften) {
    SeedRandom(99);
    std::array<int, 5> counts{};
    for (int i = 0; i < 50000; ++i) {
        int32_t v = RandomUpTo(4);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 4);
        ++counts[static_cast<size_t>(v)];
    }
    // 50000 draws over five values expect 10000 of each, within 400.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
}

// MakeColour computes r + g*256 + b*65536 without clamping. 300 = 256 + 44, so red 300 leaves 44
// and carries 1 into green, making 21. That gives 44 + 21*256 + 20*65536 = 1316140. A channel of
// -1 sets every bit.
TEST(MakeColour, CarriesWithoutClamping) {
    struct Case {
        int32_t r, g, b;
        uint32_t colour;
    } cases[] = {
        {0, 0, 0, 0},
        {255, 255, 255, 0xFFFFFF},
        {300, 20, 20, 1316140},  // low byte 44, middle byte 21
        {212, 212, 282, 212 + 212 * 256 + 282 * 65536},
        {-1, 0, 0, 0xFFFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeColour(c.r, c.g, c.b), c.colour);
    EXPECT_EQ(MakeColour(300, 20, 20) & 0xFF, 44u);
    EXPECT_EQ((MakeColour(300, 20, 20) >> 8) & 0xFF, 21u);
}

TEST(SleepMilliseconds, SleepsThroughThePlatform) {
    headless::ResetClocks();
    SleepMilliseconds(20);
    EXPECT_EQ(headless::SleptMilliseconds(), 20u);
}

}  // namespace
