// surface_drawing: a drawing's hold on a surface of the open screen (the back
// buffer or a sprite's): handing out its drawing output and switching the
// access it holds between the surface's device context and its pixels.
#include "platform/display/display.h"        // Lock, Unlock
#include "platform/gdi/gdi.h"                // GetDC and ReleaseDC of surfaces
#include "runtime/screen/screen_internal.h"  // SurfaceDrawing

// Returns the drawing's own output, set up for direct access and holding the surface's device
// context. It returns null when either GetDC fails; the drawing's fields are then untouched and no
// context is held.
DrawingOutput* StartSurfaceDrawing(SurfaceDrawing* drawing, platform::Surface* surface,
                                   void (*stop)(), platform::DeviceContext* (*getContext)(),
                                   uint8_t* (*getPixels)()) {
    platform::DeviceContext* context = nullptr;
    if (platform::GetDC(surface, &context) != platform::DD_OK || !context) return nullptr;

    // Once through memory access, to learn where the pixels are.
    platform::ReleaseDC(surface, context);
    platform::LockedSurface locked{};
    // A failed lock leaves `locked` zeroed, so the output records null pixels and zero pitch and
    // sides.
    if (platform::Lock(surface, &locked) == platform::DD_OK) platform::Unlock(surface);
    context = nullptr;
    if (platform::GetDC(surface, &context) != platform::DD_OK || !context) return nullptr;

    const ScreenState& screen = Screen();
    DrawingOutput& output = drawing->output;
    // The output is reset first, so any field not set below starts at zero.
    output = DrawingOutput{};
    output.kind = OutputDirectAccess;
    output.window = 0;
    output.context = context;
    output.stop = stop;
    output.pixels = locked.pixels;
    output.pitch = locked.pitch;
    output.width = locked.width;
    output.height = locked.height;
    output.depth = screen.depth;
    output.pixelFormat = screen.pixelFormat;
    output.getContext = getContext;
    output.getPixels = getPixels;
    drawing->surface = surface;
    drawing->held = SurfaceAccess::Context;
    return &output;
}

// Switches the drawing to its device context, unlocking the pixels first if they are held, since
// this code never holds both at once. Returns null with no surface or when GetDC fails.
platform::DeviceContext* SurfaceDrawingContext(SurfaceDrawing* drawing) {
    if (!drawing->surface) return nullptr;
    if (drawing->held == SurfaceAccess::Context) return drawing->output.context;
    if (drawing->held == SurfaceAccess::Locked) platform::Unlock(drawing->surface);
    // Set to None before GetDC so that a failure leaves nothing recorded as held, and
    // StopSurfaceDrawing then releases nothing.
    drawing->held = SurfaceAccess::None;
    platform::DeviceContext* context = nullptr;
    if (platform::GetDC(drawing->surface, &context) != platform::DD_OK || !context) return nullptr;
    drawing->held = SurfaceAccess::Context;
    drawing->output.context = context;
    return context;
}

// Mirrors SurfaceDrawingContext: it releases the context, then locks, and takes the pixel address
// and pitch afresh from each new lock. Returns null with no surface or a failed lock.
uint8_t* SurfaceDrawingPixels(SurfaceDrawing* drawing) {
    if (!drawing->surface) return nullptr;
    if (drawing->held == SurfaceAccess::Locked) return drawing->output.pixels;
    if (drawing->held == SurfaceAccess::Context)
        platform::ReleaseDC(drawing->surface, drawing->output.context);
    drawing->output.context = nullptr;
    drawing->held = SurfaceAccess::None;
    platform::LockedSurface locked{};
    if (platform::Lock(drawing->surface, &locked) != platform::DD_OK) return nullptr;
    drawing->held = SurfaceAccess::Locked;
    drawing->output.pixels = locked.pixels;
    drawing->output.pitch = locked.pitch;
    return locked.pixels;
}

// Releases whichever access is held. A second call finds no surface and only clears the fields
// again.
void StopSurfaceDrawing(SurfaceDrawing* drawing) {
    if (drawing->surface) {
        if (drawing->held == SurfaceAccess::Context)
            platform::ReleaseDC(drawing->surface, drawing->output.context);
        else if (drawing->held == SurfaceAccess::Locked)
            platform::Unlock(drawing->surface);
    }
    drawing->surface = nullptr;
    drawing->held = SurfaceAccess::None;
    drawing->output.context = nullptr;
}
