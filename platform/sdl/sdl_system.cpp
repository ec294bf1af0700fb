// system, real machine: monotonic clocks, sleep, the local wall clock and
// the device nodes present. Plain POSIX suffices here; nothing needs SDL to
// be initialised.
#include <dirent.h>     // opendir, readdir
#include <errno.h>      // EINTR
#include <sys/prctl.h>  // PR_SET_TIMERSLACK
#include <time.h>       // clock_gettime, clock_nanosleep, nanosleep, localtime_r

#include <cstring>  // std::strlen, std::strncmp

#include "platform/sdl/sdl_backend.h"  // HasDeviceNode
#include "platform/system/system.h"

namespace platform {

namespace {

constexpr unsigned long kTimerSlackNanoseconds = 1000;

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

void SleepUntil(uint64_t counter) {
    // The kernel may run a sleep's end late by the thread's timer slack (50 us
    // by default) to gather wake-ups; a frame's deadline wants it close.
    static thread_local bool slackSet = prctl(PR_SET_TIMERSLACK, kTimerSlackNanoseconds) == 0;
    (void)slackSet;
    timespec deadline{static_cast<time_t>(counter / 1000000000u),
                      static_cast<long>(counter % 1000000000u)};
    // The counter is the monotonic clock: sleep to the deadline itself, so a
    // signal or a late start costs nothing extra.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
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

namespace sdl {

bool HasDeviceNode(const char* directory, const char* prefix) {
    DIR* devices = opendir(directory);
    if (devices == nullptr) return false;
    bool found = false;
    while (dirent* entry = readdir(devices)) {
        if (std::strncmp(entry->d_name, prefix, std::strlen(prefix)) == 0) {
            found = true;
            break;
        }
    }
    closedir(devices);
    return found;
}

}  // namespace sdl

}  // namespace platform
