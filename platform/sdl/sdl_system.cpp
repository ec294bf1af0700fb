// system, real machine: monotonic clocks, sleep and the local wall clock.
// Plain POSIX suffices here; nothing needs SDL to be initialised.
#include <time.h>  // clock_gettime, nanosleep, localtime_r

#include "platform/system.h"

namespace platform {

namespace {

uint64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

uint32_t TickCount() {
    return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000u);
}

uint64_t PerformanceCounter() {
    return MonotonicNanoseconds();
}

uint64_t PerformanceFrequency() {
    return 1000000000u;
}

void Sleep(uint32_t milliseconds) {
    timespec wait{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    // Resume after a signal with whatever is left of the wait.
    while (nanosleep(&wait, &wait) != 0) {
    }
}

void SleepMicroseconds(uint32_t microseconds) {
    timespec wait{static_cast<time_t>(microseconds / 1000000),
                  static_cast<long>(microseconds % 1000000) * 1000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

LocalTime GetLocalTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    localtime_r(&now.tv_sec, &parts);
    return LocalTime{parts.tm_year + 1900,
                     parts.tm_mon + 1,
                     parts.tm_mday,
                     parts.tm_hour,
                     parts.tm_min,
                     parts.tm_sec,
                     static_cast<int>(now.tv_nsec / 1000000)};
}

}  // namespace platform
