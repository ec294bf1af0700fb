// sleep, real machine: the thread sleeps in the kernel, to a length or to a
// moment of the monotonic clock that PerformanceCounter reads.
#include <errno.h>      // EINTR
#include <sys/prctl.h>  // PR_SET_TIMERSLACK
#include <time.h>       // clock_nanosleep, nanosleep

#include "platform/system/system.h"

namespace platform {

namespace {
constexpr unsigned long kTimerSlackNanoseconds = 1000;
}  // namespace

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

}  // namespace platform
