// gdi_internal: what the drawing files share (gdi.cpp, gdi_shapes.cpp,
// gdi_text.cpp): the records behind contexts and drawing objects, the check
// that tells a live handle from a stale one, colours turned into pixels and
// the pixel writers that cut everything to the surface.
//
// Depends on: gdi.h, display_internal.h (surface records).
#pragma once

#include <cstdint>

#include "platform/display/display_internal.h"  // Surface, PixelFormat
#include "platform/gdi/gdi.h"                   // DeviceContext, GdiObject, ColourRef

namespace platform {

struct DeviceContext {
    Surface* surface = nullptr;  // null: a window's context, which draws nothing
    WindowHandle window = 0;
    GdiObject brush = 0;  // 0 once the selected one was deleted
    GdiObject pen = 0;
    ColourRef textColour = 0x000000;
    ColourRef backgroundColour = 0xFFFFFF;
    int32_t backgroundMode = OPAQUE;
    uint32_t textAlign = 0;
    Point position{0, 0};
    int32_t rop = R2_COPYPEN;
};

enum class ObjectKind { SolidBrush, NullBrush, Pen };

struct GdiRecord {
    ObjectKind kind;
    ColourRef colour;
};

bool IsLiveContext(const DeviceContext* context);
// The record of a live or stock object; null for anything else.
const GdiRecord* RecordOf(GdiObject object);
// The surface a context draws into when it can draw now: null for an unknown
// context, a window's context or a lost surface.
Surface* DrawingSurface(DeviceContext* context);

// The colour in the format: channels cut to their masks' widths; on a
// palette format (no masks) the red byte is the index.
uint32_t PixelOf(const PixelFormat& format, ColourRef colour);

// Pixels [left, right) of row y set to `value`, combined with what is there
// by the raster operation; the part outside the surface is left out.
void DrawSpan(Surface* surface, int32_t y, int32_t left, int32_t right, uint32_t value,
              int32_t rop);
inline void DrawPixel(Surface* surface, int32_t x, int32_t y, uint32_t value, int32_t rop) {
    if (x < surface->width) DrawSpan(surface, y, x, x + 1, value, rop);
}

}  // namespace platform
