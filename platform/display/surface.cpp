// surface: surface records, locking, colour keys, loss and restore, versions;
// common to every backend.
//
// A surface is one block of plain memory, pitch x height bytes. It stays at
// its address but for two moments, both while nothing holds it: a flip swaps
// two surfaces' blocks, and a surface that a window shows whole moves, once,
// into memory that the window shows without a copy (the backend's shared
// memory, where it has any). A lost surface keeps its block (only access is
// refused) and gets it back zeroed when restored. Rows of surfaces in system memory are padded to 4
// bytes, the others to 16, as display memory tends to be; callers must go by
// the pitch. A device context handed out counts as a lock. Depends on:
// display_internal.h (the records, and gdi.cpp dropping a surface's context),
// backend.h (shared memory).
#include <cstdlib>  // std::aligned_alloc, std::free
#include <cstring>  // std::memcpy, std::memset
#include <new>      // std::nothrow
#include <unordered_set>

#include "platform/backend.h"
#include "platform/display/display.h"
#include "platform/display/display_internal.h"

namespace platform {

namespace {

constexpr size_t kAlignment = 64;

std::unordered_set<const Surface*> liveSurfaces;
int32_t PitchFor(SurfaceKind kind, int32_t width, int32_t bytesPerPixel) {
    int32_t alignment = kind == SurfaceKind::SystemMemory ? 4 : 16;
    int32_t bytes = width * bytesPerPixel;
    return (bytes + alignment - 1) / alignment * alignment;
}

// The bytes a surface's pixels take: rows start on cache lines where the
// pitch allows, so wide copies split no line they need not split, and the
// block ends on one.
size_t AllocatedBytes(int32_t pitch, int32_t height) {
    size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

}  // namespace

RecentlyLive recentlyLive[kRecentSlots];
uint64_t liveEpoch = 1;

bool IsLiveSurfaceLookedUp(const Surface* surface) {
    if (!surface) return false;
    if (liveSurfaces.count(surface) == 0) return false;
    size_t slot = RecentSlot(surface);
    // Into the pair's stale slot if it has one, else over the second.
    if (recentlyLive[slot].epoch == liveEpoch) slot ^= 1;
    recentlyLive[slot] = RecentlyLive{surface, liveEpoch};
    return true;
}

uint32_t lastSurfaceVersion = 0;
uint64_t surfaceChangeCount = 1;

int32_t BytesPerPixel(const PixelFormat& format) {
    switch (format.bits) {
        case 8:
            return 1;
        case 16:
            return 2;
        case 24:
            return 3;
        case 32:
            return 4;
        default:
            return 0;
    }
}

uint32_t ColourBits(const PixelFormat& format) {
    uint32_t mask = format.redMask | format.greenMask | format.blueMask;
    if (mask != 0) return mask;
    int32_t bytes = BytesPerPixel(format);
    return bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
}

Surface* MakeSurface(DisplayDevice* device, SurfaceKind kind, int32_t width, int32_t height,
                     const PixelFormat& format) {
    int32_t bytesPerPixel = BytesPerPixel(format);
    if (bytesPerPixel == 0 || width <= 0 || height <= 0 || width > kMaxSurfaceSide ||
        height > kMaxSurfaceSide)
        return nullptr;
    int32_t pitch = PitchFor(kind, width, bytesPerPixel);
    if (static_cast<size_t>(pitch) * static_cast<size_t>(height) > kMaxSurfaceBytes) return nullptr;
    size_t allocated = AllocatedBytes(pitch, height);
    auto* pixels = static_cast<uint8_t*>(std::aligned_alloc(kAlignment, allocated));
    if (!pixels) return nullptr;
    std::memset(pixels, 0, allocated);
    auto* surface = new (std::nothrow) Surface;
    if (!surface) {
        std::free(pixels);
        return nullptr;
    }
    surface->device = device;
    surface->kind = kind;
    surface->width = width;
    surface->height = height;
    surface->pitch = pitch;
    surface->bytesPerPixel = bytesPerPixel;
    surface->format = format;
    surface->pixels = pixels;
    surface->version = NextSurfaceVersion();
    liveSurfaces.insert(surface);
    device->surfaces.push_back(surface);
    return surface;
}

void DestroySurface(Surface* surface) {
    DropSurfaceContext(surface);
    auto& list = surface->device->surfaces;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == surface) {
            list.erase(it);
            break;
        }
    }
    liveSurfaces.erase(surface);
    ++liveEpoch;
    SurfaceStateChanged(surface);
    if (surface->sharedHandle != 0) {
        backend::FreeSharedPixels(backend::SharedPixels{surface->pixels, surface->sharedHandle});
    } else {
        std::free(surface->pixels);
    }
    delete surface;
}

void ShareWithWindow(Surface* surface, WindowHandle window) {
    if (surface->sharingAsked || surface->locked || surface->context || surface->backBuffer ||
        surface->owner || surface->kind == SurfaceKind::Primary)
        return;
    surface->sharingAsked = true;
    size_t bytes = AllocatedBytes(surface->pitch, surface->height);
    backend::SharedPixels shared{};
    if (!backend::AllocateSharedPixels(window, surface->format, surface->pitch, bytes, &shared))
        return;
    std::memcpy(shared.pixels, surface->pixels, bytes);
    std::free(surface->pixels);
    surface->pixels = shared.pixels;
    surface->sharedHandle = shared.handle;
}

DisplayResult Lock(Surface* surface, LockedSurface* locked) {
    if (!IsLiveSurface(surface) || !locked) return DDERR_INVALIDPARAMS;
    if (surface->lost) return DDERR_SURFACELOST;
    if (surface->locked || surface->context) return DDERR_SURFACEBUSY;
    surface->locked = true;
    SurfaceStateChanged(surface);
    *locked = LockedSurface{surface->pixels, surface->pitch, surface->width, surface->height,
                            surface->format};
    return DD_OK;
}

DisplayResult Unlock(Surface* surface) {
    if (!IsLiveSurface(surface)) return DDERR_INVALIDPARAMS;
    if (!surface->locked) return DDERR_NOTLOCKED;
    surface->locked = false;
    SurfaceChanged(surface);
    return DD_OK;
}

DisplayResult UnlockUnchanged(Surface* surface) {
    if (!IsLiveSurface(surface)) return DDERR_INVALIDPARAMS;
    if (!surface->locked) return DDERR_NOTLOCKED;
    surface->locked = false;
    SurfaceStateChanged(surface);
    return DD_OK;
}

DisplayResult SetColorKey(Surface* surface, uint32_t low, uint32_t high) {
    if (!IsLiveSurface(surface) || low != high) return DDERR_INVALIDPARAMS;
    if (!surface->hasColorKey || surface->colorKey != low) SurfaceChanged(surface);
    surface->hasColorKey = true;
    surface->colorKey = low;
    return DD_OK;
}

DisplayResult GetColorKey(Surface* surface, uint32_t* low, uint32_t* high) {
    if (!IsLiveSurface(surface)) return DDERR_INVALIDPARAMS;
    if (!surface->hasColorKey) return DDERR_NOCOLORKEY;
    if (low) *low = surface->colorKey;
    if (high) *high = surface->colorKey;
    return DD_OK;
}

DisplayResult IsLost(Surface* surface) {
    if (!IsLiveSurface(surface)) return DDERR_INVALIDPARAMS;
    return surface->lost ? DDERR_SURFACELOST : DD_OK;
}

namespace {

void RestoreOne(Surface* surface) {
    if (!surface->lost) return;
    std::memset(surface->pixels, 0,
                static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->height));
    surface->lost = false;
    SurfaceChanged(surface);
}

}  // namespace

DisplayResult Restore(Surface* surface) {
    if (!IsLiveSurface(surface)) return DDERR_INVALIDPARAMS;
    // A flipping primary and its back buffer are one piece of display memory.
    Surface* primary = surface->owner ? surface->owner : surface;
    RestoreOne(primary);
    if (primary->backBuffer) RestoreOne(primary->backBuffer);
    return DD_OK;
}

DisplayResult RestoreAllSurfaces(DisplayDevice* device) {
    if (!IsLiveDevice(device)) return DDERR_INVALIDPARAMS;
    for (Surface* surface : device->surfaces) RestoreOne(surface);
    return DD_OK;
}

int32_t SurfaceWidth(const Surface* surface) {
    return IsLiveSurface(surface) ? surface->width : 0;
}

int32_t SurfaceHeight(const Surface* surface) {
    return IsLiveSurface(surface) ? surface->height : 0;
}

PixelFormat SurfaceFormat(const Surface* surface) {
    return IsLiveSurface(surface) ? surface->format : PixelFormat{0, 0, 0, 0};
}

uint32_t SurfaceVersion(const Surface* surface) {
    return IsLiveSurface(surface) ? surface->version : 0;
}

uint32_t ReadableVersion(const Surface* surface) {
    if (!IsLiveSurface(surface)) return 0;
    surface->watched = true;
    if (surface->lost || surface->locked || surface->context) return 0;
    return surface->version;
}

DisplayResult GetSurfaceState(const Surface* surface, SurfaceState* state) {
    if (!IsLiveSurface(surface) || !state) return DDERR_INVALIDPARAMS;
    surface->watched = true;
    *state = SurfaceState{surface->width, surface->height, surface->format.bits, surface->version,
                          surface->hasColorKey ? surface->colorKey : 0};
    if (surface->lost) return DDERR_SURFACELOST;
    if (surface->locked || surface->context) return DDERR_SURFACEBUSY;
    return DD_OK;
}

}  // namespace platform
