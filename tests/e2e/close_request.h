// close_request: asks an X window to close, as a window manager does when its
// close button is clicked (a WM_DELETE_WINDOW client message), and waits until
// the server has taken the request. Shared by the e2e checks that need it.
// Depends on: Xlib.
#pragma once

#include <X11/Xlib.h>

// False when the message could not be sent.
inline bool RequestClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return sent != 0;
}
