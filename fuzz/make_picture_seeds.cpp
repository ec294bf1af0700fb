// Writes the seed pictures of the BMP and PNG fuzzers, made with the unit
// tests' own fixture writers: every BMP depth and the run-length escapes, every
// PNG colour type at its depths, interlaced, with transparency chunks and with
// the image data in small chunks. Usage: make_picture_seeds <directory>; the
// pictures go to <directory>/bmp and <directory>/png.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/imagedecoder/png_fixture.h"
#include "tests/screen/bmp_fixture.h"

namespace {

// Returns false when the file cannot be opened, when fewer bytes are written than asked, or when
// closing fails; the file is closed even after a short write, so no handle is left open.
bool Save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// Spreads the index over the depth's range: i times 2654435761 in size_t, shifted right by 7, cut
// to 32 bits and masked to `bits` bits. For i = 1 and 4 bits that is 20737779, whose low 4 bits
// give 3. At 32 bits the mask is written out, since 1u << 32 is undefined.
std::vector<uint32_t> Values(size_t count, int bits) {
    std::vector<uint32_t> values;
    for (size_t i = 0; i < count; ++i) {
        values.push_back(static_cast<uint32_t>(i * 2654435761u >> 7) &
                         (bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1));
    }
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 marks wrong usage, apart from 1 for a seed that could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    std::filesystem::path bmpDir = std::filesystem::path(argv[1]) / "bmp";
    std::filesystem::path pngDir = std::filesystem::path(argv[1]) / "png";
    std::filesystem::create_directories(bmpDir);
    std::filesystem::create_directories(pngDir);
    bool ok = true;

    struct Plain {
        int bits;
        int32_t width;
        int32_t height;
    };
    // One plain picture for each depth; widths such as 10 at 1 bit or 5 at 16 bits leave rows that
    // need padding.
    for (Plain p : {Plain{1, 10, 3}, Plain{4, 5, 3}, Plain{8, 18, 2}, Plain{16, 5, 3},
                    Plain{24, 7, 2}, Plain{32, 3, 2}}) {
        BmpPicture picture{p.width, p.height, static_cast<uint16_t>(p.bits), 0, {}, {}};
        // Only depths up to 8 bits get a palette, of 1 << bits entries: 2, 16 or 256.
        if (p.bits <= 8) picture.palette = MakeBmpPalette(1 << p.bits);
        picture.pixels = PackBmpRows(p.width, p.height, p.bits,
                                     Values(static_cast<size_t>(p.width) * p.height, p.bits));
        ok &= Save(bmpDir / ("plain" + std::to_string(p.bits) + ".bmp"), WriteBmp(picture));
    }
    // The pixel bytes here are an already encoded run-length stream rather than packed rows; the
    // fourth field follows the BMP compression codes, 1 for 8-bit and 2 for 4-bit run length,
    // where the plain pictures give 0.
    BmpPicture runLength8{
        8, 4, 8, 1, MakeBmpPalette(16), {3, 5, 0, 3, 7, 8, 9, 0, 0,  0,  2,  1,  0, 2,
                                         3, 1, 2, 4, 0, 0, 0, 4, 10, 11, 12, 13, 0, 1}};
    ok &= Save(bmpDir / "runlength8.bmp", WriteBmp(runLength8));
    BmpPicture runLength4{4, 2, 4, 2, MakeBmpPalette(16), {4, 0x12, 0, 0, 4, 0x34, 0, 1}};
    ok &= Save(bmpDir / "runlength4.bmp", WriteBmp(runLength4));

    struct Kind {
        int colourType;
        int bitDepth;
    };
    const Kind kinds[] = {{PNG_COLOR_TYPE_GRAY, 1},        {PNG_COLOR_TYPE_GRAY, 2},
                          {PNG_COLOR_TYPE_GRAY, 4},        {PNG_COLOR_TYPE_GRAY, 8},
                          {PNG_COLOR_TYPE_GRAY, 16},       {PNG_COLOR_TYPE_RGB, 8},
                          {PNG_COLOR_TYPE_RGB, 16},        {PNG_COLOR_TYPE_PALETTE, 1},
                          {PNG_COLOR_TYPE_PALETTE, 2},     {PNG_COLOR_TYPE_PALETTE, 4},
                          {PNG_COLOR_TYPE_PALETTE, 8},     {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
                          {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGB_ALPHA, 8},
                          {PNG_COLOR_TYPE_RGB_ALPHA, 16}};
    for (const Kind& kind : kinds) {
        // Interlaced only for the 8-bit kinds, to keep the corpus small.
        for (bool interlaced : {false, true}) {
            // Of the 15 kinds, five are 8-bit, so the loop writes 15 plain and 5 interlaced PNGs.
            if (interlaced && kind.bitDepth != 8) continue;
            PngPicture picture = MakePngPicture(kind.colourType, kind.bitDepth, 7, 5, interlaced);
            // For example, a palette picture at 8 bits, interlaced, is named
            // type3_8_interlaced.png.
            std::string name = "type" + std::to_string(kind.colourType) + "_" +
                               std::to_string(kind.bitDepth) + (interlaced ? "_interlaced" : "") +
                               ".png";
            ok &= Save(pngDir / name, WritePng(picture));
        }
    }
    PngPicture palette = MakePngPicture(PNG_COLOR_TYPE_PALETTE, 4, 9, 5, false);
    palette.paletteAlpha = {0, 128, 255, 7};
    ok &= Save(pngDir / "palette_trns.png", WritePng(palette));
    PngPicture gray = MakePngPicture(PNG_COLOR_TYPE_GRAY, 2, 9, 5, false);
    gray.grayKey = true;
    gray.grayKeyValue = 1;
    ok &= Save(pngDir / "gray2_trns.png", WritePng(gray));
    PngPicture chunked = MakePngPicture(PNG_COLOR_TYPE_RGB, 8, 12, 9, false);
    // A chunk size of 64 bytes splits the image data of this 12 by 9 RGB picture over several
    // chunks.
    chunked.imageChunkSize = 64;
    ok &= Save(pngDir / "rgb_small_chunks.png", WritePng(chunked));

    // `ok` is combined with &= after each save, so one failed write does not stop the remaining
    // seeds from being written.
    if (!ok) std::fprintf(stderr, "%s: could not write every seed\n", argv[0]);
    return ok ? 0 : 1;
}
