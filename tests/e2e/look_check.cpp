// e2e_look_check: a look for window events on a real display takes what the
// display sent before it, also when the looks before it found nothing and so
// did not ask SDL for its whole fetch.
//
// Opens a window, then twenty times: looks until nothing is left, has a
// second connection to the display ask the window to close (as a window
// manager does), waits until that has reached the window's connection, and
// looks once more. The close must come with that one look, as must the key
// that a third pass types into the window. Exit 0 when it did every time, 1
// otherwise.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>

#include <cstdio>

#include "platform/sdl/sdl_backend.h"  // SdlWindowOf
#include "platform/sdl/sdl_x11.h"      // X11WindowOf
#include "platform/system/system.h"    // Sleep
#include "platform/windows/windows.h"  // WM_KEYDOWN
#include "runtime/core/lifecycle.h"    // StartProgram
#include "runtime/window/window.h"     // the window library
#include "tests/e2e/close_request.h"   // RequestClose

namespace {

constexpr int kRounds = 20;
// Past the interval within which a second look takes only what the first
// fetched.
constexpr uint32_t kPastFetchIntervalMilliseconds = 2;
constexpr int kArrivalTimeoutMilliseconds = 5000;

// Looks until nothing is left, the looks apart as a game's frames are.
void LookUntilQuiet() {
    for (int empty = 0; empty < 3;) {
        platform::Sleep(kPastFetchIntervalMilliseconds);
        empty = PollWindowEvent() == 0 ? empty + 1 : 0;
    }
}

// One look after the time within which a look fetches nothing, and what the
// queue holds right after it: whether an event `wanted` came.
bool OneLookBrings(int32_t wanted) {
    platform::Sleep(kPastFetchIntervalMilliseconds);
    bool seen = false;
    for (int32_t event = PollWindowEvent(); event != 0; event = PollWindowEvent())
        seen |= event == wanted;
    return seen;
}

bool WaitReadable(Display* display) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    return poll(&connection, 1, kArrivalTimeoutMilliseconds) == 1;
}

void SendKey(Display* display, Window window, int type) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, XK_space);
    XSendEvent(display, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    XSync(display, False);
}

}  // namespace

int main() {
    StartProgram();
    if (OpenWindow(0, 0, 0, 640, 400, "Rockhail Look Check", 0xC80001) == 0) {
        std::printf("OpenWindow failed\n");
        return 1;
    }
    Display* ours = nullptr;
    Window window = 0;
    Display* other = XOpenDisplay(nullptr);
    if (!platform::sdl::X11WindowOf(platform::sdl::SdlWindowOf(WindowHandleOf(0)), &ours,
                                    &window) ||
        other == nullptr) {
        std::printf("no X11 window\n");
        return 1;
    }
    XSetInputFocus(other, window, RevertToParent, CurrentTime);
    int missed = 0;
    for (int round = 0; round < kRounds; ++round) {
        LookUntilQuiet();
        RequestClose(other, window);
        if (!WaitReadable(ours) || !OneLookBrings(WindowClosedEvent)) {
            std::printf("round %d: the close request came later than the next look\n", round);
            ++missed;
        }
        LookUntilQuiet();
        SendKey(other, window, KeyPress);
        if (!WaitReadable(ours) || !OneLookBrings(static_cast<int32_t>(platform::WM_KEYDOWN))) {
            std::printf("round %d: the key came later than the next look\n", round);
            ++missed;
        }
        SendKey(other, window, KeyRelease);
    }
    XCloseDisplay(other);
    std::printf(missed == 0 ? "every look took what had come\n" : "%d missed\n", missed);
    return missed == 0 ? 0 : 1;
}
