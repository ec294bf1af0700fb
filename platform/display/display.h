// display: a display device with surfaces in the screen's pixel format.
//
// Surfaces are plain memory: lock gives the first pixel's address and the
// pitch; block copies (stretched when the rectangles differ in size), keyed
// copies with the source colour key, colour fills. A full screen is a primary
// surface with one attached back buffer and flip; a windowed screen is a
// primary surface that stands for the desktop, onto which copies land through
// a clipper bound to a window, and each such copy is shown in that window.
// Surfaces can be lost (the headless backend takes them away on request; the
// SDL backend never does) and restored. Results are the usual display result
// codes: DD_OK or an error. Depends on: windows.h (window handles, rects),
// backend.h (showing pixels, desktop format).
#pragma once

#include <cstddef>  // size_t
#include <cstdint>

#include "platform/windows/windows.h"  // WindowHandle, Rect

namespace platform {

using DisplayResult = int32_t;
constexpr DisplayResult DD_OK = 0;
constexpr DisplayResult DDERR_GENERIC = static_cast<int32_t>(0x80004005);
constexpr DisplayResult DDERR_INVALIDPARAMS = static_cast<int32_t>(0x80070057);
constexpr DisplayResult DDERR_OUTOFMEMORY = static_cast<int32_t>(0x8007000E);
constexpr DisplayResult DDERR_INVALIDMODE = static_cast<int32_t>(0x88760078);
constexpr DisplayResult DDERR_NOEXCLUSIVEMODE = static_cast<int32_t>(0x887600E1);
constexpr DisplayResult DDERR_SURFACEBUSY = static_cast<int32_t>(0x887601AE);
constexpr DisplayResult DDERR_SURFACELOST = static_cast<int32_t>(0x887601C2);
constexpr DisplayResult DDERR_NOTLOCKED = static_cast<int32_t>(0x887602E6);
constexpr DisplayResult DDERR_VERTICALBLANKINPROGRESS = static_cast<int32_t>(0x88760219);
constexpr DisplayResult DDERR_NODC = static_cast<int32_t>(0x887602E5);
constexpr DisplayResult DDERR_NOCOLORKEY = static_cast<int32_t>(0x887600D7);

// Cooperative levels.
constexpr uint32_t DDSCL_FULLSCREEN = 0x00000001;
constexpr uint32_t DDSCL_NORMAL = 0x00000008;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x00000010;

struct PixelFormat {
    uint32_t bits;  // 8, 16, 24 or 32
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
};

enum class SurfaceKind {
    Primary,       // the screen: flipping with a back buffer, or the desktop of a windowed screen
    BackBuffer,    // attached to a flipping primary
    OffScreen,     // plain, in the screen's format
    SystemMemory,  // plain, in the screen's format, never lost
};

struct Surface;
struct Clipper;
struct DisplayDevice;

// The device of the default display; null when there is no display.
DisplayDevice* CreateDisplayDevice();
void ReleaseDisplayDevice(DisplayDevice* device);

// Exclusive full-screen use (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) on a window,
// or DDSCL_NORMAL sharing with the desktop (window may be 0).
DisplayResult SetCooperativeLevel(DisplayDevice* device, WindowHandle window, uint32_t flags);
// Exclusive mode only: the screen becomes width x height at `bits` per pixel.
// The desktop's own mode is never changed: the backend shows this size scaled
// to the desktop, aspect kept. Fails for depths it cannot show.
DisplayResult SetDisplayMode(DisplayDevice* device, int32_t width, int32_t height, int32_t bits);
// The pixel format of the desktop (a windowed screen) or of the set mode.
PixelFormat GetScreenPixelFormat(DisplayDevice* device);

// A primary surface: with a back buffer (exclusive mode; GetAttachedSurface
// finds it) or without (a windowed screen: the desktop).
DisplayResult CreatePrimarySurface(DisplayDevice* device, bool withBackBuffer, Surface** surface);
// A surface wider or higher than this is refused; one of more bytes than
// kMaxSurfaceBytes is refused as out of memory.
inline constexpr int32_t kMaxSurfaceSide = 32767;
inline constexpr size_t kMaxSurfaceBytes = size_t{256} << 20;
// An off-screen or system-memory surface of the screen's format.
DisplayResult CreateSurface(DisplayDevice* device, SurfaceKind kind, int32_t width, int32_t height,
                            Surface** surface);
Surface* GetAttachedSurface(Surface* primary);
// Releasing a primary releases its back buffer too.
void ReleaseSurface(Surface* surface);

// Flipping: the back buffer becomes visible (at the vertical blank where the
// display offers it). DDERR_SURFACELOST when the display was taken away.
DisplayResult Flip(Surface* primary);
// The display's scan line: not available here; always fails as during the
// vertical blank.
DisplayResult GetScanLine(DisplayDevice* device, uint32_t* line);

// Clippers: copies to a primary with a clipper stay inside the client area of
// the clipper's window; such a copy is shown in that window.
DisplayResult CreateClipper(DisplayDevice* device, Clipper** clipper);
DisplayResult SetClipperWindow(Clipper* clipper, WindowHandle window);
DisplayResult SetClipper(Surface* surface, Clipper* clipper);
void ReleaseClipper(Clipper* clipper);

// Block copy between rectangles (null: the whole surface); stretched with
// nearest pixels when their sizes differ. Onto a windowed primary the
// destination is in desktop coordinates. The part of the destination outside
// the surface (on a windowed primary: outside its clipper's window's client
// area) is cut, and the source with it in proportion; a source rectangle
// outside its surface is refused.
DisplayResult Blt(Surface* destination, const Rect* destinationRect, Surface* source,
                  const Rect* sourceRect);
// Every pixel of the rectangle (null: the whole surface) set to the value.
DisplayResult BltColorFill(Surface* destination, const Rect* destinationRect, uint32_t value);
// Copy at x, y; with `keyed`, source pixels equal to the source colour key
// (compared on the format's colour bits) leave the destination unchanged;
// DDERR_NOCOLORKEY when the source has none. The rectangle must lie inside
// both surfaces.
DisplayResult BltFast(Surface* destination, int32_t x, int32_t y, Surface* source,
                      const Rect* sourceRect, bool keyed);
// The source colour key (low and high value; only low == high is supported).
// GetColorKey answers DDERR_NOCOLORKEY when none was set.
DisplayResult SetColorKey(Surface* surface, uint32_t low, uint32_t high);
DisplayResult GetColorKey(Surface* surface, uint32_t* low, uint32_t* high);

struct LockedSurface {
    uint8_t* pixels;  // the first pixel of the surface
    int32_t pitch;    // bytes from one row to the next
    int32_t width;
    int32_t height;
    PixelFormat format;
};
// A surface is either locked or holds a device context, never both; locking a
// locked surface is DDERR_SURFACEBUSY.
DisplayResult Lock(Surface* surface, LockedSurface* locked);
DisplayResult Unlock(Surface* surface);
// Unlock for a caller that only read through the lock: the surface's version
// stays, and with it whatever was precomputed from its pixels.
DisplayResult UnlockUnchanged(Surface* surface);

// Lost surfaces: IsLost answers DDERR_SURFACELOST for a lost surface; Restore
// makes it exist again (its pixels are then undefined, here zero).
DisplayResult IsLost(Surface* surface);
DisplayResult Restore(Surface* surface);
DisplayResult RestoreAllSurfaces(DisplayDevice* device);

// Size and format of any surface.
int32_t SurfaceWidth(const Surface* surface);
int32_t SurfaceHeight(const Surface* surface);
PixelFormat SurfaceFormat(const Surface* surface);

// A change counter of the surface's pixels and colour key: it moves on
// whenever they may have changed (unlock, device context released, copy or
// fill into it, restore, a colour key set; not UnlockUnchanged). Numbers are
// never reused, not even by a later surface. Lets callers keep precomputed
// forms of a surface and know when to rebuild.
uint32_t SurfaceVersion(const Surface* surface);
// The version of a surface that a lock would be granted now; 0 when it would
// not (gone, lost, locked or held by a device context). One compare with it
// tells a caller whether its precomputed form still holds and may be used.
uint32_t ReadableVersion(const Surface* surface);
// Moves on whenever the ReadableVersion of a surface that was asked for it
// (or for its state, GetSurfaceState) may have changed: its version moving
// on, a lock or device context handed out or given back, the surface lost or
// gone. A caller that found its surfaces readable at one count need not ask
// them again while the count stays. Read inline: sprite collision tests look
// at it on every call.
extern uint64_t surfaceChangeCount;
inline uint64_t SurfaceChangeCount() {
    return surfaceChangeCount;
}

// In one call, what a caller that keeps a precomputed form of a surface's
// pixels checks before each use: its size, depth, version and source colour
// key (0 without one). The answer is the one Lock would give now: DD_OK, or
// the reason a lock would be refused (the state is filled for any live
// surface).
struct SurfaceState {
    int32_t width;
    int32_t height;
    uint32_t bits;
    uint32_t version;
    uint32_t colorKey;
};
DisplayResult GetSurfaceState(const Surface* surface, SurfaceState* state);

}  // namespace platform
