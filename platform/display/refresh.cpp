/*
 * Chooses how many refreshes each full-screen picture stays up, and paces pictures by the
 * performance counter. WaitForRefreshes sleeps to a due time kept in a RefreshClock, and
 * PresentsWaitForRefresh counts pictures in a VsyncWatch. Both take the count that
 * RefreshesPerFrame chose.
 */
#include "platform/display/refresh.h"

#include <cstdlib>  // std::llabs

#include "platform/system/system.h"  // PerformanceCounter, SleepUntil

namespace platform {

int32_t RefreshesPerFrame(int32_t refreshRate) {
    int64_t rate = refreshRate > 0 ? refreshRate : kAssumedRefreshRate;
    // |rate / n - target| < |rate / m - target| in whole numbers: both sides
    // multiplied by n * m.
    auto distance = [rate](int64_t n, int64_t other) {
        return std::llabs(rate - kWindowedFrameRate * n) * other;
    };
    int64_t best = 1;
    // At 240 Hz the loop tries n up to 4: n = 3 beats 1 (57 < 537), then 4 beats 3 (12 < 228). The
    // strict < keeps the smaller n on a tie.
    for (int64_t n = 2; n <= rate / kWindowedFrameRate + 1; ++n) {
        if (distance(n, best) < distance(best, n)) best = n;
    }
    return static_cast<int32_t>(best);
}

void WaitForRefreshes(RefreshClock* clock, int32_t refreshRate, int32_t refreshes) {
    uint64_t frequency = PerformanceFrequency();
    if (clock == nullptr || frequency == 0 || refreshRate <= 0 || refreshes <= 0) return;
    uint64_t period =
        frequency * static_cast<uint64_t>(refreshes) / static_cast<uint64_t>(refreshRate);
    uint64_t now = PerformanceCounter();
    if (!clock->started || now > clock->due + period || clock->due > now + period) {
        clock->started = true;
        clock->due = now;
    } else if (now < clock->due) {
        SleepUntil(clock->due);
    }
    clock->due += period;
}

bool PresentsWaitForRefresh(VsyncWatch* watch, uint64_t now, uint64_t frequency,
                            int32_t refreshRate, int32_t refreshes) {
    if (watch == nullptr || frequency == 0 || refreshRate <= 0 || refreshes <= 0) return true;
    if (watch->frames == 0 || now < watch->start) {
        watch->frames = 0;
        watch->start = now;
    }
    if (++watch->frames <= kVsyncWatchFrames) return true;
    // kVsyncWatchFrames intervals since the stretch's first picture.
    uint64_t elapsed = now - watch->start;
    uint64_t expected = frequency * static_cast<uint64_t>(kVsyncWatchFrames) *
                        static_cast<uint64_t>(refreshes) / static_cast<uint64_t>(refreshRate);
    // Cleared here, so the next call opens a new stretch at its own counter value.
    watch->frames = 0;
    // At 60 Hz, with one refresh and a 10 MHz counter, expected is 5,000,000 ticks; the answer is
    // false when the 30 intervals took under 2,500,000.
    return elapsed * 2 >= expected;
}

}  // namespace platform
