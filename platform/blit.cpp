// blit: block copies between surfaces (stretched with nearest pixels), colour
// fills and the keyed fast copy; common to every backend.
//
// Every copy works on rectangles checked against both surfaces first: Blt and
// fills cut the destination (to the surface, or to the clipper's window's
// client area on a windowed primary, whose copies go to the window and not
// into the primary's memory) and the source in proportion; BltFast refuses anything
// that does not lie inside both. Pixels of 1, 2, 3 and 4 bytes are copied as
// whole rows where sizes match. The keyed copy draws the same sprites frame
// after frame, so a surface copied twice unchanged gets a cache of its opaque
// runs per row, and later copies are a memcpy per run with no test per pixel.
// Depends on: display_internal.h (the records, showing in a window).
#include <algorithm>  // std::max, std::min, std::partition_point
#include <cstring>    // std::memcpy, std::memset
#include <vector>

#include "platform/display.h"
#include "platform/display_internal.h"

namespace platform {

namespace {

// A copy into a window goes through a block of its own; one larger than a
// surface may be is refused.
constexpr size_t kMaxShownBytes = size_t{256} << 20;

struct Pixels {
    const uint8_t* first;  // the first pixel of the rectangle read
    int32_t pitch;
};

struct Target {
    uint8_t* first;  // the first pixel of the rectangle written
    int32_t pitch;
};

bool SameFormat(const PixelFormat& a, const PixelFormat& b) {
    return a.bits == b.bits && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask;
}

Rect Whole(const Surface* surface) {
    return Rect{0, 0, surface->width, surface->height};
}

bool IsEmpty(const Rect& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

bool Inside(const Rect& rect, const Surface* surface) {
    return rect.left >= 0 && rect.top >= 0 && rect.right <= surface->width &&
           rect.bottom <= surface->height;
}

Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool Meet(const Rect& a, const Rect& b) {
    return !IsEmpty(Intersect(a, b));
}

uint8_t* At(const Surface* surface, int32_t x, int32_t y) {
    return surface->pixels + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch) +
           static_cast<size_t>(x) * static_cast<size_t>(surface->bytesPerPixel);
}

// Where a copy reads: the surface itself, or a copy of the rectangle when the
// source is also the destination and the two rectangles meet.
Pixels ReadFrom(const Surface* source, const Rect& rect, bool sameMemoryMeets,
                std::vector<uint8_t>* copy) {
    if (!sameMemoryMeets) return Pixels{At(source, rect.left, rect.top), source->pitch};
    int32_t rowBytes = (rect.right - rect.left) * source->bytesPerPixel;
    copy->resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(rect.bottom - rect.top));
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        std::memcpy(copy->data() + static_cast<size_t>(y - rect.top) * rowBytes,
                    At(source, rect.left, y), static_cast<size_t>(rowBytes));
    return Pixels{copy->data(), rowBytes};
}

// The source index for destination index i when n source pixels are spread
// over m: the pixel under the centre of the destination pixel.
int64_t Nearest(int64_t i, int64_t n, int64_t m) {
    return ((2 * i + 1) * n) / (2 * m);
}

template <int N>
void StretchRow(uint8_t* to, const uint8_t* from, const std::vector<int32_t>& offsets) {
    for (int32_t offset : offsets) {
        std::memcpy(to, from + offset, N);
        to += N;
    }
}

void StretchRowOf(int32_t bytes, uint8_t* to, const uint8_t* from,
                  const std::vector<int32_t>& offsets) {
    switch (bytes) {
        case 1:
            StretchRow<1>(to, from, offsets);
            break;
        case 2:
            StretchRow<2>(to, from, offsets);
            break;
        case 3:
            StretchRow<3>(to, from, offsets);
            break;
        default:
            StretchRow<4>(to, from, offsets);
            break;
    }
}

// ---- Keyed copies ----

template <int N>
uint32_t PixelValue(const uint8_t* pixel) {
    if constexpr (N == 1) {
        return pixel[0];
    } else if constexpr (N == 2) {
        uint16_t value;
        std::memcpy(&value, pixel, 2);
        return value;
    } else if constexpr (N == 3) {
        return uint32_t{pixel[0]} | uint32_t{pixel[1]} << 8 | uint32_t{pixel[2]} << 16;
    } else {
        uint32_t value;
        std::memcpy(&value, pixel, 4);
        return value;
    }
}

// Calls run(start, end) for every run of opaque pixels of the row's first
// `count` pixels.
template <int N, typename Run>
void ForEachOpaqueRun(const uint8_t* row, int32_t count, uint32_t key, uint32_t mask, Run run) {
    int32_t x = 0;
    while (x < count) {
        while (x < count && (PixelValue<N>(row + x * N) & mask) == key) ++x;
        int32_t start = x;
        while (x < count && (PixelValue<N>(row + x * N) & mask) != key) ++x;
        if (x > start) run(start, x);
    }
}

template <int N>
void KeyedCopyScanning(uint8_t* to, int32_t toPitch, Pixels from, int32_t width, int32_t height,
                       uint32_t key, uint32_t mask) {
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* toRow = to + static_cast<size_t>(y) * toPitch;
        const uint8_t* fromRow = from.first + static_cast<size_t>(y) * from.pitch;
        ForEachOpaqueRun<N>(fromRow, width, key, mask, [&](int32_t start, int32_t end) {
            std::memcpy(toRow + start * N, fromRow + start * N,
                        static_cast<size_t>(end - start) * N);
        });
    }
}

template <int N>
void BuildRuns(Surface* surface, uint32_t key, uint32_t mask) {
    RunCache& cache = surface->runs;
    cache.runs.clear();
    cache.rowFirst.assign(static_cast<size_t>(surface->height) + 1, 0);
    for (int32_t y = 0; y < surface->height; ++y) {
        cache.rowFirst[y] = static_cast<uint32_t>(cache.runs.size());
        ForEachOpaqueRun<N>(At(surface, 0, y), surface->width, key, mask,
                            [&](int32_t start, int32_t end) {
                                cache.runs.push_back(OpaqueRun{start, end});
                            });
    }
    cache.rowFirst[surface->height] = static_cast<uint32_t>(cache.runs.size());
    cache.built = true;
    cache.version = surface->version;
    cache.key = key;
}

// Copies n bytes between memory that does not overlap. For short runs,
// fixed-size moves (the last one overlapping the one before) cost less than
// a call to memcpy; long ones are memcpy's.
inline void CopyRun(uint8_t* to, const uint8_t* from, size_t n) {
    if (n > 64) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        size_t done = 0;
        for (; done + 16 <= n; done += 16) std::memcpy(to + done, from + done, 16);
        if (done < n) std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

void KeyedCopyCached(uint8_t* to, int32_t toPitch, const Surface* source, const Rect& rect) {
    // Locals throughout: the copies store through bytes, which could alias any
    // field the loop would otherwise read again after each run.
    const size_t bytes = static_cast<size_t>(source->bytesPerPixel);
    const size_t fromPitch = static_cast<size_t>(source->pitch);
    const OpaqueRun* runs = source->runs.runs.data();
    const uint32_t* rowFirst = source->runs.rowFirst.data();
    const uint8_t* fromRow = source->pixels + rect.top * fromPitch;
    const int32_t left = rect.left, right = rect.right;
    const bool wholeRows = left == 0 && right == source->width;
    for (int32_t y = rect.top; y < rect.bottom; ++y, to += toPitch, fromRow += fromPitch) {
        const OpaqueRun* first = runs + rowFirst[y];
        const OpaqueRun* last = runs + rowFirst[y + 1];
        if (wholeRows) {
            for (; first != last; ++first)
                CopyRun(to + first->start * bytes, fromRow + first->start * bytes,
                        static_cast<size_t>(first->end - first->start) * bytes);
            continue;
        }
        first = std::partition_point(first, last,
                                     [left](const OpaqueRun& run) { return run.end <= left; });
        for (; first != last && first->start < right; ++first) {
            int32_t start = std::max(first->start, left);
            int32_t end = std::min(first->end, right);
            CopyRun(to + static_cast<size_t>(start - left) * bytes, fromRow + start * bytes,
                    static_cast<size_t>(end - start) * bytes);
        }
    }
}

template <int N>
void KeyedCopy(Surface* destination, int32_t x, int32_t y, Surface* source, const Rect& rect,
               Pixels from, bool fromCopy) {
    uint32_t mask = ColourBits(source->format);
    uint32_t key = source->colorKey & mask;
    uint8_t* to = At(destination, x, y);
    int32_t width = rect.right - rect.left;
    int32_t height = rect.bottom - rect.top;
    // The runs describe the surface only while nobody can write it behind our back.
    bool cacheable = !fromCopy && !source->locked && !source->context;
    RunCache& cache = source->runs;
    bool fresh = cache.built && cache.version == source->version && cache.key == key;
    if (cacheable && !fresh && cache.seenVersion == source->version) {
        BuildRuns<N>(source, key, mask);
        fresh = true;
    }
    cache.seenVersion = source->version;
    if (cacheable && fresh)
        KeyedCopyCached(to, destination->pitch, source, rect);
    else
        KeyedCopyScanning<N>(to, destination->pitch, from, width, height, key, mask);
}

}  // namespace

void FillBlock(uint8_t* first, int32_t pitch, int32_t bytesPerPixel, int32_t width, int32_t height,
               uint32_t value) {
    size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    if (bytesPerPixel == 1) {
        for (int32_t y = 0; y < height; ++y)
            std::memset(first + static_cast<size_t>(y) * pitch, static_cast<uint8_t>(value),
                        rowBytes);
        return;
    }
    uint8_t pixel[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    for (int32_t x = 0; x < width; ++x)
        std::memcpy(first + static_cast<size_t>(x) * bytesPerPixel, pixel, bytesPerPixel);
    for (int32_t y = 1; y < height; ++y)
        std::memcpy(first + static_cast<size_t>(y) * pitch, first, rowBytes);
}

namespace {

// Where a copy or fill onto the destination lands: the surface itself, or,
// for a windowed primary, a block of the cut's size that is then shown in the
// window. False when that block would be unreasonably large.
bool PrepareTarget(Surface* destination, bool windowed, const Rect& cut, Target* target) {
    int32_t bytes = destination->bytesPerPixel;
    if (!windowed) {
        *target = Target{At(destination, cut.left, cut.top), destination->pitch};
        return true;
    }
    int64_t rowBytes = (int64_t{cut.right} - cut.left) * bytes;
    int64_t total = rowBytes * (int64_t{cut.bottom} - cut.top);
    if (total > int64_t{kMaxShownBytes}) return false;
    destination->shown.resize(static_cast<size_t>(total));
    *target = Target{destination->shown.data(), static_cast<int32_t>(rowBytes)};
    return true;
}

// What a copy or fill did to the destination: it changed, and a window shows it.
void Finish(Surface* destination, bool windowed, const Target& target, const Rect& cut) {
    SurfaceChanged(destination);
    if (windowed) ShowWindowedRegion(destination, target.first, target.pitch, cut);
}

}  // namespace

DisplayResult Blt(Surface* destination, const Rect* destinationRect, Surface* source,
                  const Rect* sourceRect) {
    if (!IsLiveSurface(destination) || !IsLiveSurface(source)) return DDERR_INVALIDPARAMS;
    if (destination->lost || source->lost) return DDERR_SURFACELOST;
    if (!SameFormat(destination->format, source->format)) return DDERR_INVALIDPARAMS;
    Rect from = sourceRect ? *sourceRect : Whole(source);
    Rect to = destinationRect ? *destinationRect : Whole(destination);
    if (IsEmpty(from) || !Inside(from, source) || IsEmpty(to)) return DDERR_INVALIDPARAMS;
    bool windowed = ShowsInWindow(destination);
    Rect cut = Intersect(to, windowed ? WindowedClip(destination) : Whole(destination));
    if (IsEmpty(cut)) return DD_OK;
    Target target{};
    if (!PrepareTarget(destination, windowed, cut, &target)) return DDERR_OUTOFMEMORY;

    std::vector<uint8_t> copy;
    bool sameMemory = source == destination && !windowed && Meet(from, cut);
    Pixels pixels = ReadFrom(source, from, sameMemory, &copy);
    int32_t bytes = destination->bytesPerPixel;
    int64_t fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
    int64_t toWidth = int64_t{to.right} - to.left, toHeight = int64_t{to.bottom} - to.top;
    size_t rowBytes = static_cast<size_t>(cut.right - cut.left) * bytes;
    auto out = [&](int32_t y) {
        return target.first + static_cast<size_t>(y - cut.top) * static_cast<size_t>(target.pitch);
    };
    if (fromWidth == toWidth && fromHeight == toHeight) {
        // Same size: the cut moves the source by as much as the destination.
        for (int32_t y = cut.top; y < cut.bottom; ++y) {
            const uint8_t* row = pixels.first + (y - to.top) * static_cast<int64_t>(pixels.pitch) +
                                 (cut.left - to.left) * static_cast<int64_t>(bytes);
            std::memcpy(out(y), row, rowBytes);
        }
    } else {
        std::vector<int32_t> offsets(static_cast<size_t>(cut.right - cut.left));
        for (int32_t x = cut.left; x < cut.right; ++x)
            offsets[x - cut.left] =
                static_cast<int32_t>(Nearest(int64_t{x} - to.left, fromWidth, toWidth)) * bytes;
        int64_t previous = -1;
        for (int32_t y = cut.top; y < cut.bottom; ++y) {
            int64_t row = Nearest(int64_t{y} - to.top, fromHeight, toHeight);
            if (row == previous) {
                std::memcpy(out(y), out(y - 1), rowBytes);
                continue;
            }
            StretchRowOf(bytes, out(y), pixels.first + row * pixels.pitch, offsets);
            previous = row;
        }
    }
    Finish(destination, windowed, target, cut);
    return DD_OK;
}

DisplayResult BltColorFill(Surface* destination, const Rect* destinationRect, uint32_t value) {
    if (!IsLiveSurface(destination)) return DDERR_INVALIDPARAMS;
    if (destination->lost) return DDERR_SURFACELOST;
    Rect to = destinationRect ? *destinationRect : Whole(destination);
    if (IsEmpty(to)) return DDERR_INVALIDPARAMS;
    bool windowed = ShowsInWindow(destination);
    Rect cut = Intersect(to, windowed ? WindowedClip(destination) : Whole(destination));
    if (IsEmpty(cut)) return DD_OK;
    Target target{};
    if (!PrepareTarget(destination, windowed, cut, &target)) return DDERR_OUTOFMEMORY;
    FillBlock(target.first, target.pitch, destination->bytesPerPixel, cut.right - cut.left,
              cut.bottom - cut.top, value);
    Finish(destination, windowed, target, cut);
    return DD_OK;
}

DisplayResult BltFast(Surface* destination, int32_t x, int32_t y, Surface* source,
                      const Rect* sourceRect, bool keyed) {
    if (!IsLiveSurface(destination) || !IsLiveSurface(source)) return DDERR_INVALIDPARAMS;
    if (destination->lost || source->lost) return DDERR_SURFACELOST;
    if (!SameFormat(destination->format, source->format)) return DDERR_INVALIDPARAMS;
    Rect from = sourceRect ? *sourceRect : Whole(source);
    if (IsEmpty(from) || !Inside(from, source)) return DDERR_INVALIDPARAMS;
    int32_t width = from.right - from.left;
    int32_t height = from.bottom - from.top;
    if (x < 0 || y < 0 || int64_t{x} + width > destination->width ||
        int64_t{y} + height > destination->height)
        return DDERR_INVALIDPARAMS;
    if (keyed && !source->hasColorKey) return DDERR_NOCOLORKEY;

    Rect to{x, y, x + width, y + height};
    std::vector<uint8_t> copy;
    bool fromCopy = source == destination && Meet(from, to);
    Pixels pixels = ReadFrom(source, from, fromCopy, &copy);
    if (!keyed) {
        size_t rowBytes = static_cast<size_t>(width) * destination->bytesPerPixel;
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(At(destination, x, y + row),
                        pixels.first + static_cast<size_t>(row) * pixels.pitch, rowBytes);
    } else {
        switch (destination->bytesPerPixel) {
            case 1:
                KeyedCopy<1>(destination, x, y, source, from, pixels, fromCopy);
                break;
            case 2:
                KeyedCopy<2>(destination, x, y, source, from, pixels, fromCopy);
                break;
            case 3:
                KeyedCopy<3>(destination, x, y, source, from, pixels, fromCopy);
                break;
            default:
                KeyedCopy<4>(destination, x, y, source, from, pixels, fromCopy);
                break;
        }
    }
    SurfaceChanged(destination);
    return DD_OK;
}

}  // namespace platform
