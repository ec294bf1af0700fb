// gdi: drawing into surfaces through device contexts.
//
// A device context draws into one surface: a surface hands out one context at
// a time and cannot be locked while it is out (display.h). A context can also
// stand for a window or the desktop; such a context answers questions about
// the desktop (its depth, its size) but draws nothing. Drawing objects
// (brushes, so far) are handles; stock objects exist for the whole run and
// deleting them does nothing. Colours are red + green x 256 + blue x 65536,
// drawn in the surface's pixel format (on a palette surface, as 3-3-2 indexes,
// black being 0). Depends on: display.h (surfaces), windows.h (windows, Rect).
#pragma once

#include <cstdint>

#include "platform/display.h"  // Surface, DisplayResult
#include "platform/windows.h"  // WindowHandle, Rect

namespace platform {

struct DeviceContext;

// A drawing object (brush); 0 is none.
using GdiObject = intptr_t;
// A colour: red in the low byte, then green, then blue.
using ColourRef = uint32_t;

// Stock objects.
constexpr int32_t WHITE_BRUSH = 0;
constexpr int32_t BLACK_BRUSH = 4;
constexpr int32_t NULL_BRUSH = 5;  // paints nothing

// GetDeviceCaps questions.
constexpr int32_t HORZRES = 8;
constexpr int32_t VERTRES = 10;
constexpr int32_t BITSPIXEL = 12;

// The surface's device context: DDERR_SURFACEBUSY while it is locked or its
// context is out, DDERR_SURFACELOST while it is lost. It starts with the white
// stock brush selected.
DisplayResult GetDC(Surface* surface, DeviceContext** context);
// Gives the context back; the surface's pixels count as changed. DDERR_NODC
// when it is not the context the surface handed out.
DisplayResult ReleaseDC(Surface* surface, DeviceContext* context);

// A context of a window (0: the desktop) that draws nothing; null for a
// window that does not exist. ReleaseDC answers 1 when it was one of these.
DeviceContext* GetDC(WindowHandle window);
int32_t ReleaseDC(WindowHandle window, DeviceContext* context);

// BITSPIXEL, HORZRES or VERTRES of the surface, or of the desktop for a
// window's context; 0 for other questions or no context.
int32_t GetDeviceCaps(DeviceContext* context, int32_t index);

// Stock objects by index; 0 for an unknown one.
GdiObject GetStockObject(int32_t index);
GdiObject CreateSolidBrush(ColourRef colour);
// Selects the object into the context and returns the object of its kind
// that was selected before; 0 when the context or the object is unknown.
GdiObject SelectObject(DeviceContext* context, GdiObject object);
// Frees a drawing object; false for an unknown one. A context that still has
// it selected then has nothing of that kind selected.
bool DeleteObject(GdiObject object);

// Fills the rectangle (cut to the surface) with the brush; non-zero on
// success, 0 for an unknown context or brush, a window's context or a lost
// surface.
int32_t FillRect(DeviceContext* context, const Rect* rect, GdiObject brush);

}  // namespace platform
