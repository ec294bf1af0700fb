// sdl x11: the X11 display under SDL's windows, for the backend's files that
// reach past SDL to it (sdl_xshm.cpp, sdl_x11.cpp). Desktop builds only.
// Depends on: SDL2, Xlib.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

namespace platform::sdl {

// The X display and window of an SDL window; false when it is not on X11.
bool X11WindowOf(SDL_Window* window, Display** display, Window* xWindow);

}  // namespace platform::sdl
