// sprite_blend: drawing a sprite blended with what the back buffer holds,
// through the blend table and the work surface.
//
// The processor does the blending on locked memory: a first pass writes each
// blended pixel into the work surface at its back-buffer position, a second
// copies those pixels back where the sprite is not transparent. Channels are
// weighed by the blend table's values (no division per pixel), read in place:
// a call sets nothing up, which matters for the small sprites that are
// blended with a new intensity every frame. On 32-bit screens, where the
// processor has vectors, four pixels' channels are weighed at once by each
// table row's equivalent multiplication (found and checked against the table
// when it is built), which gives the table's values exactly.
#include <algorithm>  // std::clamp
#include <cstring>    // std::memcpy
#if defined(__SSE2__)
#include <emmintrin.h>  // the four-pixel 32-bit blend
#endif

#include "platform/display/display.h"        // locks, the work surface
#include "runtime/core/objects.h"            // FindObject
#include "runtime/screen/screen_internal.h"  // back buffer, blend table, work surface
#include "runtime/screen/sprite.h"           // SpriteRecord
#include "runtime/screen/sprite_internal.h"  // ClipSprite, EnsureWorkSurface

namespace {

// The weighing of one call: the rows of the blend table for the intensity
// (the sprite's channels) and for its inverse (the back buffer's).
struct Weights {
    const int32_t* sprite;
    const int32_t* back;
    BlendFactor spriteFactor;
    BlendFactor backFactor;
};

Weights WeightsFor(int32_t intensity) {
    const ScreenState& screen = Screen();
    return Weights{screen.weighed[intensity], screen.weighed[256 - intensity],
                   screen.blendFactors[intensity], screen.blendFactors[256 - intensity]};
}

inline int32_t Weigh(const int32_t* row, uint32_t value) {
    return row[value];
}

// A sum of two weighed 8-bit values as an 8, 5 or 6-bit field: capped when
// it passes 255.
inline uint32_t Cap8(int32_t sum) {
    return sum > 255 ? 255u : static_cast<uint32_t>(sum);
}
inline uint32_t Cap5(int32_t sum) {
    return sum > 255 ? 0x1Fu : static_cast<uint32_t>(sum) >> 2;
}
inline uint32_t Cap6(int32_t sum) {
    return sum > 255 ? 0x3Fu : static_cast<uint32_t>(sum) >> 1;
}

// A block of pixels: the first one and the row pitch.
struct Block {
    uint8_t* first;
    int32_t pitch;
};

template <typename Pixel>
Pixel* Row(const Block& block, int32_t row) {
    return reinterpret_cast<Pixel*>(block.first + static_cast<ptrdiff_t>(row) * block.pitch);
}

template <typename Pixel>
Pixel Load(const Pixel* at) {
    Pixel value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename Pixel>
void Store(Pixel* at, Pixel value) {
    std::memcpy(at, &value, sizeof value);
}

// 32-bit pixels: three 8-bit channels weighed alike, so red may be in the
// low or the high byte; the fourth byte of a result is 0.
uint32_t Blend32(uint32_t s, uint32_t d, const Weights& w) {
    uint32_t blue = Cap8(Weigh(w.sprite, s & 0xFF) + Weigh(w.back, d & 0xFF));
    uint32_t green = Cap8(Weigh(w.sprite, (s >> 8) & 0xFF) + Weigh(w.back, (d >> 8) & 0xFF));
    uint32_t red = Cap8(Weigh(w.sprite, (s >> 16) & 0xFF) + Weigh(w.back, (d >> 16) & 0xFF));
    return blue | green << 8 | red << 16;
}

uint32_t Half32(uint32_t s, uint32_t d, const Weights&) {
    return ((s >> 1) & 0x7F7F7F) + ((d >> 1) & 0x7F7F7F);
}

// 16-bit pixels, 5-6-5 or 5-5-5 as the screen is: each field is widened to
// 8 bits to be weighed.
uint16_t Blend565(uint16_t s, uint16_t d, const Weights& w) {
    uint32_t blue = Cap5(Weigh(w.sprite, 4u * (s & 0x1F)) + Weigh(w.back, 4u * (d & 0x1F)));
    uint32_t green =
        Cap6(Weigh(w.sprite, 2u * ((s >> 5) & 0x3F)) + Weigh(w.back, 2u * ((d >> 5) & 0x3F)));
    uint32_t red = Cap5(Weigh(w.sprite, 4u * (s >> 11)) + Weigh(w.back, 4u * (d >> 11)));
    return static_cast<uint16_t>(blue | green << 5 | red << 11);
}

uint16_t Blend555(uint16_t s, uint16_t d, const Weights& w) {
    uint32_t blue = Cap5(Weigh(w.sprite, 4u * (s & 0x1F)) + Weigh(w.back, 4u * (d & 0x1F)));
    uint32_t green =
        Cap5(Weigh(w.sprite, 4u * ((s >> 5) & 0x1F)) + Weigh(w.back, 4u * ((d >> 5) & 0x1F)));
    uint32_t red =
        Cap5(Weigh(w.sprite, 4u * ((s >> 10) & 0x1F)) + Weigh(w.back, 4u * ((d >> 10) & 0x1F)));
    return static_cast<uint16_t>(blue | green << 5 | red << 10);
}

// Each field halved: the bit shifted in from the field above is masked off.
uint16_t Half565(uint16_t s, uint16_t d, const Weights&) {
    return static_cast<uint16_t>(((s >> 1) & 0x7BEF) + ((d >> 1) & 0x7BEF));
}

uint16_t Half555(uint16_t s, uint16_t d, const Weights&) {
    return static_cast<uint16_t>(((s >> 1) & 0x3DEF) + ((d >> 1) & 0x3DEF));
}

// A row of pixels mixed one at a time.
template <typename Pixel, Pixel (*Mix)(Pixel, Pixel, const Weights&)>
void MixRow(const Pixel* s, const Pixel* d, Pixel* out, int32_t width, const Weights& weights) {
    for (int32_t x = 0; x < width; ++x) Store(out + x, Mix(Load(s + x), Load(d + x), weights));
}

#if defined(__SSE2__)
// Two pixels' channels, each widened to 16 bits and weighed: value * 256 is
// the byte moved to the high half, then the row's multiplication.
inline __m128i WeighTwo(__m128i value256, __m128i factor, __m128i shift) {
    return _mm_srl_epi16(_mm_mulhi_epu16(value256, factor), shift);
}

// 32-bit pixels four at a time; the last few one at a time.
void MixRow32(const uint32_t* s, const uint32_t* d, uint32_t* out, int32_t width,
              const Weights& weights) {
    int32_t x = 0;
    if (weights.spriteFactor.factor && weights.backFactor.factor) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i spriteFactor =
            _mm_set1_epi16(static_cast<int16_t>(weights.spriteFactor.factor));
        const __m128i backFactor = _mm_set1_epi16(static_cast<int16_t>(weights.backFactor.factor));
        const __m128i spriteShift = _mm_cvtsi32_si128(weights.spriteFactor.shift);
        const __m128i backShift = _mm_cvtsi32_si128(weights.backFactor.shift);
        const __m128i cap = _mm_set1_epi16(255);
        const __m128i colour = _mm_set1_epi32(0xFFFFFF);  // the fourth byte of a result is 0
        for (; x + 4 <= width; x += 4) {
            __m128i sprite = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            __m128i back = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            __m128i low = _mm_min_epi16(
                _mm_add_epi16(WeighTwo(_mm_unpacklo_epi8(zero, sprite), spriteFactor, spriteShift),
                              WeighTwo(_mm_unpacklo_epi8(zero, back), backFactor, backShift)),
                cap);
            __m128i high = _mm_min_epi16(
                _mm_add_epi16(WeighTwo(_mm_unpackhi_epi8(zero, sprite), spriteFactor, spriteShift),
                              WeighTwo(_mm_unpackhi_epi8(zero, back), backFactor, backShift)),
                cap);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_and_si128(_mm_packus_epi16(low, high), colour));
        }
    }
    MixRow<uint32_t, Blend32>(s + x, d + x, out + x, width - x, weights);
}
#else
void MixRow32(const uint32_t* s, const uint32_t* d, uint32_t* out, int32_t width,
              const Weights& weights) {
    MixRow<uint32_t, Blend32>(s, d, out, width, weights);
}
#endif

// The two passes over a width x height region. `solid` holds the colour bits
// of a sprite pixel: where they are all 0 the back buffer keeps its pixel.
// The weights come by value: a copy of our own, which no pixel store can
// change, is not read again after every pixel.
template <typename Pixel, void (*Mix)(const Pixel*, const Pixel*, Pixel*, int32_t, const Weights&)>
void BlendRegion(const Block& sprite, const Block& back, const Block& work, int32_t width,
                 int32_t height, Pixel solid, Weights weights) {
    for (int32_t y = 0; y < height; ++y)
        Mix(Row<Pixel>(sprite, y), Row<Pixel>(back, y), Row<Pixel>(work, y), width, weights);
    for (int32_t y = 0; y < height; ++y) {
        const Pixel* s = Row<Pixel>(sprite, y);
        const Pixel* mixed = Row<Pixel>(work, y);
        Pixel* d = Row<Pixel>(back, y);
        for (int32_t x = 0; x < width; ++x) {
            Pixel keep = Load(d + x);
            Store(d + x, (Load(s + x) & solid) ? Load(mixed + x) : keep);
        }
    }
}

Block At(const platform::LockedSurface& locked, int32_t x, int32_t y, int32_t bytesPerPixel) {
    return Block{locked.pixels + static_cast<ptrdiff_t>(y) * locked.pitch +
                     static_cast<ptrdiff_t>(x) * bytesPerPixel,
                 locked.pitch};
}

}  // namespace

bool EnsureWorkSurface() {
    ScreenState& screen = Screen();
    if (screen.workSurface && screen.workWidth == screen.width &&
        screen.workHeight == screen.height)
        return true;
    if (screen.workSurface) platform::ReleaseSurface(screen.workSurface);
    screen.workSurface = nullptr;
    screen.workWidth = screen.width;
    screen.workHeight = screen.height;
    if (!screen.device) return false;
    platform::Surface* surface = nullptr;
    if (platform::CreateSurface(screen.device, platform::SurfaceKind::SystemMemory, screen.width,
                                screen.height, &surface) != platform::DD_OK)
        return false;
    screen.workSurface = surface;
    return true;
}

void DrawSpriteBlended(intptr_t number, int32_t x, int32_t y, int32_t intensity) {
    ScreenState& screen = Screen();
    auto* sprite = static_cast<SpriteRecord*>(FindObject(screen.sprites, number));
    if (!sprite || !screen.backBuffer) return;
    bool half = intensity == -1;
    intensity = std::clamp(intensity, 1, 255);
    // Only 16 and 32-bit screens are blended; the others keep their pixels.
    if (screen.depth != 16 && screen.depth != 32) return;

    SpriteClip clip;
    if (!ClipSprite(sprite->width, sprite->height, x, y, &clip)) return;
    // Without a work surface there is nothing to blend through: nothing is drawn.
    if (!EnsureWorkSurface()) return;
    int32_t width = clip.sourceRight - clip.sourceLeft;
    int32_t height = clip.sourceBottom - clip.sourceTop;

    platform::LockedSurface spriteLock{}, backLock{}, workLock{};
    if (platform::Lock(sprite->surface, &spriteLock) != platform::DD_OK) return;
    if (platform::Lock(screen.backBuffer, &backLock) != platform::DD_OK) {
        platform::UnlockUnchanged(sprite->surface);
        return;
    }
    if (platform::Lock(screen.workSurface, &workLock) == platform::DD_OK) {
        Weights weights = WeightsFor(intensity);
        int32_t bytes = screen.depth / 8;
        Block from = At(spriteLock, clip.sourceLeft, clip.sourceTop, bytes);
        Block back = At(backLock, clip.x, clip.y, bytes);
        Block work = At(workLock, clip.x, clip.y, bytes);
        uint32_t colourBits =
            backLock.format.redMask | backLock.format.greenMask | backLock.format.blueMask;
        uint16_t colourBits16 = static_cast<uint16_t>(colourBits);
        bool fiveFiveFive = screen.pixelFormat == 2;
        if (screen.depth == 32 && half)
            BlendRegion<uint32_t, MixRow<uint32_t, Half32>>(from, back, work, width, height,
                                                            colourBits, weights);
        else if (screen.depth == 32)
            BlendRegion<uint32_t, MixRow32>(from, back, work, width, height, colourBits, weights);
        else if (fiveFiveFive && half)
            BlendRegion<uint16_t, MixRow<uint16_t, Half555>>(from, back, work, width, height,
                                                             colourBits16, weights);
        else if (fiveFiveFive)
            BlendRegion<uint16_t, MixRow<uint16_t, Blend555>>(from, back, work, width, height,
                                                              colourBits16, weights);
        else if (half)
            BlendRegion<uint16_t, MixRow<uint16_t, Half565>>(from, back, work, width, height,
                                                             colourBits16, weights);
        else
            BlendRegion<uint16_t, MixRow<uint16_t, Blend565>>(from, back, work, width, height,
                                                              colourBits16, weights);
        platform::Unlock(screen.workSurface);
    }
    platform::Unlock(screen.backBuffer);
    // The sprite was only read: its version, and the runs of its keyed
    // copies, stay.
    platform::UnlockUnchanged(sprite->surface);
}
