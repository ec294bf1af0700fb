// e2e_request_close: asks an X window to close, as a window manager does when
// its close button is clicked (a WM_DELETE_WINDOW client message). Xvfb runs
// no window manager, and xdotool can only destroy a window or kill its client.
// Usage: e2e_request_close WINDOW_ID
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "tests/e2e/close_request.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    Window window = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || window == 0) {
        std::fprintf(stderr, "not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    bool sent = RequestClose(display, window);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
