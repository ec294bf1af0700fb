// sprite_collision: whether two sprites, imagined at two positions, share a
// position where both are solid.
//
// The bounding rectangles answer most calls without touching anything. For
// the rest each sprite keeps a mask of its solid pixels, one bit per pixel in
// 64-column strips, made from its pixels the first time it is tested and made
// again whenever its surface's version moves on (its pixels or colour key may
// have changed). A call asks each surface one thing, the version it could be
// read at now (0: it could not), and compares that with its mask's; and not
// even that while the display's count of surface changes has not moved since
// the mask was last found to hold. The overlap is then a shift and an AND per
// row and strip. A pixel is solid when it differs from its sprite's colour
// key: on 32-bit surfaces the fourth byte takes no part, 8 and 16-bit pixels
// are compared with the key's low byte or word. A sprite that could not be locked now (held by a
// drawing, or lost) answers 0, as does an unknown number.
#include <algorithm>  // std::max, std::min
#include <cstring>    // std::memcpy

#include "platform/display/display.h"        // ReadableVersion, SurfaceChangeCount, Lock
#include "platform/display/pixel.h"          // ReadPixel
#include "platform/system/system.h"          // HeapAllocate, HeapFree
#include "runtime/core/lifecycle.h"          // ProgramHeap
#include "runtime/core/objects.h"            // FindObject
#include "runtime/screen/screen_internal.h"  // the sprite registry
#include "runtime/screen/sprite.h"           // SpriteRecord

// A sprite's solid pixels: bit i of a word is column 64 * strip + i. The
// words follow the record strip after strip, `height` words each, with an
// empty strip before the first and after the last, so that a strip of the
// other sprite shifted against them never reads outside the block.
struct SolidMask {
    uint64_t checked;  // the surfaces' change count when it was last found to hold
    uint32_t version;  // the surface's version it was made from
    uint32_t bits;     // the surface's depth
    int32_t width;     // the sprite's, no more than its surface has
    int32_t height;
    int32_t strips;
    int32_t unused;
};

namespace {

constexpr int32_t kStrip = 64;

uint64_t* Words(SolidMask* mask) {
    return reinterpret_cast<uint64_t*>(mask + 1);
}

template <int Bytes>
void SetBits(const platform::LockedSurface& lock, uint32_t key, SolidMask* mask) {
    // 8 and 16-bit pixels are compared with the key's low byte or word, and
    // 32-bit pixels without their fourth byte.
    constexpr uint32_t kKeyBits = Bytes == 1 ? 0xFFu : Bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu;
    constexpr uint32_t kCompared = Bytes == 4 ? 0xFFFFFFu : 0xFFFFFFFFu;
    key &= kKeyBits;
    uint64_t* words = Words(mask);
    for (int32_t y = 0; y < mask->height; ++y) {
        const uint8_t* row = lock.pixels + static_cast<ptrdiff_t>(y) * lock.pitch;
        for (int32_t strip = 0; strip < mask->strips; ++strip) {
            int32_t first = strip * kStrip;
            int32_t count = std::min(kStrip, mask->width - first);
            uint64_t word = 0;
            for (int32_t i = 0; i < count; ++i)
                word |= uint64_t{(platform::ReadPixel<Bytes>(row + (first + i) * Bytes) &
                                  kCompared) != key}
                        << i;
            words[static_cast<size_t>(strip + 1) * mask->height + y] = word;
        }
    }
}

// Makes the sprite's mask afresh from its pixels; null when it cannot be had
// (the surface cannot be locked, or has a depth without pixel comparison).
__attribute__((noinline)) SolidMask* MakeMask(SpriteRecord* sprite) {
    platform::SurfaceState state{};
    if (platform::GetSurfaceState(sprite->surface, &state) != platform::DD_OK) return nullptr;
    if (state.bits != 8 && state.bits != 16 && state.bits != 24 && state.bits != 32) return nullptr;
    // Never past the surface, whatever the record says.
    int32_t width = std::min<int32_t>(sprite->width, state.width);
    int32_t height = std::min<int32_t>(sprite->height, state.height);
    if (width <= 0 || height <= 0) return nullptr;
    platform::LockedSurface lock{};
    if (platform::Lock(sprite->surface, &lock) != platform::DD_OK) return nullptr;
    int32_t strips = (width + kStrip - 1) / kStrip;
    size_t bytes = sizeof(SolidMask) + static_cast<size_t>(strips + 2) * height * sizeof(uint64_t);
    if (sprite->mask) platform::HeapFree(ProgramHeap, sprite->mask);
    auto* mask = static_cast<SolidMask*>(platform::HeapAllocate(ProgramHeap, bytes));  // zeroed
    sprite->mask = mask;
    if (mask) {
        *mask = SolidMask{0, state.version, state.bits, width, height, strips, 0};
        switch (state.bits) {
            case 8:
                SetBits<1>(lock, state.colorKey, mask);
                break;
            case 16:
                SetBits<2>(lock, state.colorKey, mask);
                break;
            case 24:
                SetBits<3>(lock, state.colorKey, mask);
                break;
            default:
                SetBits<4>(lock, state.colorKey, mask);
                break;
        }
    }
    // Only read: the version stays, and so does everything made from it.
    platform::UnlockUnchanged(sprite->surface);
    return mask;
}

// The sprite's mask for its surface as it is now, or null when the surface
// cannot be read now: the one it has unless the surface's version moved on.
__attribute__((noinline)) SolidMask* CheckMask(SpriteRecord* sprite) {
    uint32_t version = platform::ReadableVersion(sprite->surface);
    if (!version) return nullptr;
    SolidMask* mask = sprite->mask;
    if (!mask || mask->version != version) mask = MakeMask(sprite);
    // Taken after the making, whose lock moved the count on.
    if (mask) mask->checked = platform::SurfaceChangeCount();
    return mask;
}

// The same, without asking the surface while no surface changed since the
// mask was last found to hold.
SolidMask* MaskOf(SpriteRecord* sprite) {
    SolidMask* mask = sprite->mask;
    return mask && mask->checked == platform::SurfaceChangeCount() ? mask : CheckMask(sprite);
}

// Two rows of a strip, worked on together where the processor has vectors.
using TwoRows = uint64_t __attribute__((vector_size(16)));

inline TwoRows LoadTwo(const uint64_t* first) {
    TwoRows rows;
    std::memcpy(&rows, first, sizeof rows);
    return rows;
}

// Sprites no wider than a strip, the common case: one word a row each, the
// second sprite's moved under the first's by a shift left then right (one of
// the two by 0, so that the direction takes no branch), four rows a step.
bool MeetNarrow(const uint64_t* a, const uint64_t* b, int32_t rows, uint32_t left, uint32_t right) {
    int32_t row = 0;
    for (; row + 4 <= rows; row += 4) {
        TwoRows met = (LoadTwo(a + row) & ((LoadTwo(b + row) << left) >> right)) |
                      (LoadTwo(a + row + 2) & ((LoadTwo(b + row + 2) << left) >> right));
        if ((met[0] | met[1]) != 0) return true;
    }
    uint64_t met = 0;
    for (; row < rows; ++row) met |= a[row] & ((b[row] << left) >> right);
    return met != 0;
}

// Whether the masks meet with the second sprite's top-left at (dx, dy) from
// the first's, where one of them is wider than a strip; the rectangles are
// known to overlap. For each strip of the first sprite that the overlap
// reaches, the second sprite's columns under it come from two neighbouring
// strips of its own, the same two on every row. 1 when they meet.
__attribute__((noinline)) int32_t MeetWide(SolidMask* one, SolidMask* two, int32_t dx, int32_t dy) {
    int32_t top = std::max(0, dy), bottom = std::min(one->height, dy + two->height);
    int32_t left = std::max(0, dx), right = std::min(one->width, dx + two->width);
    const uint64_t* words1 = Words(one);
    const uint64_t* words2 = Words(two);
    for (int32_t strip = left / kStrip; strip <= (right - 1) / kStrip; ++strip) {
        // Column 0 of this strip is column `at` of the second sprite: more
        // than -64 and less than its width, so its strips from -1 on.
        int32_t at = strip * kStrip - dx;
        int32_t low = at >= 0 ? at / kStrip : -1;
        uint32_t shift = static_cast<uint32_t>(at - low * kStrip);
        const uint64_t* a = words1 + static_cast<size_t>(strip + 1) * one->height + top;
        const uint64_t* b = words2 + static_cast<size_t>(low + 1) * two->height + (top - dy);
        const uint64_t* c = b + two->height;
        // The second shift in two steps: by 64 when `shift` is 0.
        const int32_t rows = bottom - top;
        int32_t row = 0;
        for (; row + 2 <= rows; row += 2) {
            TwoRows both = LoadTwo(a + row) & ((LoadTwo(b + row) >> shift) |
                                               ((LoadTwo(c + row) << 1) << (63 - shift)));
            if ((both[0] | both[1]) != 0) return 1;
        }
        if (row < rows && (a[row] & ((b[row] >> shift) | ((c[row] << 1) << (63 - shift)))) != 0)
            return 1;
    }
    return 0;
}

// The masks' answer, the rectangles known to overlap.
inline int32_t Answer(SolidMask* one, SolidMask* two, int64_t dx64, int64_t dy64) {
    if (one->bits != two->bits) return 0;
    // Again with the masks' sizes, which stay within the surfaces.
    if (dx64 >= one->width || dx64 + two->width <= 0 || dy64 + two->height <= 0 ||
        dy64 >= one->height)
        return 0;
    auto dx = static_cast<int32_t>(dx64), dy = static_cast<int32_t>(dy64);
    if (one->strips != 1 || two->strips != 1) return MeetWide(one, two, dx, dy);
    // Both narrower than a strip, so dx is more than -64 and less than 64.
    int32_t top = std::max(0, dy), bottom = std::min(one->height, dy + two->height);
    const uint64_t* a = Words(one) + one->height + top;
    const uint64_t* b = Words(two) + two->height + (top - dy);
    return MeetNarrow(a, b, bottom - top, static_cast<uint32_t>(std::max(dx, 0)),
                      static_cast<uint32_t>(std::max(-dx, 0)))
               ? 1
               : 0;
}

// Both sprites must be readable now, as a lock of each would find them.
__attribute__((noinline)) int32_t AnswerReadable(SpriteRecord* first, SpriteRecord* second,
                                                 int64_t dx, int64_t dy) {
    SolidMask* one = MaskOf(first);
    if (!one) return 0;
    SolidMask* two = second == first ? one : MaskOf(second);
    if (!two) return 0;
    return Answer(one, two, dx, dy);
}

// The rectangles first, from the records alone: most pairs a game tests are
// apart, and then nothing else is asked. Then the masks, asking the surfaces
// nothing while both masks were found to hold at the display's present count
// of surface changes. In 64 bits, so that positions near the ends of the
// range do not wrap.
inline int32_t Check(SpriteRecord* first, SpriteRecord* second, int64_t dx, int64_t dy) {
    if (!first || !second) return 0;
    if (dx >= first->width || dx + second->width <= 0 || dy + second->height <= 0 ||
        dy >= first->height)
        return 0;
    SolidMask* one = first->mask;
    SolidMask* two = second->mask;
    uint64_t now = platform::SurfaceChangeCount();
    if (!one || !two || one->checked != now || two->checked != now)
        return AnswerReadable(first, second, dx, dy);
    return Answer(one, two, dx, dy);
}

// A call naming an auto-numbered sprite, or made without a registry.
__attribute__((noinline)) int32_t CheckFound(ObjectTable* sprites, intptr_t sprite1,
                                             intptr_t sprite2, int64_t dx, int64_t dy) {
    return Check(static_cast<SpriteRecord*>(FindObject(sprites, sprite1)),
                 static_cast<SpriteRecord*>(FindObject(sprites, sprite2)), dx, dy);
}

inline SpriteRecord* LiveAt(ObjectTable* sprites, intptr_t index) {
    unsigned char* record = RecordAtIndex(sprites, index);
    return IsLiveRecord(record) ? reinterpret_cast<SpriteRecord*>(record) : nullptr;
}

}  // namespace

int32_t CheckSpritePixelCollision(intptr_t sprite1, int32_t x1, int32_t y1, intptr_t sprite2,
                                  int32_t x2, int32_t y2) {
    ObjectTable* sprites = Screen().sprites;
    int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
    // Numbered sprites are found here without a call, so that a call the
    // rectangles answer makes none.
    if (!sprites || !IsObjectIndex(sprites, sprite1) || !IsObjectIndex(sprites, sprite2))
        return CheckFound(sprites, sprite1, sprite2, dx, dy);
    return Check(LiveAt(sprites, sprite1), LiveAt(sprites, sprite2), dx, dy);
}
