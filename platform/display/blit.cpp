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
// runs per row, and later copies move each run with no test per pixel.
// Depends on: display_internal.h (the records, showing in a window).
#include <algorithm>  // std::max, std::min
#include <cstring>    // std::memcpy, std::memset
#include <vector>

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>  // the masked moves
#endif

#include "platform/display/display.h"
#include "platform/display/display_internal.h"
#include "platform/display/pixel.h"  // ReadPixel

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
    // Four words without padding: compared as two pairs.
    static_assert(sizeof(PixelFormat) == 16);
    return std::memcmp(&a, &b, sizeof a) == 0;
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

// Calls run(start, end) for every run of opaque pixels of the row's first
// `count` pixels.
template <int N, typename Run>
void ForEachOpaqueRun(const uint8_t* row, int32_t count, uint32_t key, uint32_t mask, Run run) {
    int32_t x = 0;
    while (x < count) {
        while (x < count && (ReadPixel<N>(row + x * N) & mask) == key) ++x;
        int32_t start = x;
        while (x < count && (ReadPixel<N>(row + x * N) & mask) != key) ++x;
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
    cache.pixels.clear();
    cache.rowFirst.assign(static_cast<size_t>(surface->height) + 1, 0);
    for (int32_t y = 0; y < surface->height; ++y) {
        cache.rowFirst[y] = static_cast<uint32_t>(cache.runs.size());
        const uint8_t* row = At(surface, 0, y);
        ForEachOpaqueRun<N>(row, surface->width, key, mask, [&](int32_t start, int32_t end) {
            cache.runs.push_back(OpaqueRun{static_cast<uint16_t>(y), static_cast<uint16_t>(start),
                                           static_cast<uint16_t>(end - start),
                                           static_cast<uint32_t>(cache.pixels.size())});
            cache.pixels.insert(cache.pixels.end(), row + start * N, row + end * N);
        });
    }
    cache.pixels.shrink_to_fit();
    cache.rowFirst[surface->height] = static_cast<uint32_t>(cache.runs.size());
    cache.layoutPitch = 0;
    cache.layout.clear();
    cache.built = true;
    cache.version = surface->version;
    cache.colorKey = surface->colorKey;
}

// Bytes moved through a register. `Wide`: in code built for 32-byte vectors,
// where 32 bytes are one load and one store.
using Vector32 = uint8_t __attribute__((vector_size(32)));
template <size_t Bytes, bool Wide = false>
inline __attribute__((always_inline)) void Move(uint8_t* to, const uint8_t* from) {
    if constexpr (Wide && Bytes == 32) {
        Vector32 block;
        std::memcpy(&block, from, sizeof block);
        std::memcpy(to, &block, sizeof block);
    } else {
        std::memcpy(to, from, Bytes);
    }
}

// Copies n bytes between memory that does not overlap. Runs of sprites are
// mostly short: a few fixed-size moves (the last one overlapping the one
// before) cost less than a call to memcpy, which only the long ones get.
inline void CopyRun(uint8_t* to, const uint8_t* from, size_t n) {
    if (n >= 16) {
        if (n <= 32) {
            Move<16>(to, from);
            Move<16>(to + n - 16, from + n - 16);
        } else if (n <= 64) {
            Move<32>(to, from);
            Move<32>(to + n - 32, from + n - 32);
        } else if (n <= 256) {
            const uint8_t* last = from + n - 32;
            uint8_t* lastTo = to + n - 32;
            for (; from < last; from += 32, to += 32) Move<32>(to, from);
            Move<32>(lastTo, last);
        } else {
            std::memcpy(to, from, n);
        }
    } else if (n >= 8) {
        Move<8>(to, from);
        Move<8>(to + n - 8, from + n - 8);
    } else if (n >= 4) {
        Move<4>(to, from);
        Move<4>(to + n - 4, from + n - 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// A whole sprite's runs are copied class by class, a class holding the runs
// of a range of byte counts: each of its runs is the same few fixed-size
// moves, the later ones overlapping the earlier where the run is shorter than
// they are. So the loop over a class has no branch but its own, however the
// lengths of the runs vary.
enum RunClass : uint32_t { kUpTo3, kUpTo8, kUpTo16, kUpTo32, kUpTo64, kUpTo128, kLonger };
static_assert(kLonger + 1 == kRunClasses);

RunClass ClassOf(uint32_t bytes) {
    if (bytes <= 3) return kUpTo3;
    if (bytes <= 8) return kUpTo8;
    if (bytes <= 16) return kUpTo16;
    if (bytes <= 32) return kUpTo32;
    if (bytes <= 64) return kUpTo64;
    if (bytes <= 128) return kUpTo128;
    return kLonger;
}

// Lays the runs out by class for copies of the whole source onto a
// destination of `pitch`. Sides below 32768 keep every offset within 32 bits;
// should larger surfaces come, false says they do not fit and the copy works
// them out itself.
template <int N>
bool LayOut(Surface* source, int32_t pitch) {
    RunCache& cache = source->runs;
    if (cache.layoutPitch == pitch) return true;
    if (uint64_t{static_cast<uint32_t>(pitch)} * static_cast<uint32_t>(source->height) > UINT32_MAX)
        return false;
    uint32_t* first = cache.classFirst;
    std::fill(first, first + kRunClasses + 1, 0u);
    for (const OpaqueRun& run : cache.runs) ++first[ClassOf(uint32_t{run.length} * N) + 1];
    cache.classesUsed = 0;
    for (uint32_t c = 0; c < kRunClasses; ++c) {
        if (first[c + 1] != 0) cache.classesUsed |= 1u << c;
        first[c + 1] += first[c];
    }
    uint32_t next[kRunClasses];
    std::copy(first, first + kRunClasses, next);
    cache.layout.resize(cache.runs.size());
    for (const OpaqueRun& run : cache.runs) {
        uint32_t column = uint32_t{run.start} * N, bytes = uint32_t{run.length} * N;
        cache.layout[next[ClassOf(bytes)]++] =
            RunCopy{run.row * static_cast<uint32_t>(pitch) + column, run.packed, bytes};
    }
    cache.layoutPitch = pitch;
    return true;
}

// Each run of [copy, end) as `Moves` moves of S bytes spread evenly from its
// first byte to its last: with Moves * S at least the run's length and S at
// most it, they cover it.
template <size_t S, int Moves, bool Wide>
inline __attribute__((always_inline)) void CopyClass(uint8_t* to, const uint8_t* from,
                                                     const RunCopy* copy,
                                                     const RunCopy* const end) {
    for (; copy != end; ++copy) {
        uint8_t* at = to + copy->to;
        const uint8_t* source = from + copy->from;
        const size_t last = copy->bytes - S;
        Move<S, Wide>(at, source);
        if constexpr (Moves == 4) {
            Move<S, Wide>(at + S, source + S);
            Move<S, Wide>(at + last - S, source + last - S);
        }
        Move<S, Wide>(at + last, source + last);
    }
}

// Runs of 1 to 3 bytes: the first, middle and last byte.
inline __attribute__((always_inline)) void CopyShortRuns(uint8_t* to, const uint8_t* from,
                                                         const RunCopy* copy,
                                                         const RunCopy* const end) {
    for (; copy != end; ++copy) {
        uint8_t* at = to + copy->to;
        const uint8_t* source = from + copy->from;
        at[0] = source[0];
        at[copy->bytes / 2] = source[copy->bytes / 2];
        at[copy->bytes - 1] = source[copy->bytes - 1];
    }
}

inline __attribute__((always_inline)) void CopyLongRuns(uint8_t* to, const uint8_t* from,
                                                        const RunCopy* copy,
                                                        const RunCopy* const end) {
    for (; copy != end; ++copy) CopyRun(to + copy->to, from + copy->from, copy->bytes);
}

// The whole source, class by class, only the classes that have runs. Each
// class's bounds are read before its loop: its stores could alias them.
template <bool Wide>
inline __attribute__((always_inline)) void CopyWholeOf(uint8_t* to, const Surface* source) {
    const RunCopy* const layout = source->runs.layout.data();
    const uint32_t* const first = source->runs.classFirst;
    const uint8_t* const from = source->runs.pixels.data();
    for (uint32_t left = source->runs.classesUsed; left != 0; left &= left - 1) {
        const uint32_t c = static_cast<uint32_t>(__builtin_ctz(left));
        const RunCopy* const begin = layout + first[c];
        const RunCopy* const end = layout + first[c + 1];
        switch (c) {
            case kUpTo3:
                CopyShortRuns(to, from, begin, end);
                break;
            case kUpTo8:
                CopyClass<4, 2, Wide>(to, from, begin, end);
                break;
            case kUpTo16:
                CopyClass<8, 2, Wide>(to, from, begin, end);
                break;
            case kUpTo32:
                CopyClass<16, 2, Wide>(to, from, begin, end);
                break;
            case kUpTo64:
                CopyClass<32, 2, Wide>(to, from, begin, end);
                break;
            case kUpTo128:
                CopyClass<32, 4, Wide>(to, from, begin, end);
                break;
            default:
                CopyLongRuns(to, from, begin, end);
                break;
        }
    }
}

void CopyWholeNarrow(uint8_t* to, const Surface* source) {
    CopyWholeOf<false>(to, source);
}

// Runs of more than 32 bytes are bound by their moves: where the processor
// has 32-byte vectors, they take half as many. Where it also has a mask of
// bytes for them, every run of up to 32 bytes is one masked move (the bytes
// past its end neither read nor written), whatever its length: the short
// classes are then one loop with no branch but its own.
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
// Whether the processor has 32-byte vectors: asked once.
bool HasWideVectors() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

__attribute__((target("avx2"))) void CopyWholeWide(uint8_t* to, const Surface* source) {
    CopyWholeOf<true>(to, source);
}

__attribute__((target("avx2,avx512f,avx512bw,avx512vl,bmi2"))) void CopyWholeMasked(
    uint8_t* to, const Surface* source) {
    const RunCopy* const layout = source->runs.layout.data();
    const uint32_t* const first = source->runs.classFirst;
    const uint8_t* const from = source->runs.pixels.data();
    const RunCopy* const shortEnd = layout + first[kUpTo64];
    for (const RunCopy* copy = layout; copy != shortEnd; ++copy) {
        const __mmask32 bytes = _bzhi_u32(~0u, copy->bytes);
        _mm256_mask_storeu_epi8(to + copy->to, bytes,
                                _mm256_maskz_loadu_epi8(bytes, from + copy->from));
    }
    CopyClass<32, 2, true>(to, from, shortEnd, layout + first[kUpTo128]);
    CopyClass<32, 4, true>(to, from, layout + first[kUpTo128], layout + first[kLonger]);
    CopyLongRuns(to, from, layout + first[kLonger], layout + first[kRunClasses]);
}

using CopyWholeFunction = void (*)(uint8_t*, const Surface*);
CopyWholeFunction ChooseCopyWhole() {
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("bmi2"))
        return CopyWholeMasked;
    return HasWideVectors() ? CopyWholeWide : CopyWholeNarrow;
}
// Chosen when the program starts, so that a copy asks nothing.
const CopyWholeFunction copyWhole = ChooseCopyWhole();

void CopyWhole(uint8_t* to, const Surface* source) {
    copyWhole(to, source);
}
#else
void CopyWhole(uint8_t* to, const Surface* source) {
    CopyWholeNarrow(to, source);
}
#endif

// Copies the runs of the source rectangle's rows to `to`, cutting those that
// cross its left or right edge. One loop over the runs, none over the rows.
template <int N>
void CopyCutRuns(uint8_t* to, int32_t toPitch, const Surface* source, const Rect& rect) {
    // Locals throughout: the copies store through bytes, which could alias any
    // field the loop would otherwise read again after each run.
    const size_t toStep = static_cast<size_t>(toPitch);
    const uint8_t* const pixels = source->runs.pixels.data();
    const uint32_t top = static_cast<uint32_t>(rect.top);
    const uint32_t left = static_cast<uint32_t>(rect.left),
                   right = static_cast<uint32_t>(rect.right);
    const OpaqueRun* run = source->runs.runs.data() + source->runs.rowFirst[rect.top];
    const OpaqueRun* const end = source->runs.runs.data() + source->runs.rowFirst[rect.bottom];
    for (; run != end; ++run) {
        const uint32_t start = std::max<uint32_t>(run->start, left);
        const uint32_t stop = std::min<uint32_t>(run->start + uint32_t{run->length}, right);
        if (start >= stop) continue;
        uint8_t* at = to + (run->row - top) * toStep + (start - left) * size_t{N};
        const uint8_t* from = pixels + run->packed + (start - run->start) * size_t{N};
        Move<N>(at, from);
        if (stop > start + 1) CopyRun(at + N, from + N, (stop - start - 1) * size_t{N});
    }
}

template <int N>
void CopyRuns(uint8_t* to, int32_t toPitch, Surface* source, const Rect& rect) {
    if (rect.left == 0 && rect.top == 0 && rect.right == source->width &&
        rect.bottom == source->height && LayOut<N>(source, toPitch))
        CopyWhole(to, source);
    else
        CopyCutRuns<N>(to, toPitch, source, rect);
}

// The keyed copy through the source's runs, building them when the source is
// copied a second time unchanged. False when they cannot serve: the source is
// held by a lock or a device context (written behind our back), or changed
// since the last keyed copy.
template <int N>
bool KeyedCopyByRuns(uint8_t* to, int32_t toPitch, Surface* source, const Rect& rect) {
    if (source->locked || source->context) return false;
    RunCache& cache = source->runs;
    bool fresh =
        cache.built && cache.version == source->version && cache.colorKey == source->colorKey;
    if (!fresh && cache.seenVersion == source->version) {
        uint32_t mask = ColourBits(source->format);
        BuildRuns<N>(source, source->colorKey & mask, mask);
        fresh = true;
    }
    cache.seenVersion = source->version;
    if (fresh) CopyRuns<N>(to, toPitch, source, rect);
    return fresh;
}

template <int N>
void KeyedCopy(Surface* destination, int32_t x, int32_t y, Surface* source, const Rect& rect,
               bool sameMemoryMeets) {
    uint8_t* to = At(destination, x, y);
    if (rect.right - rect.left == 1 && rect.bottom - rect.top == 1) {
        // A single pixel (a dot, a spark): compared with the key in place.
        const uint8_t* from = At(source, rect.left, rect.top);
        uint32_t mask = ColourBits(source->format);
        if ((ReadPixel<N>(from) & mask) != (source->colorKey & mask)) Move<N>(to, from);
        return;
    }
    if (!sameMemoryMeets && KeyedCopyByRuns<N>(to, destination->pitch, source, rect)) return;
    uint32_t mask = ColourBits(source->format);
    std::vector<uint8_t> copy;
    Pixels from = ReadFrom(source, rect, sameMemoryMeets, &copy);
    KeyedCopyScanning<N>(to, destination->pitch, from, rect.right - rect.left,
                         rect.bottom - rect.top, source->colorKey & mask, mask);
}

// Rows of `width` pixels of N bytes. Narrow ones (the spans of text, the
// sides of boxes) a pixel at a time; wider ones from a pattern that is a
// whole number of pixels of any size and of moves (48 bytes, or 96 in code
// built for 32-byte vectors, `Wide`): fixed-size moves of it, the last one
// overlapping the one before where the row is not a multiple of it.
template <int N, bool Wide>
inline __attribute__((always_inline)) void FillRowsOf(uint8_t* first, int32_t pitch, int32_t width,
                                                      int32_t height, uint32_t value) {
    constexpr size_t kMove = Wide ? 32 : 16;
    constexpr size_t kPattern = 3 * kMove;
    const size_t bytes = static_cast<size_t>(width) * N;
    uint8_t pattern[kPattern];
    for (size_t i = 0; i < N; ++i) pattern[i] = static_cast<uint8_t>(value >> (8 * i));
    if (bytes < kPattern) {
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* row = first + static_cast<size_t>(y) * pitch;
            for (size_t at = 0; at < bytes; at += N) std::memcpy(row + at, pattern, N);
        }
        return;
    }
    for (size_t n = N; n < kPattern; n *= 2)
        std::memcpy(pattern + n, pattern, std::min(n, kPattern - n));
    const size_t last = bytes - kPattern;  // a whole number of pixels
    auto put = [&pattern](uint8_t* at) {
        for (size_t i = 0; i < kPattern; i += kMove) Move<kMove, Wide>(at + i, pattern + i);
    };
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = first + static_cast<size_t>(y) * pitch;
        for (size_t at = 0; at < last; at += kPattern) put(row + at);
        put(row + last);
    }
}

template <int N>
void FillRows(uint8_t* first, int32_t pitch, int32_t width, int32_t height, uint32_t value) {
    FillRowsOf<N, false>(first, pitch, width, height, value);
}

// A screen's clear is the widest fill of all, and bound by its stores: where
// the processor has 32-byte vectors, they take half as many.
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
__attribute__((target("avx2"))) void FillRowsWide(uint8_t* first, int32_t pitch, int32_t width,
                                                  int32_t height, uint32_t value) {
    FillRowsOf<4, true>(first, pitch, width, height, value);
}

// Rows too short for the wide pattern keep the narrow one's.
template <>
void FillRows<4>(uint8_t* first, int32_t pitch, int32_t width, int32_t height, uint32_t value) {
    if (width >= 24 && HasWideVectors())
        FillRowsWide(first, pitch, width, height, value);
    else
        FillRowsOf<4, false>(first, pitch, width, height, value);
}
#endif

}  // namespace

void FillBlock(uint8_t* first, int32_t pitch, int32_t bytesPerPixel, int32_t width, int32_t height,
               uint32_t value) {
    switch (bytesPerPixel) {
        case 1:
            FillRows<1>(first, pitch, width, height, value);
            break;
        case 2:
            FillRows<2>(first, pitch, width, height, value);
            break;
        case 3:
            FillRows<3>(first, pitch, width, height, value);
            break;
        default:
            FillRows<4>(first, pitch, width, height, value);
            break;
    }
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
    int32_t bytes = destination->bytesPerPixel;
    int64_t fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
    int64_t toWidth = int64_t{to.right} - to.left, toHeight = int64_t{to.bottom} - to.top;
    bool sameSize = fromWidth == toWidth && fromHeight == toHeight;
    if (windowed && sameSize) {
        // A window shows the source's own rows: the copy into the window is
        // the only one, or none where the window shows them where they are.
        SurfaceChanged(destination);
        ShowSurfaceInWindow(
            destination, source,
            At(source, from.left + (cut.left - to.left), from.top + (cut.top - to.top)), cut);
        return DD_OK;
    }
    Target target{};
    if (!PrepareTarget(destination, windowed, cut, &target)) return DDERR_OUTOFMEMORY;

    std::vector<uint8_t> copy;
    bool sameMemory = source == destination && !windowed && Meet(from, cut);
    Pixels pixels = ReadFrom(source, from, sameMemory, &copy);
    size_t rowBytes = static_cast<size_t>(cut.right - cut.left) * bytes;
    auto out = [&](int32_t y) {
        return target.first + static_cast<size_t>(y - cut.top) * static_cast<size_t>(target.pitch);
    };
    if (sameSize) {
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
    // Read in place, field by field: the caller has usually just written it.
    const Rect whole = Whole(source);
    const Rect& from = sourceRect ? *sourceRect : whole;
    if (IsEmpty(from) || !Inside(from, source)) return DDERR_INVALIDPARAMS;
    int32_t width = from.right - from.left;
    int32_t height = from.bottom - from.top;
    if (x < 0 || y < 0 || int64_t{x} + width > destination->width ||
        int64_t{y} + height > destination->height)
        return DDERR_INVALIDPARAMS;
    if (keyed && !source->hasColorKey) return DDERR_NOCOLORKEY;

    bool fromCopy = source == destination && Meet(from, Rect{x, y, x + width, y + height});
    if (!keyed) {
        std::vector<uint8_t> copy;
        Pixels pixels = ReadFrom(source, from, fromCopy, &copy);
        size_t rowBytes = static_cast<size_t>(width) * destination->bytesPerPixel;
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(At(destination, x, y + row),
                        pixels.first + static_cast<size_t>(row) * pixels.pitch, rowBytes);
    } else {
        switch (destination->bytesPerPixel) {
            case 1:
                KeyedCopy<1>(destination, x, y, source, from, fromCopy);
                break;
            case 2:
                KeyedCopy<2>(destination, x, y, source, from, fromCopy);
                break;
            case 3:
                KeyedCopy<3>(destination, x, y, source, from, fromCopy);
                break;
            default:
                KeyedCopy<4>(destination, x, y, source, from, fromCopy);
                break;
        }
    }
    SurfaceChanged(destination);
    return DD_OK;
}

}  // namespace platform
