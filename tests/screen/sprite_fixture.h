// Sprite tests: a screen of any desktop format, pictures made in memory (BMP
// files of every depth, and a stand-in image decoder that delivers whatever
// rows a test gives it), and reading and writing single pixels of surfaces.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/display/display.h"
#include "runtime/imagedecoder/imagedecoder.h"
#include "runtime/screen/sprite.h"
#include "tests/screen/screen_fixture.h"

// A colour as 0xRRGGBB, with a fourth byte above it where a picture has one.
using Colours = std::vector<uint32_t>;

// A BMP file: `pixels` given top row first (palette indices up to 8 bits, the
// 16-bit word, or 0xAARRGGBB for 24 and 32 bits), stored bottom row first,
// each row padded to 4 bytes. `palette` entries are 0xRRGGBB.
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, int32_t bits,
                                    const Colours& pixels, const Colours& palette = {}) {
    auto put16 = [](std::vector<uint8_t>& out, uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](std::vector<uint8_t>& out, uint32_t v) {
        put16(out, v & 0xFFFF);
        put16(out, v >> 16);
    };
    size_t rowBits = static_cast<size_t>(width) * bits;
    size_t rowLength = (rowBits + 31) / 32 * 4;
    uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + static_cast<uint32_t>(rowLength * height));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bits));
    for (uint32_t field : {0u, 0u, 2677u, 2677u, 0u, 0u}) put32(out, field);
    for (uint32_t colour : palette) put32(out, colour & 0xFFFFFF);
    for (int32_t y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowLength, 0);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t v = pixels[static_cast<size_t>(y) * width + x];
            size_t bit = static_cast<size_t>(x) * bits;
            if (bits < 8)
                row[bit / 8] |= static_cast<uint8_t>(v << (8 - bits - bit % 8));
            else
                for (int32_t i = 0; i < bits / 8; ++i)
                    row[bit / 8 + i] = static_cast<uint8_t>(v >> (8 * i));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// An image decoder that takes data starting with "FAKE" and delivers the rows
// a test put in `rows` (blue, green, red and, for answer 2, a fourth byte;
// top row first). With `damagedAfter` >= 0 it writes only that many rows and
// reports damage.
struct FakePicture {
    int32_t answer = 1;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rows;  // width * (answer == 2 ? 4 : 3) bytes per row
    int32_t damagedAfter = -1;
    // What the loader did with it.
    bool open = false;  // between an accepting check and the decode
    int32_t decodes = 0;
    int32_t pitch = 0;
};

inline FakePicture& Fake() {
    static FakePicture fake;
    return fake;
}

inline const ImageDecoder kFakeDecoder = {
    [](std::FILE*, const char*, const uint8_t* data, size_t length) -> int32_t {
        if (!data || length < 4 || std::memcmp(data, "FAKE", 4) != 0) return 0;
        Fake().open = true;
        return Fake().answer;
    },
    [](uint8_t* buffer, int32_t pitch, int32_t) -> int32_t {
        FakePicture& fake = Fake();
        fake.open = false;
        ++fake.decodes;
        fake.pitch = pitch;
        if (!buffer) return 0;
        size_t rowBytes = static_cast<size_t>(fake.width) * (fake.answer == 2 ? 4 : 3);
        int32_t rows = fake.damagedAfter >= 0 ? fake.damagedAfter : fake.height;
        for (int32_t y = 0; y < rows; ++y)
            std::memcpy(buffer + static_cast<size_t>(y) * pitch, fake.rows.data() + y * rowBytes,
                        rowBytes);
        return fake.damagedAfter < 0;
    },
    [] { return Fake().width; },
    [] { return Fake().height; },
};

class SpriteTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Fake() = FakePicture{};
    }

    // A full screen of the desktop format `code` (1 to 7) at its depth.
    static void OpenFormat(int32_t code) {
        static constexpr int32_t kDepths[] = {8, 16, 16, 24, 24, 32, 32};
        ASSERT_TRUE(headless::SetDesktopPixelFormat(code));
        ASSERT_NE(OpenScreen(kWidth, kHeight, kDepths[code - 1], "Rockhail"), 0);
        ASSERT_EQ(ScreenPixelFormat(), code);
    }

    static SpriteRecord* Sprite(intptr_t number) {
        return static_cast<SpriteRecord*>(FindObject(Screen().sprites, number));
    }

    // The value of one pixel of a surface (its bytes, little-endian); the
    // surface is locked for the read.
    static uint32_t PixelOf(platform::Surface* surface, int32_t x, int32_t y) {
        platform::LockedSurface locked{};
        if (platform::Lock(surface, &locked) != platform::DD_OK) return 0xDEADBEEF;
        int32_t bytes = static_cast<int32_t>(locked.format.bits / 8);
        uint32_t value = 0;
        std::memcpy(&value, locked.pixels + static_cast<size_t>(y) * locked.pitch + x * bytes,
                    static_cast<size_t>(bytes));
        platform::Unlock(surface);
        return value;
    }

    // Every pixel of a surface, top row first.
    static std::vector<uint32_t> PixelsOf(platform::Surface* surface) {
        std::vector<uint32_t> values;
        platform::LockedSurface locked{};
        if (platform::Lock(surface, &locked) != platform::DD_OK) return values;
        int32_t bytes = static_cast<int32_t>(locked.format.bits / 8);
        for (int32_t y = 0; y < locked.height; ++y)
            for (int32_t x = 0; x < locked.width; ++x) {
                uint32_t value = 0;
                std::memcpy(&value,
                            locked.pixels + static_cast<size_t>(y) * locked.pitch + x * bytes,
                            static_cast<size_t>(bytes));
                values.push_back(value);
            }
        platform::Unlock(surface);
        return values;
    }

    // Writes pixel values (top row first) into a surface.
    static void SetPixels(platform::Surface* surface, const std::vector<uint32_t>& values) {
        platform::LockedSurface locked{};
        ASSERT_EQ(platform::Lock(surface, &locked), platform::DD_OK);
        int32_t bytes = static_cast<int32_t>(locked.format.bits / 8);
        for (int32_t y = 0; y < locked.height; ++y)
            for (int32_t x = 0; x < locked.width; ++x)
                std::memcpy(locked.pixels + static_cast<size_t>(y) * locked.pitch + x * bytes,
                            &values[static_cast<size_t>(y) * locked.width + x],
                            static_cast<size_t>(bytes));
        platform::Unlock(surface);
    }

    // A blank sprite given these pixels (top row first).
    static SpriteRecord* PaintedSprite(intptr_t number, int32_t width, int32_t height,
                                       const std::vector<uint32_t>& values) {
        if (!CreateBlankSprite(number, width, height)) return nullptr;
        SpriteRecord* sprite = Sprite(number);
        SetPixels(sprite->surface, values);
        return sprite;
    }
};
