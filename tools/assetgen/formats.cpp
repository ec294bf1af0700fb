// File encoders. PNG goes through libpng (zlib for the deflate stream); the
// other two are written field by field.
#include "formats.h"

#include <png.h>  // PNG writing

#include <csetjmp>
#include <map>

namespace assetgen {

namespace {

void Put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

// Colours in order of first appearance, black always first.
std::vector<Rgb> CollectPalette(const Image& image) {
    std::vector<Rgb> palette{Rgb{}};
    std::map<uint32_t, size_t> seen{{0u, 0}};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb c = image.Get(x, y);
            const uint32_t key = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16;
            if (seen.emplace(key, palette.size()).second) palette.push_back(c);
        }
    }
    return palette;
}

size_t PaletteIndex(const std::vector<Rgb>& palette, Rgb c) {
    for (size_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == c) return i;
    }
    return 0;
}

void AppendToBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

Bytes BigEndian32(std::initializer_list<uint32_t> values) {
    Bytes out;
    for (uint32_t v : values) {
        out.push_back(uint8_t(v >> 24));
        out.push_back(uint8_t(v >> 16));
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }
    return out;
}

// The colour-space chunks, with the values the sRGB standard prescribes.
bool ColourSpaceChunk(const std::string& name, Bytes& body) {
    if (name == "sRGB") {
        body = {0};  // perceptual rendering intent
    } else if (name == "gAMA") {
        body = BigEndian32({45455});
    } else if (name == "cHRM") {
        body = BigEndian32({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000});
    } else {
        return false;
    }
    return true;
}

}  // namespace

Bytes EncodeWav(const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);
    Put16(out, 2);   // block alignment
    Put16(out, 16);  // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, uint16_t(s));
    return out;
}

Bytes EncodeBmp8(const Image& image) {
    const std::vector<Rgb> palette = CollectPalette(image);
    if (palette.size() > 256) return {};
    const uint32_t rowBytes = uint32_t(image.Width() + 3) & ~3u;
    const uint32_t pixelOffset = 14 + 40 + 256 * 4;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixelOffset + rowBytes * uint32_t(image.Height()));
    Put32(out, 0);  // two reserved words
    Put32(out, pixelOffset);
    Put32(out, 40);
    Put32(out, uint32_t(image.Width()));
    Put32(out, uint32_t(image.Height()));  // positive: bottom row first
    Put16(out, 1);                         // planes
    Put16(out, 8);                         // bits per pixel
    Put32(out, 0);                         // no compression
    Put32(out, 0);                         // image size, may be 0 when uncompressed
    Put32(out, 2677);                      // 68 dots per inch, both ways
    Put32(out, 2677);
    Put32(out, 0);  // colours used: all 256
    Put32(out, 0);  // all important
    for (size_t i = 0; i < 256; ++i) {
        const Rgb c = i < palette.size() ? palette[i] : Rgb{};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            out.push_back(uint8_t(PaletteIndex(palette, image.Get(x, y))));
        }
        for (uint32_t x = uint32_t(image.Width()); x < rowBytes; ++x) out.push_back(0);
    }
    return out;
}

Bytes EncodePng(const Image& image, PngColour colour, const std::vector<std::string>& chunks) {
    const bool paletted = colour == PngColour::kPalette;
    // Check the order up front so that libpng is only asked for what it can do:
    // IHDR, colour-space chunks, PLTE exactly when paletted, IDAT, IEND.
    std::vector<std::string> colourSpace;
    {
        size_t i = 0;
        if (chunks.size() < 3 || chunks[i++] != "IHDR") return {};
        Bytes unused;
        while (i < chunks.size() && ColourSpaceChunk(chunks[i], unused))
            colourSpace.push_back(chunks[i++]);
        if (paletted && (i >= chunks.size() || chunks[i++] != "PLTE")) return {};
        if (i + 2 != chunks.size() || chunks[i] != "IDAT" || chunks[i + 1] != "IEND") return {};
    }

    std::vector<Rgb> palette;
    if (paletted) {
        palette = CollectPalette(image);
        if (palette.size() > 256) return {};
    }
    std::vector<Bytes> rows(size_t(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        Bytes& row = rows[size_t(y)];
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb c = image.Get(x, y);
            if (paletted) {
                row.push_back(uint8_t(PaletteIndex(palette, c)));
            } else {
                row.insert(row.end(), {c.r, c.g, c.b});
            }
        }
    }
    std::vector<png_color> plte;
    for (const Rgb& c : palette) plte.push_back(png_color{c.r, c.g, c.b});
    std::vector<png_bytep> rowPointers;
    for (Bytes& row : rows) rowPointers.push_back(row.data());
    std::vector<Bytes> bodies;
    for (const std::string& name : colourSpace) {
        bodies.emplace_back();
        ColourSpaceChunk(name, bodies.back());
    }

    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToBytes, NoFlush);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, paletted ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_set_IHDR(png, info, png_uint_32(image.Width()), png_uint_32(image.Height()), 8,
                 paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (paletted) png_set_PLTE(png, info, plte.data(), int(plte.size()));
    // libpng has a fixed order of its own for the colour-space chunks; writing
    // them by hand between IHDR and PLTE keeps the order we were given.
    png_write_info_before_PLTE(png, info);
    for (size_t i = 0; i < colourSpace.size(); ++i) {
        png_write_chunk(png, reinterpret_cast<png_const_bytep>(colourSpace[i].c_str()),
                        bodies[i].data(), bodies[i].size());
    }
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace assetgen
