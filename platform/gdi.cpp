// gdi: device contexts over surfaces, brushes and stock objects, FillRect;
// common to every backend.
//
// Contexts and drawing objects are records whose addresses are their handles;
// both are kept in registries so that a stale or made-up handle is refused
// rather than followed. A context draws straight into its surface's memory;
// its surface counts as changed when the context is given back. Depends on:
// display_internal.h (surface records, fills), backend.h (the desktop's depth
// and size for a window's context), windows.h.
#include "platform/gdi.h"

#include <algorithm>  // std::max, std::min
#include <bit>        // std::countr_zero, std::popcount
#include <new>        // std::nothrow
#include <unordered_set>

#include "platform/backend.h"
#include "platform/display_internal.h"
#include "platform/windows.h"

namespace platform {

// Its address is the handle handed out; a context counts as live only while it is in liveContexts.
struct DeviceContext {
    Surface* surface = nullptr;  // null: a window's context, which draws nothing
    WindowHandle window = 0;
    // The selected brush, or 0 once DeleteObject freed it; FillRect paints with the brush it is
    // passed, not this one.
    GdiObject brush = 0;
};

namespace {

enum class ObjectKind { SolidBrush, NullBrush };

struct GdiRecord {
    ObjectKind kind;
    ColourRef colour;
};

// IsStock recognises these by address, so they never enter liveObjects and are never freed.
const GdiRecord kWhiteBrush{ObjectKind::SolidBrush, 0xFFFFFF};
const GdiRecord kBlackBrush{ObjectKind::SolidBrush, 0x000000};
const GdiRecord kNullBrush{ObjectKind::NullBrush, 0};

std::unordered_set<DeviceContext*> liveContexts;
std::unordered_set<GdiObject> liveObjects;  // made by the program, not stock

GdiObject HandleOf(const GdiRecord* record) {
    return reinterpret_cast<GdiObject>(record);
}

bool IsStock(GdiObject object) {
    return object == HandleOf(&kWhiteBrush) || object == HandleOf(&kBlackBrush) ||
           object == HandleOf(&kNullBrush);
}

const GdiRecord* RecordOf(GdiObject object) {
    // Stock handles pass by address alone; any other must be in liveObjects before it is cast
    // back, so a freed or made-up handle yields null.
    if (object == 0 || (!IsStock(object) && liveObjects.count(object) == 0)) return nullptr;
    return reinterpret_cast<const GdiRecord*>(object);
}

bool IsLiveContext(DeviceContext* context) {
    return context && liveContexts.count(context) != 0;
}

DeviceContext* MakeContext(Surface* surface, WindowHandle window) {
    auto* context = new (std::nothrow) DeviceContext;
    if (!context) return nullptr;
    context->surface = surface;
    context->window = window;
    context->brush = HandleOf(&kWhiteBrush);
    liveContexts.insert(context);
    return context;
}

// Leaves the registry before the delete, so the same handle then fails IsLiveContext.
void FreeContext(DeviceContext* context) {
    liveContexts.erase(context);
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

uint32_t PixelOf(const PixelFormat& format, ColourRef colour) {
    uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    // No colour masks means a palette surface: red's top 3 bits go to bits 7-5, green's to 4-2,
    // blue's top 2 to 1-0, so white is 0xFF and pure red 0xE0.
    if ((format.redMask | format.greenMask | format.blueMask) == 0)
        return (red & 0xE0) | ((green & 0xE0) >> 3) | (blue >> 6);
    return Channel(red, format.redMask) | Channel(green, format.greenMask) |
           Channel(blue, format.blueMask);
}

}  // namespace

// DestroySurface calls this too, so a destroyed surface's context leaves the registry and its
// handle is refused afterwards.
void DropSurfaceContext(Surface* surface) {
    if (surface->context) FreeContext(surface->context);
    surface->context = nullptr;
}

DisplayResult GetDC(Surface* surface, DeviceContext** context) {
    // A null out pointer is refused first; every later failure leaves *context null.
    if (!context) return DDERR_INVALIDPARAMS;
    *context = nullptr;
    if (!IsLiveSurface(surface)) return DDERR_INVALIDPARAMS;
    if (surface->lost) return DDERR_SURFACELOST;
    // Lock refuses a surface whose context is out and this refuses a locked one, so drawing and a
    // lock never overlap.
    if (surface->locked || surface->context) return DDERR_SURFACEBUSY;
    surface->context = MakeContext(surface, 0);
    if (!surface->context) return DDERR_OUTOFMEMORY;
    *context = surface->context;
    return DD_OK;
}

DisplayResult ReleaseDC(Surface* surface, DeviceContext* context) {
    if (!IsLiveSurface(surface)) return DDERR_INVALIDPARAMS;
    // Matching surface->context is enough: a surface's context stays in the registry for as long
    // as it is set.
    if (!context || surface->context != context) return DDERR_NODC;
    DropSurfaceContext(surface);
    SurfaceChanged(surface);
    return DD_OK;
}

DeviceContext* GetDC(WindowHandle window) {
    // Window 0 stands for the desktop and needs no check.
    if (window != 0 && !IsWindow(window)) return nullptr;
    return MakeContext(nullptr, window);
}

int32_t ReleaseDC(WindowHandle, DeviceContext* context) {
    // A surface's context is refused here, so it goes back only through the surface ReleaseDC,
    // which also clears surface->context. The window argument is not looked at.
    if (!IsLiveContext(context) || context->surface) return 0;
    FreeContext(context);
    return 1;
}

int32_t GetDeviceCaps(DeviceContext* context, int32_t index) {
    if (!IsLiveContext(context)) return 0;
    const Surface* surface = context->surface;
    // A window's context has no surface and answers with the backend's desktop format and size.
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

GdiObject GetStockObject(int32_t index) {
    switch (index) {
        case WHITE_BRUSH:
            return HandleOf(&kWhiteBrush);
        case BLACK_BRUSH:
            return HandleOf(&kBlackBrush);
        case NULL_BRUSH:
            return HandleOf(&kNullBrush);
        default:
            return 0;
    }
}

GdiObject CreateSolidBrush(ColourRef colour) {
    auto* record = new (std::nothrow) GdiRecord{ObjectKind::SolidBrush, colour & 0xFFFFFF};
    if (!record) return 0;
    liveObjects.insert(HandleOf(record));
    return HandleOf(record);
}

GdiObject SelectObject(DeviceContext* context, GdiObject object) {
    // Object 0 is refused, so a slot cleared by DeleteObject stays 0 until a real object is
    // selected.
    if (!IsLiveContext(context) || !RecordOf(object)) return 0;
    // Every object so far is a brush.
    GdiObject previous = context->brush;
    context->brush = object;
    return previous;
}

bool DeleteObject(GdiObject object) {
    if (IsStock(object)) return true;
    if (!RecordOf(object)) return false;
    liveObjects.erase(object);
    // Contexts still holding the brush are cleared, so none keeps a handle about to be freed.
    for (DeviceContext* context : liveContexts)
        if (context->brush == object) context->brush = 0;
    delete reinterpret_cast<const GdiRecord*>(object);
    return true;
}

int32_t FillRect(DeviceContext* context, const Rect* rect, GdiObject brush) {
    const GdiRecord* record = RecordOf(brush);
    if (!IsLiveContext(context) || !rect || !record || !context->surface) return 0;
    Surface* surface = context->surface;
    if (surface->lost) return 0;
    // A lost surface fails; a null brush succeeds having drawn nothing.
    if (record->kind == ObjectKind::NullBrush) return 1;
    // Clamped to the surface: {-5, 2, 10, 4} on an 8-pixel-wide surface becomes {0, 2, 8, 4}, two
    // rows of 8. An empty or inverted result draws nothing yet returns 1.
    Rect cut{std::max(rect->left, 0), std::max(rect->top, 0), std::min(rect->right, surface->width),
             std::min(rect->bottom, surface->height)};
    if (cut.right > cut.left && cut.bottom > cut.top)
        FillBlock(surface->pixels + static_cast<size_t>(cut.top) * surface->pitch +
                      static_cast<size_t>(cut.left) * surface->bytesPerPixel,
                  surface->pitch, surface->bytesPerPixel, cut.right - cut.left,
                  cut.bottom - cut.top, PixelOf(surface->format, record->colour));
    return 1;
}

}  // namespace platform
