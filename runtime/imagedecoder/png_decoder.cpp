// png_decoder: the image decoder for PNG pictures, over libpng.
//
// Check recognises the signature and reads the header; Decode asks libpng to
// turn every colour type into 8-bit blue, green, red rows (with alpha last for
// the types that carry it) and reads them straight into the caller's buffer.
// One picture at a time: the libpng structures live from an accepting Check to
// the end of Decode. libpng reports errors through our error function, which
// jumps back to the Check or Decode that is running without printing anything;
// warnings are dropped. No single allocation of libpng's may exceed a few
// MiB: a chunk that declares more is refused before anything is allocated for
// it, however few bytes the picture really has. Depends on: the decoder
// registry, libpng (and zlib).
#include <png.h>

#include <cstdio>   // FILE, fread
#include <cstdlib>  // malloc, free

#include "runtime/imagedecoder/imagedecoder.h"

namespace {

constexpr int32_t kThreeBytes = 1;
constexpr int32_t kFourBytes = 2;

// The most libpng may take in one allocation. Its largest legitimate ones are
// a row of the widest picture a sprite takes (32767 pixels of 16-bit RGBA,
// 256 KiB) and its inflate state; text, profiles and other ancillary chunks
// beyond this are dropped. libpng's own chunk limit only warns, and then
// allocates the declared length anyway.
constexpr png_alloc_size_t kMaxPngAllocation = png_alloc_size_t{4} << 20;

struct PngDecoderState {
    png_structp read;  // null while idle
    png_infop info;
    // Memory data: the next byte to hand to libpng and how many remain.
    const uint8_t* cursor;
    size_t remaining;
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colourType;
};

PngDecoderState png;

[[noreturn]] void PngError(png_structp read, png_const_charp) {
    png_longjmp(read, 1);
}

void PngWarning(png_structp, png_const_charp) {}

png_voidp PngAllocate(png_structp, png_alloc_size_t size) {
    return size <= kMaxPngAllocation ? std::malloc(size) : nullptr;
}

void PngFree(png_structp, png_voidp memory) {
    std::free(memory);
}

void ReleasePng() {
    if (png.read) png_destroy_read_struct(&png.read, png.info ? &png.info : nullptr, nullptr);
    png.read = nullptr;
    png.info = nullptr;
}

// libpng's read function for memory data: hands out the bytes from the cursor
// and fails at the end of the data rather than read beyond it.
void PngReadFromMemory(png_structp read, png_bytep destination, size_t count) {
    if (count > png.remaining) png_error(read, "read past the end of the data");
    for (size_t i = 0; i < count; ++i) destination[i] = png.cursor[i];
    png.cursor += count;
    png.remaining -= count;
}

int32_t PngCheck(std::FILE* file, const char*, const uint8_t* data, size_t length) {
    // A picture accepted and never decoded is given up for the new one.
    ReleasePng();

    png_byte signature[8];
    if (file) {
        if (std::fread(signature, 1, sizeof signature, file) != sizeof signature) return 0;
    } else {
        if (!data || length < sizeof signature) return 0;
        for (size_t i = 0; i < sizeof signature; ++i) signature[i] = data[i];
    }
    if (png_sig_cmp(signature, 0, sizeof signature) != 0) return 0;

    png.read = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning,
                                        nullptr, PngAllocate, PngFree);
    if (!png.read) return 0;
    png_set_chunk_malloc_max(png.read, kMaxPngAllocation);
    if (setjmp(png_jmpbuf(png.read))) {
        ReleasePng();
        return 0;
    }
    if (file) {
        png_init_io(png.read, file);
        png_set_sig_bytes(png.read, sizeof signature);
    } else {
        // libpng reads the signature again from the first byte.
        png.cursor = data;
        png.remaining = length;
        png_set_read_fn(png.read, nullptr, PngReadFromMemory);
    }
    png.info = png_create_info_struct(png.read);
    if (!png.info) png_error(png.read, "out of memory");
    png_read_info(png.read, png.info);
    int interlace, compression, filter;
    png_get_IHDR(png.read, png.info, &png.width, &png.height, &png.bitDepth, &png.colourType,
                 &interlace, &compression, &filter);
    return (png.colourType & PNG_COLOR_MASK_ALPHA) ? kFourBytes : kThreeBytes;
}

int32_t PngDecode(uint8_t* buffer, int32_t pitch, int32_t) {
    if (!png.read) return 0;
    size_t pixelBytes = (png.colourType & PNG_COLOR_MASK_ALPHA) ? 4 : 3;
    if (!buffer || pitch < 0 || static_cast<size_t>(pitch) < png.width * pixelBytes) {
        ReleasePng();
        return 0;
    }
    if (setjmp(png_jmpbuf(png.read))) {
        // Damaged data: the rows not reached keep what the buffer held.
        ReleasePng();
        return 0;
    }
    switch (png.colourType) {
        case PNG_COLOR_TYPE_PALETTE:
            png_set_palette_to_rgb(png.read);
            png_set_strip_alpha(png.read);  // a transparency chunk adds no channel
            break;
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            if (png.bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png.read);
            png_set_gray_to_rgb(png.read);
            // Gray below 8 bits with a transparency chunk may come out of the
            // expansion with alpha; its rows must stay 3 bytes a pixel.
            if (png.colourType == PNG_COLOR_TYPE_GRAY) png_set_strip_alpha(png.read);
            break;
        default:
            break;
    }
    if (png.bitDepth == 16) png_set_strip_16(png.read);
    png_set_bgr(png.read);

    // An interlaced picture is read in 7 passes over every row, each pass
    // adding its own pixels to the rows already there.
    int passes = png_set_interlace_handling(png.read);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < png.height; ++y) {
            png_bytep row = buffer + static_cast<size_t>(y) * static_cast<size_t>(pitch);
            png_read_rows(png.read, &row, nullptr, 1);
        }
    }
    ReleasePng();
    return 1;
}

int32_t PngWidth() {
    return static_cast<int32_t>(png.width);
}
int32_t PngHeight() {
    return static_cast<int32_t>(png.height);
}

const ImageDecoder kPngDecoder = {PngCheck, PngDecode, PngWidth, PngHeight};

}  // namespace

int32_t RegisterPngDecoder() {
    if (IsImageDecoderAdded(&kPngDecoder)) return 1;
    return AddImageDecoder(&kPngDecoder);
}
