// Small PNG pictures written with libpng, for the decoder's tests and the
// fuzzers' seed corpus.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

struct PngPicture {
    uint32_t width;
    uint32_t height;
    int colourType;  // PNG_COLOR_TYPE_*
    int bitDepth;
    bool interlaced;
    // width * height * channels samples, row by row, each below 1 << bitDepth
    // (palette indices for colour type 3).
    std::vector<uint16_t> samples;
    std::vector<png_color> palette;      // colour type 3
    std::vector<png_byte> paletteAlpha;  // a transparency chunk for colour type 3
    bool grayKey = false;                // a transparency chunk for colour type 0
    uint16_t grayKeyValue = 0;
    size_t imageChunkSize = 0;  // non-zero: image data split into chunks of this size
};

inline int PngChannels(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 1;
    }
}

// Samples packed as PNG stores them: below 8 bits the leftmost pixel in the
// high bits, 16 bits big-endian.
inline std::vector<std::vector<png_byte>> PackPngRows(const PngPicture& picture) {
    int channels = PngChannels(picture.colourType);
    size_t perRow = picture.width * channels;
    size_t rowBytes = (perRow * picture.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(picture.height, std::vector<png_byte>(rowBytes));
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (size_t i = 0; i < perRow; ++i) {
            uint16_t v = picture.samples[y * perRow + i];
            png_byte* row = rows[y].data();
            if (picture.bitDepth == 16) {
                row[2 * i] = static_cast<png_byte>(v >> 8);
                row[2 * i + 1] = static_cast<png_byte>(v);
            } else if (picture.bitDepth == 8) {
                row[i] = static_cast<png_byte>(v);
            } else {
                size_t bit = i * picture.bitDepth;
                int shift = 8 - picture.bitDepth - static_cast<int>(bit % 8);
                row[bit / 8] |= static_cast<png_byte>(v << shift);
            }
        }
    }
    return rows;
}

inline void AppendPngBytes(png_structp write, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(write));
    out->insert(out->end(), data, data + length);
}

inline void FlushPng(png_structp) {}

// Writes the picture's file into `out`; false if libpng refused it.
inline bool WritePngInto(const PngPicture& picture, std::vector<png_byte*>& rowPointers,
                         std::vector<uint8_t>* out) {
    png_structp write = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(write);
    if (setjmp(png_jmpbuf(write))) {
        png_destroy_write_struct(&write, &info);
        return false;
    }
    png_set_write_fn(write, out, AppendPngBytes, FlushPng);
    if (picture.imageChunkSize) png_set_compression_buffer_size(write, picture.imageChunkSize);
    png_set_IHDR(write, info, picture.width, picture.height, picture.bitDepth, picture.colourType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty()) {
        png_set_PLTE(write, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
    }
    if (!picture.paletteAlpha.empty()) {
        png_set_tRNS(write, info, picture.paletteAlpha.data(),
                     static_cast<int>(picture.paletteAlpha.size()), nullptr);
    }
    if (picture.grayKey) {
        png_color_16 key = {};
        key.gray = picture.grayKeyValue;
        png_set_tRNS(write, info, nullptr, 0, &key);
    }
    png_write_info(write, info);
    png_write_image(write, rowPointers.data());
    png_write_end(write, info);
    png_destroy_write_struct(&write, &info);
    return true;
}

inline std::vector<uint8_t> WritePng(const PngPicture& picture) {
    std::vector<std::vector<png_byte>> rows = PackPngRows(picture);
    std::vector<png_byte*> rowPointers;
    for (auto& row : rows) rowPointers.push_back(row.data());
    std::vector<uint8_t> out;
    if (!WritePngInto(picture, rowPointers, &out)) out.clear();
    return out;
}

// A picture of the given kind whose samples run through the values the depth
// allows, different in every row; palettes get as many colours as the depth
// can index.
inline PngPicture MakePngPicture(int colourType, int bitDepth, uint32_t width, uint32_t height,
                                 bool interlaced) {
    PngPicture picture{width, height, colourType, bitDepth, interlaced, {}, {}, {}};
    size_t count = static_cast<size_t>(width) * height * PngChannels(colourType);
    uint32_t limit = 1u << bitDepth;
    uint32_t state = 12345u + static_cast<uint32_t>(colourType * 31 + bitDepth);
    for (size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        picture.samples.push_back(static_cast<uint16_t>((state >> 8) % limit));
    }
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        for (uint32_t i = 0; i < limit; ++i) {
            picture.palette.push_back({static_cast<png_byte>(i * 7 + 1),
                                       static_cast<png_byte>(255 - i),
                                       static_cast<png_byte>(i ^ 0x5A)});
        }
    }
    return picture;
}
