// random: the RANROT generator and its uniform integer draw.
#include "runtime/core/random.h"

#include <bit>  // rotl

#include "platform/system/system.h"  // TickCount, Sleep

namespace {

constexpr int kEntries = 17;
constexpr int kLag = 10;  // p2 runs this far ahead of p1

struct RandomState {
    uint32_t table[kEntries][2];  // (w0, w1) per entry
    int p1;
    int p2;
    bool randomSeeded;
};

RandomState state;

void Fill(uint32_t seed) {
    uint32_t s = seed;
    uint32_t* words = &state.table[0][0];
    for (int k = 0; k < kEntries * 2; ++k) {
        // A linear congruential step fills all 34 words from the seed.
        s = s * 2891336453u + 1u;
        words[k] = s;
    }
    state.p1 = 0;
    // p2 starts 10 entries ahead of p1.
    state.p2 = kLag;
    // 31 warm-up steps are discarded before the first value is used.
    for (int i = 0; i < 31; ++i) StepRandom();
}

void SeedLazily() {
    state.randomSeeded = true;
    Fill(platform::TickCount());
}

}  // namespace

uint64_t StepRandom() {
    uint32_t* x = state.table[state.p1];
    const uint32_t* y = state.table[state.p2];
    uint32_t u = std::rotl(x[0], 19) + y[0];
    uint32_t v = std::rotl(x[1], 27) + y[1];
    x[0] = v;
    x[1] = u;
    // Both indices move down and wrap from 0 to 16, keeping their distance of 10 modulo 17.
    state.p1 = state.p1 == 0 ? kEntries - 1 : state.p1 - 1;
    state.p2 = state.p2 == 0 ? kEntries - 1 : state.p2 - 1;
    return (static_cast<uint64_t>(u) << 32) | v;
}

void SeedRandom(uint32_t seed) {
    // Marks the generator seeded, so that no later draw replaces this seed with the tick count.
    if (!state.randomSeeded) SeedLazily();
    Fill(seed);
}

void UnseedRandom() {
    // Zeroing clears randomSeeded, so the next draw seeds from the tick count again.
    state = RandomState{};
}

int32_t RandomUpTo(int32_t max) {
    if (!state.randomSeeded) SeedLazily();
    // The generator steps even for a negative max.
    uint64_t r = StepRandom();
    if (max < 0) return INT32_MIN;
    // The high 32 bits of R * n / 2^64, the top word of a 96-bit product.
    uint64_t n = static_cast<uint64_t>(max) + 1;
    auto u = static_cast<uint32_t>(r >> 32);
    auto v = static_cast<uint32_t>(r);
    // Multiplies each 32-bit half by n, which is at most 2^31, so each product fits in 64 bits.
    // Then 0 <= r * n / 2^64 < n: for max 5 the result is 0 to 5.
    uint64_t sum = (static_cast<uint64_t>(v) * n >> 32) + static_cast<uint64_t>(u) * n;
    return static_cast<int32_t>(sum >> 32);
}

uint32_t MakeColour(int32_t red, int32_t green, int32_t blue) {
    // Red fills the low byte, green the next and blue the third: (1, 2, 3) gives 1 + 512 + 196608
    // = 197121.
    return static_cast<uint32_t>(red) + static_cast<uint32_t>(green) * 256u +
           static_cast<uint32_t>(blue) * 65536u;
}

void SleepMilliseconds(uint32_t milliseconds) {
    platform::Sleep(milliseconds);
}
