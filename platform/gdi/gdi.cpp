// gdi: device contexts over surfaces, pens, brushes and stock objects, and
// the context's settings; common to every backend.
//
// Contexts and drawing objects are records whose addresses are their handles;
// both are kept in registries so that a stale or made-up handle is refused
// rather than followed. A context draws straight into its surface's memory;
// its surface counts as changed when the context is given back. Shapes are in
// gdi_shapes.cpp, text in gdi_text.cpp. Depends on: gdi_internal.h (the
// records), display_internal.h (surface records), backend.h (the desktop's
// depth and size for a window's context), windows.h.
#include <bit>  // std::countr_zero, std::popcount
#include <new>  // std::nothrow
#include <unordered_set>

#include "platform/backend.h"
#include "platform/display/display_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/windows/windows.h"

namespace platform {

namespace {

// Five stock objects, two of them pens; IsStock recognises them by address, and DeleteObject
// leaves them be.
const GdiRecord kWhiteBrush{ObjectKind::SolidBrush, 0xFFFFFF};
const GdiRecord kBlackBrush{ObjectKind::SolidBrush, 0x000000};
const GdiRecord kNullBrush{ObjectKind::NullBrush, 0};
const GdiRecord kWhitePen{ObjectKind::Pen, 0xFFFFFF};
const GdiRecord kBlackPen{ObjectKind::Pen, 0x000000};

// The registries are never destroyed: objects still alive when the process
// ends go with it (the runtime keeps its default pen and brush for the whole
// run), and stay reachable until then rather than counting as leaked.
struct Registries {
    // Kept as const pointers; DeleteObject casts constness away, which is allowed since
    // MakeContext made them non-const.
    std::unordered_set<const DeviceContext*> contexts;
    std::unordered_set<GdiObject> objects;  // made by the program, not stock
};
Registries& Live() {
    // Built on the first call, so code in any file finds the registries ready whatever the order
    // of static initialisation.
    static Registries* registries = new Registries;
    return *registries;
}

GdiObject HandleOf(const GdiRecord* record) {
    return reinterpret_cast<GdiObject>(record);
}

bool IsStock(GdiObject object) {
    for (const GdiRecord* stock : {&kWhiteBrush, &kBlackBrush, &kNullBrush, &kWhitePen, &kBlackPen})
        if (object == HandleOf(stock)) return true;
    return false;
}

DeviceContext* MakeContext(Surface* surface, WindowHandle window) {
    auto* context = new (std::nothrow) DeviceContext;
    if (!context) return nullptr;
    context->surface = surface;
    context->window = window;
    // A fresh context draws with the white stock brush and the black stock pen.
    context->brush = HandleOf(&kWhiteBrush);
    context->pen = HandleOf(&kBlackPen);
    Live().contexts.insert(context);
    return context;
}

void FreeContext(DeviceContext* context) {
    Live().contexts.erase(context);
    delete context;
}

// The channel's 8-bit value placed in its mask, keeping its high bits.
uint32_t Channel(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask);
    // A 5-bit mask 0xF800 takes 255 >> 3 = 31 shifted by 11, giving 0xF800; a mask wider than 8
    // bits gets the value in its top 8 bits and zeros below.
    uint32_t placed = width >= 8 ? value << (shift + width - 8) : (value >> (8 - width)) << shift;
    return placed & mask;
}

GdiObject MakeObject(ObjectKind kind, ColourRef colour) {
    // Only the colour's low 24 bits are kept; the handle joins the registry that RecordOf checks
    // before casting back.
    auto* record = new (std::nothrow) GdiRecord{kind, colour & 0xFFFFFF};
    if (!record) return 0;
    Live().objects.insert(HandleOf(record));
    return HandleOf(record);
}

}  // namespace

bool IsLiveContext(const DeviceContext* context) {
    return context && Live().contexts.count(context) != 0;
}

const GdiRecord* RecordOf(GdiObject object) {
    // Stock handles pass by address; any other must still be registered, so a deleted or made-up
    // handle gives null instead of being followed.
    if (object == 0 || (!IsStock(object) && Live().objects.count(object) == 0)) return nullptr;
    return reinterpret_cast<const GdiRecord*>(object);
}

Surface* DrawingSurface(DeviceContext* context) {
    // Null for a dead context, a window's context or a lost surface; a surface returned cannot be
    // locked either, since Lock refuses while its context is out.
    if (!IsLiveContext(context) || !context->surface || context->surface->lost) return nullptr;
    return context->surface;
}

uint32_t PixelOf(const PixelFormat& format, ColourRef colour) {
    uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    // A format without colour masks takes the red byte as the pixel: red 7 gives palette index 7,
    // and green and blue are ignored.
    if ((format.redMask | format.greenMask | format.blueMask) == 0) return red;
    return Channel(red, format.redMask) | Channel(green, format.greenMask) |
           Channel(blue, format.blueMask);
}

void DropSurfaceContext(Surface* surface) {
    // Nothing happens when no context is out; SurfaceStateChanged runs only after one was freed.
    if (!surface->context) return;
    FreeContext(surface->context);
    surface->context = nullptr;
    SurfaceStateChanged(surface);
}

// ---- Contexts ----

DisplayResult GetDC(Surface* surface, DeviceContext** context) {
    if (!context) return DDERR_INVALIDPARAMS;
    *context = nullptr;
    if (!IsLiveSurface(surface)) return DDERR_INVALIDPARAMS;
    if (surface->lost) return DDERR_SURFACELOST;
    if (surface->locked || surface->context) return DDERR_SURFACEBUSY;
    surface->context = MakeContext(surface, 0);
    if (!surface->context) return DDERR_OUTOFMEMORY;
    // Recorded before SurfaceStateChanged; from here until ReleaseDC, ReadableVersion answers 0
    // and GetSurfaceState DDERR_SURFACEBUSY.
    SurfaceStateChanged(surface);
    *context = surface->context;
    return DD_OK;
}

DisplayResult ReleaseDC(Surface* surface, DeviceContext* context) {
    if (!IsLiveSurface(surface)) return DDERR_INVALIDPARAMS;
    // Comparing with surface->context suffices: a surface's context is in the registry for as long
    // as it is set.
    if (!context || surface->context != context) return DDERR_NODC;
    DropSurfaceContext(surface);
    // Dropped first, so the surface is no longer busy when SurfaceChanged runs.
    SurfaceChanged(surface);
    return DD_OK;
}

DeviceContext* GetDC(WindowHandle window) {
    // Window 0 is the desktop; any other must exist.
    if (window != 0 && !IsWindow(window)) return nullptr;
    return MakeContext(nullptr, window);
}

int32_t ReleaseDC(WindowHandle, DeviceContext* context) {
    // Refuses a surface's context, which goes back only through the surface ReleaseDC that keeps
    // surface->context in step; the window argument is ignored.
    if (!IsLiveContext(context) || context->surface) return 0;
    FreeContext(context);
    return 1;
}

int32_t GetDeviceCaps(DeviceContext* context, int32_t index) {
    if (!IsLiveContext(context)) return 0;
    const Surface* surface = context->surface;
    // A window's context has no surface and answers with the backend's desktop depth and size.
    switch (index) {
        case BITSPIXEL:
            return static_cast<int32_t>(surface ? surface->format.bits
                                                : backend::DesktopPixelFormat().bits);
        case HORZRES:
            return surface ? surface->width : backend::DesktopWidth();
        case VERTRES:
            return surface ? surface->height : backend::DesktopHeight();
        default:
            return 0;
    }
}

// ---- Objects ----

GdiObject GetStockObject(int32_t index) {
    switch (index) {
        case WHITE_BRUSH:
            return HandleOf(&kWhiteBrush);
        case BLACK_BRUSH:
            return HandleOf(&kBlackBrush);
        case NULL_BRUSH:
            return HandleOf(&kNullBrush);
        case WHITE_PEN:
            return HandleOf(&kWhitePen);
        case BLACK_PEN:
            return HandleOf(&kBlackPen);
        default:
            return 0;
    }
}

GdiObject CreateSolidBrush(ColourRef colour) {
    return MakeObject(ObjectKind::SolidBrush, colour);
}

GdiObject CreatePen(int32_t style, int32_t width, ColourRef colour) {
    // Only solid pens of width 0 or 1 are made; any other style or width gives 0.
    if (style != PS_SOLID || width < 0 || width > 1) return 0;
    return MakeObject(ObjectKind::Pen, colour);
}

GdiObject SelectObject(DeviceContext* context, GdiObject object) {
    const GdiRecord* record = RecordOf(object);
    if (!IsLiveContext(context) || !record) return 0;
    // Pens go to the pen slot and both brush kinds to the brush slot; selecting a pen into a fresh
    // context returns the stock black pen.
    GdiObject& slot = record->kind == ObjectKind::Pen ? context->pen : context->brush;
    GdiObject previous = slot;
    slot = object;
    return previous;
}

bool DeleteObject(GdiObject object) {
    if (IsStock(object)) return true;
    if (!RecordOf(object)) return false;
    Live().objects.erase(object);
    // Every context holding the object in either slot is left with 0 there, so none keeps a freed
    // handle.
    for (const DeviceContext* live : Live().contexts) {
        auto* context = const_cast<DeviceContext*>(live);
        if (context->brush == object) context->brush = 0;
        if (context->pen == object) context->pen = 0;
    }
    delete reinterpret_cast<const GdiRecord*>(object);
    return true;
}

// ---- Settings ----

ColourRef SetTextColor(DeviceContext* context, ColourRef colour) {
    if (!IsLiveContext(context)) return CLR_INVALID;
    ColourRef previous = context->textColour;
    // Stored without its top byte; the previous colour is returned, or CLR_INVALID for a dead
    // context.
    context->textColour = colour & 0xFFFFFF;
    return previous;
}

ColourRef SetBkColor(DeviceContext* context, ColourRef colour) {
    if (!IsLiveContext(context)) return CLR_INVALID;
    ColourRef previous = context->backgroundColour;
    context->backgroundColour = colour & 0xFFFFFF;
    return previous;
}

int32_t SetBkMode(DeviceContext* context, int32_t mode) {
    // Only TRANSPARENT and OPAQUE are taken; 0 signals failure.
    if (!IsLiveContext(context) || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int32_t previous = context->backgroundMode;
    context->backgroundMode = mode;
    return previous;
}

uint32_t SetTextAlign(DeviceContext* context, uint32_t align) {
    // Any value is stored unchecked; GDI_ERROR comes back only for a dead context.
    if (!IsLiveContext(context)) return GDI_ERROR;
    uint32_t previous = context->textAlign;
    context->textAlign = align;
    return previous;
}

int32_t SetROP2(DeviceContext* context, int32_t rop) {
    // Modes outside R2_BLACK to R2_WHITE are refused with 0.
    if (!IsLiveContext(context) || rop < R2_BLACK || rop > R2_WHITE) return 0;
    int32_t previous = context->rop;
    context->rop = rop;
    return previous;
}

bool MoveToEx(DeviceContext* context, int32_t x, int32_t y, Point* old) {
    if (!IsLiveContext(context)) return false;
    if (old) *old = context->position;
    // Works on a window's context too, since only the context is checked; *old gets the previous
    // position when given.
    context->position = Point{x, y};
    return true;
}

}  // namespace platform
