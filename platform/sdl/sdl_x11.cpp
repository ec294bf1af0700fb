// sdl_x11: the X11 display under SDL's windows: found through SDL, and looked
// into for input without SDL's whole fetch (sdl_events.cpp).
//
// SDL's fetch reads its connection to the X server four times and looks at
// the pads' hot-plug monitors twice, every frame, though mostly nothing has
// come. One look here (flush what we sent, read what has arrived, count the
// events queued) tells whether anything has. Depends on: SDL2, Xlib,
// sdl_backend.h, sdl_x11.h.
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>

#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {

bool X11WindowOf(SDL_Window* window, Display** display, Window* xWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *xWindow = info.info.x11.window;
    return *display != nullptr && *xWindow != 0;
}

bool DisplayQuiet() {
    SDL_Window* window = AnySdlWindow();
    Display* display = nullptr;
    Window xWindow = 0;
    if (window == nullptr || !X11WindowOf(window, &display, &xWindow)) return false;
    // What arrived moves into Xlib's queue, where SDL's fetch takes it.
    return XPending(display) == 0;
}

}  // namespace platform::sdl
