// refresh: how many of the display's refreshes each full-screen picture stays
// up, and the wait by the clock of a display whose presents do not wait for
// its refresh themselves.
//
// The game counts its movement in frames, and a window shows 61 of them a
// second. A full screen keeps the desktop's mode, whatever its refresh rate,
// so it shows each picture for the number of refreshes that brings its frame
// rate closest to a window's. Both backends use this. Depends on: system.h
// (counter and sleep).
#pragma once

#include <cstdint>

namespace platform {

// The frame rate of a window, which a full screen keeps close to.
constexpr int32_t kWindowedFrameRate = 61;
// The refresh rate of a display that does not name one.
constexpr int32_t kAssumedRefreshRate = 60;

// The n for which `refreshRate` / n lies closest to kWindowedFrameRate (the
// smaller n of a tie): every refresh at 50 to 75 Hz, every second at 120 Hz,
// every third at 165 Hz, every fourth at 240 Hz. A rate of 0 or less is
// taken as kAssumedRefreshRate.
int32_t RefreshesPerFrame(int32_t refreshRate);

// When the next picture of a display paced by the clock is due.
struct RefreshClock {
    bool started = false;
    uint64_t due = 0;  // performance counter
};
// Waits for the picture's turn: `refreshes` refreshes of a `refreshRate` Hz
// display after the last picture's. A picture that comes late by more than
// that waits for nothing, and the count starts again from it; so does the
// first, and one after the counter went back.
void WaitForRefreshes(RefreshClock* clock, int32_t refreshRate, int32_t refreshes);

// Watches whether presents that should wait for the display's refresh (vsync)
// really do. A driver may grant vsync and not keep it; a full screen whose
// frames then came as fast as they are drawn would run the game unpaced.
struct VsyncWatch {
    int32_t frames = 0;  // pictures seen in the current stretch
    uint64_t start = 0;  // performance counter at its first
};
// The frames of a stretch.
constexpr int32_t kVsyncWatchFrames = 30;
// Called after each picture's presents, each meant to stay up `refreshes`
// refreshes of a `refreshRate` Hz display, with the performance counter then.
// False when a stretch of kVsyncWatchFrames pictures came in less than half
// the time their refreshes take: the presents do not wait, and the caller
// paces by the clock from then on. True otherwise (slow frames are the game's
// own and prove nothing).
bool PresentsWaitForRefresh(VsyncWatch* watch, uint64_t now, uint64_t frequency,
                            int32_t refreshRate, int32_t refreshes);

}  // namespace platform
