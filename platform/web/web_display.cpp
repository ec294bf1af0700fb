// the display's connection, in a web page: the browser hands its events to
// SDL, which cannot be looked past, so SDL always fetches (sdl_events.cpp).
// Depends on: sdl_backend.h.
#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {

bool DisplayQuiet() {
    return false;
}

}  // namespace platform::sdl
