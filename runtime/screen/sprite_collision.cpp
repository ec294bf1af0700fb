// sprite_collision: whether two sprites, imagined at two positions, share a
// position where both are solid.
//
// The bounding rectangles answer most calls without locking anything; only
// overlapping rectangles have their overlap scanned, row by row, on the
// sprites' own surfaces. A pixel is solid when it differs from its sprite's
// colour key: on 32-bit surfaces the fourth byte takes no part.
#include <algorithm>  // std::min
#include <cstring>    // std::memcpy

#include "platform/display.h"                // Lock, UnlockUnchanged, GetColorKey
#include "runtime/core/objects.h"            // FindObject
#include "runtime/screen/screen_internal.h"  // the sprite registry
#include "runtime/screen/sprite.h"           // SpriteRecord

namespace {

// One sprite's side of the overlap: its first overlapping pixel, the pitch
// and its colour key.
struct Side {
    const uint8_t* first;
    int32_t pitch;
    uint32_t key;
};

// A pixel of `Bytes` bytes as a value; 32-bit pixels without their fourth byte.
template <int Bytes>
uint32_t Colour(const uint8_t* pixel) {
    if constexpr (Bytes == 1) {
        return pixel[0];
    } else if constexpr (Bytes == 2) {
        uint16_t value;
        std::memcpy(&value, pixel, sizeof value);
        return value;
    } else if constexpr (Bytes == 3) {
        return pixel[0] | uint32_t{pixel[1]} << 8 | uint32_t{pixel[2]} << 16;
    } else {
        uint32_t value;
        std::memcpy(&value, pixel, sizeof value);
        return value & 0xFFFFFF;
    }
}

// Scans width x height pixels; each row is taken whole before it is looked at,
// so the inner loop has no exit to test.
template <int Bytes>
bool Overlaps(const Side& one, const Side& two, int32_t width, int32_t height) {
    // 8 and 16-bit pixels are compared with the key's low byte or word.
    constexpr uint32_t kKeyBits = Bytes == 1 ? 0xFFu : Bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu;
    uint32_t key1 = one.key & kKeyBits;
    uint32_t key2 = two.key & kKeyBits;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* a = one.first + static_cast<ptrdiff_t>(y) * one.pitch;
        const uint8_t* b = two.first + static_cast<ptrdiff_t>(y) * two.pitch;
        uint32_t both = 0;
        for (int32_t x = 0; x < width; ++x)
            both |= static_cast<uint32_t>(Colour<Bytes>(a + x * Bytes) != key1) &
                    static_cast<uint32_t>(Colour<Bytes>(b + x * Bytes) != key2);
        if (both) return true;
    }
    return false;
}

// 32-bit pixels two at a time, as the halves of a 64-bit word: a pixel's
// colour bits, told apart from its key by exclusive or, plus 0xFFFFFF carry
// into bit 24 of its half exactly when it is solid. No carry reaches the
// other half. Keys with bits above the colour make every pixel solid; those
// go the plain way.
bool Overlaps32(const Side& one, const Side& two, int32_t width, int32_t height) {
    if (one.key > 0xFFFFFF || two.key > 0xFFFFFF) return Overlaps<4>(one, two, width, height);
    constexpr uint64_t kColour = 0x00FFFFFF00FFFFFFull;
    constexpr uint64_t kSolid = 0x0100000001000000ull;
    const uint64_t key1 = one.key * 0x0000000100000001ull;
    const uint64_t key2 = two.key * 0x0000000100000001ull;
    auto solid = [](uint64_t pixels, uint64_t key) { return ((pixels ^ key) & kColour) + kColour; };
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* a = one.first + static_cast<ptrdiff_t>(y) * one.pitch;
        const uint8_t* b = two.first + static_cast<ptrdiff_t>(y) * two.pitch;
        uint64_t both = 0;
        int32_t x = 0;
        for (; x + 2 <= width; x += 2) {
            uint64_t p, q;
            std::memcpy(&p, a + x * 4, sizeof p);
            std::memcpy(&q, b + x * 4, sizeof q);
            both |= solid(p, key1) & solid(q, key2);
        }
        if (x < width) {
            // The last pixel of an odd width: the low half alone.
            uint32_t p, q;
            std::memcpy(&p, a + x * 4, sizeof p);
            std::memcpy(&q, b + x * 4, sizeof q);
            both |= solid(p, key1) & solid(q, key2) & 0xFFFFFFFFu;
        }
        if (both & kSolid) return true;
    }
    return false;
}

uint32_t ColourKey(platform::Surface* surface) {
    uint32_t low = 0, high = 0;
    if (platform::GetColorKey(surface, &low, &high) != platform::DD_OK) return 0;
    return low;
}

}  // namespace

int32_t CheckSpritePixelCollision(intptr_t sprite1, int32_t x1, int32_t y1, intptr_t sprite2,
                                  int32_t x2, int32_t y2) {
    ObjectTable* sprites = Screen().sprites;
    auto* first = static_cast<SpriteRecord*>(FindObject(sprites, sprite1));
    auto* second = static_cast<SpriteRecord*>(FindObject(sprites, sprite2));
    if (!first || !second) return 0;

    // In 64 bits, so that positions near the ends of the range do not wrap.
    int64_t w1 = first->width, h1 = first->height, w2 = second->width, h2 = second->height;
    if (x2 >= x1 + w1 || x2 + w2 <= x1 || y2 + h2 <= y1 || y2 >= y1 + h1) return 0;

    platform::LockedSurface lock1{}, lock2{};
    if (platform::Lock(first->surface, &lock1) != platform::DD_OK) return 0;
    bool same = second->surface == first->surface;
    if (same) {
        lock2 = lock1;
    } else if (platform::Lock(second->surface, &lock2) != platform::DD_OK) {
        platform::UnlockUnchanged(first->surface);
        return 0;
    }

    // Never past the surfaces, whatever the records say.
    w1 = std::min<int64_t>(w1, lock1.width);
    h1 = std::min<int64_t>(h1, lock1.height);
    w2 = std::min<int64_t>(w2, lock2.width);
    h2 = std::min<int64_t>(h2, lock2.height);
    int64_t ox1 = 0, ox2 = 0, oy1 = 0, oy2 = 0, ow, oh;
    if (x1 < x2) {
        ox1 = int64_t{x2} - x1;
        ow = std::min(w1 - ox1, w2);
    } else {
        ox2 = int64_t{x1} - x2;
        ow = std::min(w2 - ox2, w1);
    }
    if (y1 < y2) {
        oy1 = int64_t{y2} - y1;
        oh = std::min(h1 - oy1, h2);
    } else {
        oy2 = int64_t{y1} - y2;
        oh = std::min(h2 - oy2, h1);
    }

    bool hit = false;
    int32_t bytes = static_cast<int32_t>(lock1.format.bits / 8);
    if (ow > 0 && oh > 0 && lock1.format.bits == lock2.format.bits) {
        Side one{lock1.pixels + oy1 * lock1.pitch + ox1 * bytes, lock1.pitch,
                 ColourKey(first->surface)};
        Side two{lock2.pixels + oy2 * lock2.pitch + ox2 * bytes, lock2.pitch,
                 ColourKey(second->surface)};
        int32_t width = static_cast<int32_t>(ow), height = static_cast<int32_t>(oh);
        switch (lock1.format.bits) {
            case 8:
                hit = Overlaps<1>(one, two, width, height);
                break;
            case 16:
                hit = Overlaps<2>(one, two, width, height);
                break;
            case 24:
                hit = Overlaps<3>(one, two, width, height);
                break;
            case 32:
                hit = Overlaps32(one, two, width, height);
                break;
            default:
                break;
        }
    }

    // Only read: the sprites keep their versions, and so the runs their keyed
    // copies go by.
    if (!same) platform::UnlockUnchanged(second->surface);
    platform::UnlockUnchanged(first->surface);
    return hit ? 1 : 0;
}
