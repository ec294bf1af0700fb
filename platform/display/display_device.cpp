// display_device: the display device, its cooperative level and mode, the
// primary surface with its back buffer, flipping, clippers and the scan line;
// common to every backend.
//
// A full screen is the backend's: the device asks it to make the exclusive
// window the full screen at the mode's size, and each flip swaps the memory of
// the primary and the back buffer and hands the primary to the backend to
// show. A windowed screen's primary stands for the desktop (the desktop's
// size and format); copies onto it are cut to its clipper's window's client
// area and handed to the backend to show in that window, without passing
// through the primary's own memory, so that a window beyond the first
// display shows them too. Depends on: display_internal.h,
// display_system.h (what it offers backends), backend.h (the desktop, showing
// pixels, the full screen), windows.h (client areas).
#include <algorithm>  // std::find, std::min, std::swap
#include <climits>    // INT32_MAX
#include <new>        // std::nothrow
#include <unordered_set>
#include <vector>

#include "platform/backend.h"
#include "platform/display/display.h"
#include "platform/display/display_internal.h"
#include "platform/display/display_system.h"
#include "platform/windows/windows.h"

namespace platform {

namespace {

std::vector<DisplayDevice*> liveDevices;  // in creation order
std::unordered_set<const Clipper*> liveClippers;

void LeaveFullScreen(DisplayDevice* device) {
    if (device->fullScreen) backend::LeaveFullScreen(device->window);
    device->fullScreen = false;
    device->modeWidth = 0;
    device->modeHeight = 0;
}

void DestroyClipper(Clipper* clipper) {
    for (Surface* surface : clipper->device->surfaces)
        if (surface->clipper == clipper) surface->clipper = nullptr;
    auto& list = clipper->device->clippers;
    list.erase(std::find(list.begin(), list.end(), clipper));
    liveClippers.erase(clipper);
    delete clipper;
}

}  // namespace

bool IsLiveDevice(const DisplayDevice* device) {
    return device && std::find(liveDevices.begin(), liveDevices.end(), device) != liveDevices.end();
}

bool IsLiveClipper(const Clipper* clipper) {
    return clipper && liveClippers.count(clipper) != 0;
}

DisplayDevice* CreateDisplayDevice() {
    if (backend::DesktopPixelFormat().bits == 0) return nullptr;
    auto* device = new (std::nothrow) DisplayDevice;
    if (device) liveDevices.push_back(device);
    return device;
}

void ReleaseDisplayDevice(DisplayDevice* device) {
    if (!IsLiveDevice(device)) return;
    LeaveFullScreen(device);
    while (!device->clippers.empty()) DestroyClipper(device->clippers.back());
    // Back buffers go with their primaries, so the list shrinks by one or two.
    while (!device->surfaces.empty()) {
        Surface* surface = device->surfaces.back();
        ReleaseSurface(surface->owner ? surface->owner : surface);
    }
    liveDevices.erase(std::find(liveDevices.begin(), liveDevices.end(), device));
    delete device;
}

DisplayResult SetCooperativeLevel(DisplayDevice* device, WindowHandle window, uint32_t flags) {
    if (!IsLiveDevice(device)) return DDERR_INVALIDPARAMS;
    bool exclusive = flags == (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    bool normal = flags == DDSCL_NORMAL;
    if (!exclusive && !normal) return DDERR_INVALIDPARAMS;
    if (exclusive && !IsWindow(window)) return DDERR_INVALIDPARAMS;
    if (normal || window != device->window) LeaveFullScreen(device);
    device->level = flags;
    device->window = window;
    return DD_OK;
}

DisplayResult SetDisplayMode(DisplayDevice* device, int32_t width, int32_t height, int32_t bits) {
    if (!IsLiveDevice(device)) return DDERR_INVALIDPARAMS;
    if (!(device->level & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
    PixelFormat format{0, 0, 0, 0};
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 ||
        !backend::FullScreenPixelFormat(bits, &format))
        return DDERR_INVALIDMODE;
    if (!IsWindow(device->window) || !backend::EnterFullScreen(device->window, width, height))
        return DDERR_GENERIC;
    device->fullScreen = true;
    device->modeWidth = width;
    device->modeHeight = height;
    device->modeFormat = format;
    return DD_OK;
}

PixelFormat GetScreenPixelFormat(DisplayDevice* device) {
    if (!IsLiveDevice(device)) return PixelFormat{0, 0, 0, 0};
    return device->modeWidth ? device->modeFormat : backend::DesktopPixelFormat();
}

DisplayResult CreatePrimarySurface(DisplayDevice* device, bool withBackBuffer, Surface** surface) {
    if (!surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (!IsLiveDevice(device)) return DDERR_INVALIDPARAMS;
    if (withBackBuffer && !(device->level & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
    int32_t width = device->modeWidth ? device->modeWidth : backend::DesktopWidth();
    int32_t height = device->modeWidth ? device->modeHeight : backend::DesktopHeight();
    PixelFormat format = GetScreenPixelFormat(device);
    Surface* primary = MakeSurface(device, SurfaceKind::Primary, width, height, format);
    if (!primary) return DDERR_OUTOFMEMORY;
    if (withBackBuffer) {
        Surface* back = MakeSurface(device, SurfaceKind::BackBuffer, width, height, format);
        if (!back) {
            DestroySurface(primary);
            return DDERR_OUTOFMEMORY;
        }
        back->owner = primary;
        primary->backBuffer = back;
    }
    *surface = primary;
    return DD_OK;
}

DisplayResult CreateSurface(DisplayDevice* device, SurfaceKind kind, int32_t width, int32_t height,
                            Surface** surface) {
    if (!surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (!IsLiveDevice(device)) return DDERR_INVALIDPARAMS;
    if (kind != SurfaceKind::OffScreen && kind != SurfaceKind::SystemMemory)
        return DDERR_INVALIDPARAMS;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return DDERR_INVALIDPARAMS;
    *surface = MakeSurface(device, kind, width, height, GetScreenPixelFormat(device));
    return *surface ? DD_OK : DDERR_OUTOFMEMORY;
}

Surface* GetAttachedSurface(Surface* primary) {
    return IsLiveSurface(primary) ? primary->backBuffer : nullptr;
}

void ReleaseSurface(Surface* surface) {
    // A back buffer is part of its primary and goes with it.
    if (!IsLiveSurface(surface) || surface->owner) return;
    if (surface->backBuffer) DestroySurface(surface->backBuffer);
    DestroySurface(surface);
}

DisplayResult Flip(Surface* primary) {
    if (!IsLiveSurface(primary) || !primary->backBuffer) return DDERR_INVALIDPARAMS;
    Surface* back = primary->backBuffer;
    if (primary->lost || back->lost) return DDERR_SURFACELOST;
    DisplayDevice* device = primary->device;
    if (!(device->level & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
    // A lock's address must keep meaning the surface it was taken on.
    if (primary->locked || primary->context || back->locked || back->context)
        return DDERR_SURFACEBUSY;
    std::swap(primary->pixels, back->pixels);
    SurfaceChanged(primary);
    SurfaceChanged(back);
    if (device->fullScreen) {
        backend::PixelRegion region{primary->pixels, primary->pitch, primary->width,
                                    primary->height, primary->format};
        backend::ShowFullScreen(device->window, region);
    }
    return DD_OK;
}

DisplayResult GetScanLine(DisplayDevice* device, uint32_t* line) {
    if (!IsLiveDevice(device)) return DDERR_INVALIDPARAMS;
    if (line) *line = 0;
    return DDERR_VERTICALBLANKINPROGRESS;
}

DisplayResult CreateClipper(DisplayDevice* device, Clipper** clipper) {
    if (!clipper) return DDERR_INVALIDPARAMS;
    *clipper = nullptr;
    if (!IsLiveDevice(device)) return DDERR_INVALIDPARAMS;
    auto* made = new (std::nothrow) Clipper;
    if (!made) return DDERR_OUTOFMEMORY;
    made->device = device;
    device->clippers.push_back(made);
    liveClippers.insert(made);
    *clipper = made;
    return DD_OK;
}

DisplayResult SetClipperWindow(Clipper* clipper, WindowHandle window) {
    if (!IsLiveClipper(clipper)) return DDERR_INVALIDPARAMS;
    clipper->window = window;
    return DD_OK;
}

DisplayResult SetClipper(Surface* surface, Clipper* clipper) {
    if (!IsLiveSurface(surface)) return DDERR_INVALIDPARAMS;
    if (clipper && (!IsLiveClipper(clipper) || clipper->device != surface->device))
        return DDERR_INVALIDPARAMS;
    surface->clipper = clipper;
    return DD_OK;
}

void ReleaseClipper(Clipper* clipper) {
    // Surfaces still holding it simply lose their clipping.
    if (IsLiveClipper(clipper)) DestroyClipper(clipper);
}

bool ShowsInWindow(const Surface* surface) {
    return surface->kind == SurfaceKind::Primary && !surface->backBuffer && surface->clipper &&
           surface->clipper->window != 0;
}

Rect WindowedClip(const Surface* surface) {
    WindowHandle window = surface->clipper->window;
    Rect client{0, 0, 0, 0};
    if (!IsWindowVisible(window) || IsMinimized(window) || !GetClientRect(window, &client))
        return Rect{0, 0, 0, 0};
    Point origin{0, 0};
    ClientToScreen(window, &origin);
    auto end = [](int32_t start, int32_t size) {
        return static_cast<int32_t>(std::min<int64_t>(int64_t{start} + size, INT32_MAX));
    };
    return Rect{origin.x, origin.y, end(origin.x, client.right), end(origin.y, client.bottom)};
}

namespace {

// Pixels that cover `region` (desktop coordinates) as the backend takes them,
// and where in the window's client area they land.
backend::PixelRegion InClientArea(const Surface* surface, const uint8_t* pixels, int32_t pitch,
                                  const Rect& region, Point* clientPosition) {
    Point origin{0, 0};
    ClientToScreen(surface->clipper->window, &origin);
    *clientPosition = Point{region.left - origin.x, region.top - origin.y};
    return backend::PixelRegion{pixels, pitch, region.right - region.left,
                                region.bottom - region.top, surface->format};
}

}  // namespace

void ShowWindowedRegion(const Surface* surface, const uint8_t* pixels, int32_t pitch,
                        const Rect& region) {
    Point at{0, 0};
    backend::PixelRegion shown = InClientArea(surface, pixels, pitch, region, &at);
    backend::ShowInWindow(surface->clipper->window, shown, at);
}

void ShowSurfaceInWindow(const Surface* surface, Surface* source, const uint8_t* first,
                         const Rect& region) {
    WindowHandle window = surface->clipper->window;
    // Only a surface shown whole is worth the window's memory: a screen's
    // back buffer, not a sprite copied straight into the window.
    if (first == source->pixels && region.right - region.left == source->width &&
        region.bottom - region.top == source->height) {
        ShareWithWindow(source, window);
        first = source->pixels;
    }
    Point at{0, 0};
    backend::PixelRegion shown = InClientArea(surface, first, source->pitch, region, &at);
    if (source->sharedHandle != 0 &&
        backend::ShowSharedPixels(window, {source->pixels, source->sharedHandle}, shown, at))
        return;
    backend::ShowInWindow(window, shown, at);
}

void LoseAllSurfaces() {
    for (DisplayDevice* device : liveDevices)
        for (Surface* surface : device->surfaces)
            if (surface->kind != SurfaceKind::SystemMemory) {
                surface->lost = true;
                SurfaceStateChanged(surface);
            }
}

void ReleaseAllDisplayDevices() {
    while (!liveDevices.empty()) ReleaseDisplayDevice(liveDevices.back());
}

}  // namespace platform
