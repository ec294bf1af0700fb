// system, real machine: monotonic clocks, the local wall clock and the
// device nodes present. Plain POSIX suffices here; nothing needs SDL to be
// initialised. Sleeping is apart (sdl_sleep.cpp): a web page sleeps in its
// own way.
#include <dirent.h>  // opendir, readdir
#include <time.h>    // clock_gettime, localtime_r

#include <cstring>  // std::strlen, std::strncmp

#include "platform/sdl/sdl_backend.h"  // HasDeviceNode
#include "platform/system/system.h"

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
