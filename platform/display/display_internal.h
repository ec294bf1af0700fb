// display_internal: what the common display files share (display_device.cpp,
// surface.cpp, blit.cpp, gdi.cpp): the records behind the handles of display.h
// and gdi.h, and the registry that tells a live handle from a stale one.
//
// Every handle that reaches the display or drawing calls is checked against
// the registry first, so a released or made-up handle gets an error instead
// of a stray memory access. Depends on: display.h, windows.h.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>
#include <vector>

#include "platform/display/display.h"  // PixelFormat, SurfaceKind, the result codes
#include "platform/windows/windows.h"  // WindowHandle, Rect

namespace platform {

struct DeviceContext;

// The opaque pixels of a surface for keyed copies: the runs of pixels that
// differ from the colour key, row after row and left to right, in one array
// that a copy walks straight through, and their pixels packed one run after
// another (`pixels`, at byte `packed` for each run): a copy reads only those,
// not rows of the surface that are mostly key. The runs of row y are
// [rowFirst[y], rowFirst[y + 1]). Sides stay below 32768, so 16 bits hold
// every coordinate and 32 bits every byte offset.
struct OpaqueRun {
    uint16_t row;
    uint16_t start;
    uint16_t length;
    uint32_t packed;
};
// The same runs laid out for copies of the whole surface onto a destination
// of one pitch, grouped by their length in bytes (blit.cpp's classes): byte
// offsets from where the source's first pixel lands and into the packed
// pixels, and the byte count.
struct RunCopy {
    uint32_t to;
    uint32_t from;
    uint32_t bytes;
};
constexpr uint32_t kRunClasses = 7;
struct RunCache {
    bool built = false;
    uint32_t version = 0;      // the surface version the runs describe
    uint32_t colorKey = 0;     // the surface's colour key they were made with
    uint32_t seenVersion = 0;  // version at the last keyed copy from the surface
    std::vector<uint32_t> rowFirst;
    std::vector<OpaqueRun> runs;
    std::vector<uint8_t> pixels;
    int32_t layoutPitch = 0;  // the destination pitch of `layout`; 0: none
    std::vector<RunCopy> layout;
    uint32_t classFirst[kRunClasses + 1] = {};  // class c: layout[classFirst[c], classFirst[c + 1])
    uint32_t classesUsed = 0;                   // bit c: class c has runs
};

struct Surface {
    DisplayDevice* device = nullptr;
    SurfaceKind kind = SurfaceKind::OffScreen;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    int32_t bytesPerPixel = 0;
    PixelFormat format{0, 0, 0, 0};
    // pitch x height bytes. They move only while no lock or device context
    // holds them: at a flip, and when a window first shows the surface whole
    // (into memory it shows without a copy, `sharedHandle`).
    uint8_t* pixels = nullptr;
    bool hasColorKey = false;
    uint32_t colorKey = 0;
    bool locked = false;
    DeviceContext* context = nullptr;  // the one device context handed out
    bool lost = false;
    uint32_t version = 0;
    // Its readable version or state was asked for: some caller may keep a
    // form of its pixels, so its changes move surfaceChangeCount on.
    mutable bool watched = false;
    Surface* backBuffer = nullptr;  // of a flipping primary
    Surface* owner = nullptr;       // of a back buffer: its primary
    Clipper* clipper = nullptr;
    RunCache runs;
    // A windowed primary's last copy into its window, as handed to the backend.
    std::vector<uint8_t> shown;
    // The backend's handle of the shared memory the pixels live in; 0: our
    // own memory. The backend is asked for it once.
    uintptr_t sharedHandle = 0;
    bool sharingAsked = false;
};

struct Clipper {
    DisplayDevice* device = nullptr;
    WindowHandle window = 0;
};

struct DisplayDevice {
    uint32_t level = DDSCL_NORMAL;
    WindowHandle window = 0;  // of the cooperative level
    bool fullScreen = false;  // the backend shows `window` as the full screen
    int32_t modeWidth = 0;    // 0: no mode set, the desktop's format
    int32_t modeHeight = 0;
    PixelFormat modeFormat{0, 0, 0, 0};
    std::vector<Surface*> surfaces;  // back buffers included
    std::vector<Clipper*> clippers;
};

// ---- The registry of live handles ----

bool IsLiveDevice(const DisplayDevice* device);

// Surfaces found live since the last one went away (surface.cpp). Copies
// name the same few surfaces every frame; this spares them the look-up in
// the registry. Any surface going away moves the epoch on, which empties
// every slot at once. Two slots per surface address, so that two busy
// surfaces seldom push each other out.
struct RecentlyLive {
    const Surface* surface;
    uint64_t epoch;
};
constexpr int kRecentBits = 6;
constexpr size_t kRecentSlots = size_t{1} << kRecentBits;
extern RecentlyLive recentlyLive[kRecentSlots];
extern uint64_t liveEpoch;

inline size_t RecentSlot(const Surface* surface) {
    uint64_t bits = reinterpret_cast<uintptr_t>(surface) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(bits >> (64 - kRecentBits));
}

// The registry's answer for a surface not found among the recent ones; it
// joins them when live.
bool IsLiveSurfaceLookedUp(const Surface* surface);

inline bool IsLiveSurface(const Surface* surface) {
    size_t slot = RecentSlot(surface);
    // A slot never holds null, so null goes on to the look-up.
    if ((recentlyLive[slot].surface == surface && recentlyLive[slot].epoch == liveEpoch) ||
        (recentlyLive[slot ^ 1].surface == surface && recentlyLive[slot ^ 1].epoch == liveEpoch))
        return true;
    return IsLiveSurfaceLookedUp(surface);
}

bool IsLiveClipper(const Clipper* clipper);

// ---- Surfaces (surface.cpp) ----

// A new surface record with zeroed pixels, registered with its device; null
// when the memory cannot be had.
Surface* MakeSurface(DisplayDevice* device, SurfaceKind kind, int32_t width, int32_t height,
                     const PixelFormat& format);
// Frees the record, its pixels and its device context, and forgets it.
void DestroySurface(Surface* surface);
// A fresh version number: unique across every surface of the process, so
// that a cache keyed on (surface, version) never matches a later surface
// made at the same address.
extern uint32_t lastSurfaceVersion;
// Whatever changes what ReadableVersion answers for a surface calls this.
// Only surfaces that were asked about count: copies into a back buffer, the
// most frequent change, leave the count alone.
inline void SurfaceStateChanged(const Surface* surface) {
    if (surface->watched) ++surfaceChangeCount;
}
inline uint32_t NextSurfaceVersion() {
    if (++lastSurfaceVersion == 0) ++lastSurfaceVersion;  // 0 never names a state
    return lastSurfaceVersion;
}
inline void SurfaceChanged(Surface* surface) {
    surface->version = NextSurfaceVersion();
    SurfaceStateChanged(surface);
}
int32_t BytesPerPixel(const PixelFormat& format);
// The bits of a pixel that hold colour: the channel masks, or every bit of
// the pixel when the format has none (palette formats).
uint32_t ColourBits(const PixelFormat& format);

// ---- Copies (blit.cpp) ----

// Sets every pixel of a width x height block to the value.
void FillBlock(uint8_t* first, int32_t pitch, int32_t bytesPerPixel, int32_t width, int32_t height,
               uint32_t value);

// ---- Where a surface's pixels live (surface.cpp) ----

// Moves a plain surface's pixels, once, into memory that `window` shows
// without copying it, where the backend has such memory, and only while no
// lock or device context holds them. A flipping pair's pixels trade places
// at each flip and stay our own.
void ShareWithWindow(Surface* surface, WindowHandle window);

// ---- Showing (display_device.cpp) ----

// A surface that stands for the desktop of a windowed screen and has a
// clipper with a window: copies onto it land in that window.
bool ShowsInWindow(const Surface* surface);
// Where such copies may land: the client area of the clipper's window, in
// desktop coordinates, wherever the window is (a window on a second display
// lies outside the primary); empty when the window is gone or hidden.
Rect WindowedClip(const Surface* surface);
// Hands pixels that cover `region` (inside WindowedClip, desktop
// coordinates) to the backend to show in the clipper's window.
void ShowWindowedRegion(const Surface* surface, const uint8_t* pixels, int32_t pitch,
                        const Rect& region);
// The same for a copy of the source's own pixels, whose top-left corner is at
// `first`: a source that a window shows whole moves, at its first such copy,
// into memory that the window shows without copying it (ShareWithWindow).
void ShowSurfaceInWindow(const Surface* surface, Surface* source, const uint8_t* first,
                         const Rect& region);

// ---- Device contexts (gdi.cpp) ----

// Frees a surface's device context, if one is out (the surface is going away).
void DropSurfaceContext(Surface* surface);

}  // namespace platform
