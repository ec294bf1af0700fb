// system, headless: virtual clocks that tests set and sleeping advances.
#include <time.h>  // timegm, gmtime_r

#include "platform/headless/headless.h"
#include "platform/system/system.h"

namespace {

// Every clock is virtual: nothing here reads the host's time, and each moves only when a test sets
// it, advances it or the program sleeps.
struct VirtualClocks {
    uint32_t tick = 0;
    uint64_t counter = 0;
    // Performance counter ticks per second; AdvanceClocks and SleepUntil scale by it.
    uint64_t frequency = 10000000;
    // The local wall clock read as if it were UTC; 2026-01-01 12:00:00 to begin with.
    int64_t localMilliseconds = 1767268800000;
    uint64_t slept = 0;
    uint32_t sleptMicroseconds = 0;  // below a millisecond, not yet on the millisecond clocks
};

VirtualClocks clocks;

// Reads the fields as UTC through timegm, so that GetLocalTime's gmtime_r gives the same fields
// back with no time zone applied.
int64_t MillisecondsOf(const platform::LocalTime& t) {
    tm parts{};
    parts.tm_year = t.year - 1900;
    parts.tm_mon = t.month - 1;
    parts.tm_mday = t.day;
    parts.tm_hour = t.hour;
    parts.tm_min = t.minute;
    parts.tm_sec = t.second;
    return static_cast<int64_t>(timegm(&parts)) * 1000 + t.millisecond;
}

}  // namespace

namespace headless {

// ResetWindows also resets the display, so all five areas begin anew.
void Reset() {
    ResetClocks();
    ResetWindows();
    ResetInput();
    ResetAudio();
}

void ResetClocks() {
    clocks = VirtualClocks{};
}

void SetTickCount(uint32_t milliseconds) {
    clocks.tick = milliseconds;
}
void SetPerformanceCounter(uint64_t ticks) {
    clocks.counter = ticks;
}
void SetPerformanceFrequency(uint64_t ticksPerSecond) {
    clocks.frequency = ticksPerSecond;
}
void SetLocalTime(const platform::LocalTime& time) {
    clocks.localMilliseconds = MillisecondsOf(time);
}

// The counter moves by frequency * milliseconds / 1000, truncated: at the default 10000000 per
// second, 5 ms adds 50000 ticks. The slept total and the gathered microseconds stay as they are.
void AdvanceClocks(uint32_t milliseconds) {
    clocks.tick += milliseconds;
    clocks.counter += clocks.frequency * milliseconds / 1000;
    clocks.localMilliseconds += milliseconds;
}

uint64_t SleptMilliseconds() {
    return clocks.slept;
}

}  // namespace headless

namespace platform {

uint32_t TickCount() {
    return clocks.tick;
}
uint64_t PerformanceCounter() {
    return clocks.counter;
}
uint64_t PerformanceFrequency() {
    return clocks.frequency;
}

// Only a sleep adds to SleptMilliseconds; a test's own AdvanceClocks does not.
void Sleep(uint32_t milliseconds) {
    clocks.slept += milliseconds;
    headless::AdvanceClocks(milliseconds);
}

// Example at the default frequency: a deadline 15000 ticks ahead is 1500 microseconds, so 1 ms
// moves and 500 wait; a second such sleep gathers 2000, moving 2 ms with none left over. With
// frequency 0 only the counter moves.
void SleepUntil(uint64_t counter) {
    if (counter <= clocks.counter) return;
    // The counter moves to the deadline exactly; the millisecond clocks move
    // when whole milliseconds have gathered.
    uint64_t microseconds =
        clocks.frequency ? (counter - clocks.counter) * 1000000 / clocks.frequency : 0;
    clocks.counter = counter;
    uint64_t gathered = clocks.sleptMicroseconds + microseconds;
    clocks.sleptMicroseconds = static_cast<uint32_t>(gathered % 1000);
    uint64_t milliseconds = gathered / 1000;
    clocks.slept += milliseconds;
    clocks.tick += static_cast<uint32_t>(milliseconds);
    clocks.localMilliseconds += static_cast<int64_t>(milliseconds);
}

LocalTime GetLocalTime() {
    int64_t ms = clocks.localMilliseconds;
    time_t seconds = static_cast<time_t>(ms / 1000);
    tm parts{};
    gmtime_r(&seconds, &parts);
    return LocalTime{parts.tm_year + 1900,
                     parts.tm_mon + 1,
                     parts.tm_mday,
                     parts.tm_hour,
                     parts.tm_min,
                     parts.tm_sec,
                     static_cast<int>(ms % 1000)};
}

}  // namespace platform
