// shared pixels, in a web page: the canvas has no memory that the page could
// show without a copy, so none is offered and every picture goes through the
// window surface (sdl_display.cpp). Depends on: backend.h.
#include "platform/backend.h"

namespace platform::backend {

bool AllocateSharedPixels(WindowHandle, const PixelFormat&, int32_t, size_t, SharedPixels*) {
    return false;
}

void FreeSharedPixels(const SharedPixels&) {}

bool ShowSharedPixels(WindowHandle, const SharedPixels&, const PixelRegion&, Point) {
    return false;
}

}  // namespace platform::backend
