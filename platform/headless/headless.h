// headless: the test backend's controls.
//
// No window system and no real time: the clocks are virtual and move only when
// a test sets or advances them, or when the program sleeps (a sleep advances
// every clock by its length and returns at once).
#pragma once

#include <cstdint>

#include "platform/system.h"

namespace headless {

// Puts every virtual clock back to its default (tick count 0, counter 0 at
// 10 MHz, local time 2026-01-01 12:00:00.000).
void ResetClocks();
void SetTickCount(uint32_t milliseconds);
void SetPerformanceCounter(uint64_t ticks);
void SetPerformanceFrequency(uint64_t ticksPerSecond);
void SetLocalTime(const platform::LocalTime& time);
// Moves the tick count, the counter and the local time on together.
void AdvanceClocks(uint32_t milliseconds);
// Milliseconds slept by the program since the last reset.
uint64_t SleptMilliseconds();

}  // namespace headless
