// Small BMP pictures for the reader's tests and the fuzzers' seed corpus.
#pragma once

#include <algorithm>  // std::copy
#include <cstddef>    // std::ptrdiff_t
#include <cstdint>
#include <vector>

struct BmpPicture {
    int32_t width;
    int32_t height;
    uint16_t bits;
    uint32_t compression = 0;
    std::vector<uint8_t> palette;  // 4 bytes an entry: blue, green, red, 0
    std::vector<uint8_t> pixels;   // the pixel data as stored
};

inline void PutLittleEndian(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A file header, a 40-byte information header, the colour table and the pixels.
// The bytes are sized once and filled in place: appending to the vector makes
// GCC 12 at -O3 warn of writes out of bounds that never happen.
inline std::vector<uint8_t> WriteBmp(const BmpPicture& picture) {
    size_t pixelOffset = 54 + picture.palette.size();
    std::vector<uint8_t> out(pixelOffset + picture.pixels.size());
    out[0] = 'B';
    out[1] = 'M';
    PutLittleEndian(out, 2, static_cast<uint32_t>(pixelOffset + picture.pixels.size()), 4);
    PutLittleEndian(out, 10, static_cast<uint32_t>(pixelOffset), 4);
    PutLittleEndian(out, 14, 40, 4);
    PutLittleEndian(out, 18, static_cast<uint32_t>(picture.width), 4);
    PutLittleEndian(out, 22, static_cast<uint32_t>(picture.height), 4);
    PutLittleEndian(out, 26, 1, 2);
    PutLittleEndian(out, 28, picture.bits, 2);
    PutLittleEndian(out, 30, picture.compression, 4);
    std::copy(picture.palette.begin(), picture.palette.end(), out.begin() + 54);
    std::copy(picture.pixels.begin(), picture.pixels.end(),
              out.begin() + static_cast<std::ptrdiff_t>(pixelOffset));
    return out;
}

// Stored rows of `values` (one a pixel, row by row as stored, bottom row
// first), packed at the picture's bit count and padded to 4 bytes; 16, 24 and
// 32-bit values are stored little-endian.
inline std::vector<uint8_t> PackBmpRows(int32_t width, int32_t height, int bits,
                                        const std::vector<uint32_t>& values) {
    size_t rowLength = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    std::vector<uint8_t> out(rowLength * height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t v = values[static_cast<size_t>(y) * width + x];
            size_t row = y * rowLength;
            if (bits >= 8) {
                PutLittleEndian(out, row + x * (bits / 8), v, bits / 8);
            } else {
                size_t bit = static_cast<size_t>(x) * bits;
                out[row + bit / 8] |= static_cast<uint8_t>(v << (8 - bits - bit % 8));
            }
        }
    }
    return out;
}

// A colour table of `count` entries, each colour different.
inline std::vector<uint8_t> MakeBmpPalette(int count) {
    std::vector<uint8_t> palette(static_cast<size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        uint8_t* entry = palette.data() + static_cast<size_t>(i) * 4;
        entry[0] = static_cast<uint8_t>(i * 3 + 1);
        entry[1] = static_cast<uint8_t>(200 - i / 2);
        entry[2] = static_cast<uint8_t>(i ^ 0xA5);
        entry[3] = 0;
    }
    return palette;
}
