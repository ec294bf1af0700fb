// e2e_window_check: the window library on a real display, driven from outside
// by window_check.sh.
//
// Asks the start-up question and prints the answer, opens the game's window,
// then prints every window event. A close event does not end it: the window
// stays open until Escape is typed into it, so that the script can see it
// still there. Gives up after a minute (exit code 1).
#include <cinttypes>  // PRIdPTR, PRIuPTR
#include <cstdio>     // printf

#include "platform/system/system.h"    // TickCount, Sleep
#include "platform/windows/windows.h"  // WM_KEYDOWN, VK_ESCAPE
#include "runtime/core/lifecycle.h"    // StartProgram, EndProgram
#include "runtime/window/window.h"     // the window library

namespace {

constexpr uint32_t kTimeLimitMilliseconds = 60000;

// The runtime's end, with an exit code of our own (ExitProgram gives 0).
void End() {
    EndProgram();
    EndProcessHeaps();
}

}  // namespace

int main() {
    StartProgram();  // starts the window library too

    int32_t answer =
        ShowMessageBox("Fullscreen / Windowed", "Do you want to switch to full screen mode?", 4);
    std::printf("answer %d\n", answer);
    std::fflush(stdout);

    if (OpenWindow(0, 0, 0, 640, 400, "Rockhail By Varek / Lumora", 0xC80001) == 0) {
        std::printf("OpenWindow failed\n");
        End();
        return 1;
    }
    std::printf("opened\n");
    std::fflush(stdout);

    uint32_t start = platform::TickCount();
    bool closed = false;
    while (platform::TickCount() - start < kTimeLimitMilliseconds) {
        int32_t event = PollWindowEvent();
        if (event == 0) {
            platform::Sleep(5);
            continue;
        }
        std::printf("event %d window %" PRIdPTR " wParam %" PRIuPTR " lParam %" PRIdPTR "\n", event,
                    EventWindow(), EventWParam(), EventLParam());
        std::fflush(stdout);
        if (event == WindowClosedEvent) closed = true;
        if (closed && event == static_cast<int32_t>(platform::WM_KEYDOWN) &&
            EventWParam() == static_cast<uintptr_t>(platform::VK_ESCAPE)) {
            std::printf("done\n");
            std::fflush(stdout);
            End();
            return 0;
        }
    }
    std::printf("timed out\n");
    End();
    return 1;
}
