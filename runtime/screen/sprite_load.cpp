// sprite_load: making sprites from pictures held in memory, converted once to
// the screen's pixel format.
//
// BMP pictures are read here (those of 8 bits or fewer expanded to 24-bit rows
// first, except 8-bit ones on an 8-bit screen); every other picture goes
// through the image decoders. The source rows are then converted row by row
// into the locked sprite surface by a routine chosen once for the pair of
// source and screen depths, so the pixel loop has no choice left to make.
#include <cstring>  // memcpy

#include "platform/display/display.h"           // Lock, Unlock, SetColorKey
#include "platform/display/pixel.h"             // ReadPixel
#include "platform/system/system.h"             // HeapAllocate, HeapFree
#include "runtime/core/lifecycle.h"             // ProgramHeap
#include "runtime/core/objects.h"               // AllocateObject, FreeObject
#include "runtime/imagedecoder/imagedecoder.h"  // FindImageDecoder, DecodeImage
#include "runtime/screen/bmp.h"                 // ReadBmpHeader, BmpRowReader
#include "runtime/screen/screen_internal.h"     // the sprite registry, the screen's format
#include "runtime/screen/sprite.h"              // SpriteRecord, LoadSpriteFromMemory
#include "runtime/screen/sprite_internal.h"     // CreateSpriteSurface

namespace {

size_t loadLimit = platform::kMaxSurfaceBytes;

// Pixel rows as the loader finds them before conversion.
struct SourcePicture {
    int32_t width;
    int32_t height;
    int32_t depth;  // 8, 16, 24 or 32 (1 and 4 only to be refused)
    const uint8_t* rows;
    size_t rowLength;
    bool bottomUp;       // BMP rows: the bottom row comes first
    uint8_t* buffer;     // the expansion or decoding buffer, when there is one
    bool decodePending;  // an accepted picture still to be decoded into `buffer`
    // A BMP to be expanded a row at a time through `buffer`, one row long.
    bool expanded;
    BmpRowReader bmpRows;
};

void Put16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// A 16-bit screen pixel from 8-bit channels, each cut to its field. A colour
// whose channels all fall below their field's step becomes 0 and is then
// transparent: 16 bits cannot tell such a near-black from black.
template <bool FiveFiveFive>
uint32_t Pack16(uint32_t red, uint32_t green, uint32_t blue) {
    constexpr int kRedShift = FiveFiveFive ? 10 : 11;
    constexpr int kGreenDrop = FiveFiveFive ? 3 : 2;
    return (red >> 3) << kRedShift | (green >> kGreenDrop) << 5 | blue >> 3;
}

using ConvertRow = void (*)(const uint8_t* from, uint8_t* to, int32_t width);

void Copy8(const uint8_t* from, uint8_t* to, int32_t width) {
    std::memcpy(to, from, static_cast<size_t>(width));
}

void Word16To555(const uint8_t* from, uint8_t* to, int32_t width) {
    std::memcpy(to, from, static_cast<size_t>(width) * 2);
}

void Word16To565(const uint8_t* from, uint8_t* to, int32_t width) {
    for (int32_t x = 0; x < width; ++x) {
        // A 16-bit BMP word: red in bits 10-14, green 5-9, blue 0-4.
        uint32_t w = platform::ReadPixel<2>(from + 2 * x);
        // The 5-bit green goes to the top of the 6-bit field; its lowest bit is 0.
        Put16(to + 2 * x, ((w >> 10) & 0x1F) << 11 | ((w >> 5) & 0x1F) << 6 | (w & 0x1F));
    }
}

template <int SourceBytes, bool FiveFiveFive>
void TrueTo16(const uint8_t* from, uint8_t* to, int32_t width) {
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = from + SourceBytes * x;
        Put16(to + 2 * x, Pack16<FiveFiveFive>(p[2], p[1], p[0]));
    }
}

// 24 and 32-bit screens keep red in the high byte (blue first in memory) or,
// with RedLow, in the low byte.
template <int TargetBytes, bool RedLow>
void Word16ToTrue(const uint8_t* from, uint8_t* to, int32_t width) {
    constexpr int kBlue = RedLow ? 2 : 0;
    constexpr int kRed = RedLow ? 0 : 2;
    for (int32_t x = 0; x < width; ++x) {
        // A 16-bit BMP word: red in bits 10-14, green 5-9, blue 0-4.
        uint32_t w = platform::ReadPixel<2>(from + 2 * x);
        uint8_t* q = to + TargetBytes * x;
        q[kBlue] = static_cast<uint8_t>((w & 0x1F) << 3);
        q[1] = static_cast<uint8_t>(((w >> 5) & 0x1F) << 3);
        q[kRed] = static_cast<uint8_t>(((w >> 10) & 0x1F) << 3);
        if constexpr (TargetBytes == 4) q[3] = 0;
    }
}

// Blue, green, red copied to where the screen keeps them; a source's fourth
// byte is dropped and a 32-bit target's fourth byte is 0, so black is exactly
// the colour key.
template <int SourceBytes, int TargetBytes, bool RedLow>
void TrueToTrue(const uint8_t* from, uint8_t* to, int32_t width) {
    constexpr int kBlue = RedLow ? 2 : 0;
    constexpr int kRed = RedLow ? 0 : 2;
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = from + SourceBytes * x;
        uint8_t* q = to + TargetBytes * x;
        q[kBlue] = p[0];
        q[1] = p[1];
        q[kRed] = p[2];
        if constexpr (TargetBytes == 4) q[3] = 0;
    }
}

// The conversions to 24 and 32-bit screens: [red low][32-bit][source 16, 24, 32].
constexpr ConvertRow kToTrue[2][2][3] = {
    {{Word16ToTrue<3, false>, TrueToTrue<3, 3, false>, TrueToTrue<4, 3, false>},
     {Word16ToTrue<4, false>, TrueToTrue<3, 4, false>, TrueToTrue<4, 4, false>}},
    {{Word16ToTrue<3, true>, TrueToTrue<3, 3, true>, TrueToTrue<4, 3, true>},
     {Word16ToTrue<4, true>, TrueToTrue<3, 4, true>, TrueToTrue<4, 4, true>}},
};

// The row routine for a source depth on the open screen; null when the pair
// has no conversion (the surface then keeps its pixels).
ConvertRow PickConversion(int32_t sourceDepth) {
    const ScreenState& screen = Screen();
    bool fiveFiveFive = screen.pixelFormat == 2;
    switch (screen.depth) {
        case 8:
            return sourceDepth == 8 ? Copy8 : nullptr;
        case 16:
            switch (sourceDepth) {
                case 16:
                    return fiveFiveFive ? Word16To555 : Word16To565;
                case 24:
                    return fiveFiveFive ? TrueTo16<3, true> : TrueTo16<3, false>;
                case 32:
                    return fiveFiveFive ? TrueTo16<4, true> : TrueTo16<4, false>;
                default:
                    return nullptr;
            }
        case 24:
        case 32: {
            if (sourceDepth != 16 && sourceDepth != 24 && sourceDepth != 32) return nullptr;
            bool redLow = screen.pixelFormat == 4 || screen.pixelFormat == 6;
            return kToTrue[redLow][screen.depth == 32][sourceDepth / 8 - 2];
        }
        default:
            return nullptr;
    }
}

// Reads what the loader needs of a BMP; false when it cannot be used. Pictures
// of 8 bits or fewer, and those with channel masks, are expanded a row at a
// time once the sprite's surface exists: the surface's cap then bounds what a
// picture's declared size may cost, however few bytes the picture has.
bool ReadBmp(const uint8_t* picture, size_t length, SourcePicture* source) {
    BmpInfo info;
    if (!ReadBmpHeader(picture, length, &info)) return false;
    source->width = info.width;
    source->height = info.height;
    source->bottomUp = true;
    if ((Screen().depth != 8 && info.bitsPerPixel <= 8) || info.bitfields) {
        if (!StartBmpRows(picture, length, &source->bmpRows)) return false;
        source->depth = 24;
        source->rowLength = info.expandedRowLength;
        source->expanded = true;
        return true;
    }
    // Rows read as they are stored: run-length data has none.
    if (!info.plainRows) return false;
    source->depth = info.bitsPerPixel;
    source->rows = picture + info.pixelOffset;
    source->rowLength = info.rowLength;
    return true;
}

// The one row that an expanded BMP passes through.
bool MakeRowBuffer(SourcePicture* source) {
    source->buffer = static_cast<uint8_t*>(platform::HeapAllocate(ProgramHeap, source->rowLength));
    return source->buffer != nullptr;
}

// Hands an accepted picture back to its decoder without decoding it.
void AbandonDecoding() {
    DecodeImage(nullptr, 0, 0);
}

// Finds the decoder for a picture that is not a BMP and the size of its rows;
// the rows themselves are decoded once the sprite's surface exists.
bool FindDecoded(const uint8_t* picture, size_t length, SourcePicture* source) {
    int32_t answer = FindImageDecoder(picture, length);
    if (answer == 0) return false;
    int32_t width = GetDecodedImageWidth();
    int32_t height = GetDecodedImageHeight();
    // A sprite keeps its sides in 16 bits.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        AbandonDecoding();
        return false;
    }
    source->width = width;
    source->height = height;
    source->depth = answer == 2 ? 32 : 24;
    source->rowLength =
        answer == 2 ? static_cast<size_t>(width) * 4 : static_cast<size_t>(width) * 3 + (width & 3);
    source->bottomUp = false;
    source->decodePending = true;
    return true;
}

// Decodes the accepted picture into a zeroed buffer of height + 1 rows. A
// picture damaged past its header leaves zeroes, transparent black, in the
// rows it did not reach.
bool DecodeRows(SourcePicture* source) {
    source->decodePending = false;
    size_t size = source->rowLength * (static_cast<size_t>(source->height) + 1);
    source->buffer = static_cast<uint8_t*>(platform::HeapAllocate(ProgramHeap, size));
    if (!source->buffer) {
        AbandonDecoding();
        return false;
    }
    DecodeImage(source->buffer, static_cast<int32_t>(source->rowLength), 0);
    source->rows = source->buffer;
    return true;
}

void Convert(SourcePicture& source, const platform::LockedSurface& locked) {
    ConvertRow convert = PickConversion(source.depth);
    if (!convert) return;
    for (int32_t y = 0; y < source.height; ++y) {
        const uint8_t* from;
        int32_t to = y;
        if (source.expanded) {
            // Stored rows come bottom first, each through the one row buffer.
            ReadBmpRow(&source.bmpRows, source.buffer);
            from = source.buffer;
            to = source.height - 1 - y;
        } else {
            size_t row = static_cast<size_t>(source.bottomUp ? source.height - 1 - y : y);
            from = source.rows + row * source.rowLength;
        }
        convert(from, locked.pixels + static_cast<ptrdiff_t>(to) * locked.pitch, source.width);
    }
}

// Whether a picture of that size stays within the load limit at the screen's
// depth (8 bits and below count as one byte a pixel).
bool WithinLoadLimit(int32_t width, int32_t height) {
    uint64_t bytesPerPixel = Screen().depth > 8 ? static_cast<uint64_t>(Screen().depth) / 8 : 1;
    return uint64_t(width) * uint64_t(height) * bytesPerPixel <= loadLimit;
}

}  // namespace

void SetSpriteLoadLimit(size_t bytes) {
    loadLimit = bytes;
}

intptr_t LoadSpriteFromMemory(intptr_t number, const void* picture, size_t length) {
    ScreenState& screen = Screen();
    auto* sprite = static_cast<SpriteRecord*>(AllocateObject(screen.sprites, number));
    if (!sprite) return 0;
    const auto* bytes = static_cast<const uint8_t*>(picture);

    SourcePicture source{};
    bool found = bytes && (IsBmpPicture(bytes, length) ? ReadBmp(bytes, length, &source)
                                                       : FindDecoded(bytes, length, &source));
    // Refused here, an accepted picture is handed back below.
    found = found && WithinLoadLimit(source.width, source.height);
    platform::Surface* surface =
        found ? CreateSpriteSurface(sprite, source.width, source.height, source.depth) : nullptr;
    bool rowsMade = !surface || (source.decodePending ? DecodeRows(&source)
                                 : source.expanded    ? MakeRowBuffer(&source)
                                                      : true);
    if (!rowsMade) {
        platform::ReleaseSurface(surface);
        surface = sprite->surface = nullptr;
    }
    if (!surface) {
        if (source.decodePending) AbandonDecoding();
        if (source.buffer) platform::HeapFree(ProgramHeap, source.buffer);
        // The number stays empty; an auto-numbered record goes at once.
        if (number == AutoNumber) FreeObject(screen.sprites, reinterpret_cast<intptr_t>(sprite));
        return 0;
    }

    platform::LockedSurface locked{};
    if (platform::Lock(surface, &locked) != platform::DD_OK) {
        // The sprite stays, with its pixels unset.
        if (source.buffer) platform::HeapFree(ProgramHeap, source.buffer);
        return 0;
    }
    Convert(source, locked);
    platform::Unlock(surface);
    platform::SetColorKey(surface, 0, 0);
    if (source.buffer) platform::HeapFree(ProgramHeap, source.buffer);
    return number == AutoNumber ? reinterpret_cast<intptr_t>(sprite)
                                : reinterpret_cast<intptr_t>(surface);
}
