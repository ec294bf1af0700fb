// The game's embedded assets: each committed file is exactly what the game's
// loaders rely on (kind, size, header fields, PNG chunk sequence), the pictures
// are drawn on black with no visible pixel that a screen would lose to the
// transparent colour, the sounds start and end silent without clipping, the
// program's block holds the files one after another in catalogue order, and
// the generator makes every file again, byte for byte.
#include <gtest/gtest.h>
#include <png.h>   // decoding the PNG pictures
#include <zlib.h>  // crc32 for the PNG chunks

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Picks which checker and which decoder each catalogue entry goes through in the tests below.
enum class Kind { kWav, kBmp, kPng };

// One row of the catalogue; fields that a kind does not use stay zero. Width and height serve BMP
// and PNG, the colour type and chunk list PNG only.
struct Entry {
    const char* name;
    Kind kind;
    size_t bytes;  // exact file size (WAV, BMP); PNG sizes are free
    int width;
    int height;
    int pngColourType;  // 2 RGB, 3 palette
    // The expected chunk names in file order. CheckPng compares the whole list, so an extra,
    // missing or reordered chunk fails.
    std::vector<std::string> chunks;
};

const std::vector<std::string> kColourSpaceRgb = {"IHDR", "sRGB", "gAMA", "cHRM", "IDAT", "IEND"};
const std::vector<std::string> kSplash = {"IHDR", "gAMA", "IDAT", "IEND"};

// Row i must describe the i-th embedded asset: the block test pairs kCatalogue[i] with
// kEmbeddedAssets[i], and the pixel test indexes this array with kAssetShip.
const Entry kCatalogue[] = {
    {"01_shot.wav", Kind::kWav, 41448, 0, 0, 0, {}},
    {"02_crash.wav", Kind::kWav, 100368, 0, 0, 0, {}},
    {"03_hit.wav", Kind::kWav, 44918, 0, 0, 0, {}},
    {"04_ship.png", Kind::kPng, 0, 29, 21, 3, {"IHDR", "PLTE", "IDAT", "IEND"}},
    {"05_rock01.bmp", Kind::kBmp, 1478, 18, 20, 0, {}},
    {"06_rock02.bmp", Kind::kBmp, 1478, 17, 20, 0, {}},
    {"07_rock03.bmp", Kind::kBmp, 1478, 19, 20, 0, {}},
    {"08_rock04.bmp", Kind::kBmp, 1478, 19, 20, 0, {}},
    {"09_rock05.bmp", Kind::kBmp, 1478, 19, 20, 0, {}},
    {"10_rock06.bmp", Kind::kBmp, 1478, 17, 20, 0, {}},
    {"11_rock07.bmp", Kind::kBmp, 1478, 18, 20, 0, {}},
    {"12_rock08.bmp", Kind::kBmp, 1458, 19, 19, 0, {}},
    {"13_rock09.bmp", Kind::kBmp, 1478, 17, 20, 0, {}},
    {"14_rock10.bmp", Kind::kBmp, 1478, 19, 20, 0, {}},
    {"15_explosion01.bmp", Kind::kBmp, 2302, 34, 34, 0, {}},
    {"16_explosion02.bmp", Kind::kBmp, 2302, 34, 34, 0, {}},
    {"17_explosion03.bmp", Kind::kBmp, 2302, 34, 34, 0, {}},
    {"18_explosion04.bmp", Kind::kBmp, 2302, 34, 34, 0, {}},
    {"19_fifty.png", Kind::kPng, 0, 16, 8, 3, {"IHDR", "gAMA", "PLTE", "IDAT", "IEND"}},
    {"20_clock.png", Kind::kPng, 0, 17, 15, 2, kColourSpaceRgb},
    {"21_skull.png", Kind::kPng, 0, 18, 20, 2, kColourSpaceRgb},
    {"22_stop.png", Kind::kPng, 0, 20, 14, 2, kColourSpaceRgb},
    {"23_logo.png",
     Kind::kPng,
     0,
     185,
     28,
     3,
     {"IHDR", "sRGB", "gAMA", "cHRM", "PLTE", "IDAT", "IEND"}},
    {"24_splash01.png", Kind::kPng, 0, 15, 6, 2, kSplash},
    {"25_splash02.png", Kind::kPng, 0, 15, 6, 2, kSplash},
    {"26_splash03.png", Kind::kPng, 0, 15, 6, 2, kSplash},
    {"27_splash04.png", Kind::kPng, 0, 15, 6, 2, kSplash},
};
// A file added to or dropped from the embedded table fails the build here until the catalogue
// matches.
static_assert(std::size(kCatalogue) == kEmbeddedAssetCount);

// Reads the whole file as raw bytes. A file that cannot be opened comes back empty, and the
// callers' size assertions then fail.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ASSETS_DIR is supplied by the build; names are looked up directly under it.
Bytes Committed(const Entry& e) {
    return ReadFile(std::filesystem::path(ASSETS_DIR) / e.name);
}

// Little-endian read; the caller keeps at + 1 inside the vector.
uint32_t Le16(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
}
// Two 16-bit halves, low first: bytes 0x44 0xAC 0x00 0x00 give 0xAC44 = 44100.
uint32_t Le32(const Bytes& b, size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}
// Big-endian, as PNG stores chunk lengths, CRCs and IHDR sizes.
uint32_t Be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
std::string Tag(const Bytes& b, size_t at) {
    return std::string(b.begin() + long(at), b.begin() + long(at) + 4);
}

// Expects the 44-byte header of a plain PCM file: RIFF, one 16-byte fmt chunk, then the data chunk
// straight after. The RIFF size is the file less 8 bytes, the data size the file less 44. A byte
// rate of 44100 is 22050 Hz times the block alignment of 2 that 16-bit mono gives.
void CheckWav(const Entry& e, const Bytes& f) {
    // An ASSERT failure returns from this helper at once, before any fixed-offset read.
    ASSERT_EQ(f.size(), e.bytes);
    EXPECT_EQ(Tag(f, 0), "RIFF");
    EXPECT_EQ(Le32(f, 4), f.size() - 8);
    EXPECT_EQ(Tag(f, 8), "WAVE");
    EXPECT_EQ(Tag(f, 12), "fmt ");
    EXPECT_EQ(Le32(f, 16), 16u);
    EXPECT_EQ(Le16(f, 20), 1u);  // PCM
    EXPECT_EQ(Le16(f, 22), 1u);  // mono
    EXPECT_EQ(Le32(f, 24), 22050u);
    EXPECT_EQ(Le32(f, 28), 44100u);
    EXPECT_EQ(Le16(f, 32), 2u);
    EXPECT_EQ(Le16(f, 34), 16u);
    EXPECT_EQ(Tag(f, 36), "data");
    EXPECT_EQ(Le32(f, 40), f.size() - 44);
}

// Expects an uncompressed 8-bit BMP with a full palette: 14-byte file header plus 40-byte info
// header give 54, and 256 four-byte entries bring the pixels to 1078.
void CheckBmp(const Entry& e, const Bytes& f) {
    ASSERT_EQ(f.size(), e.bytes);
    // Rows are padded to a multiple of 4 bytes. Widths 17 to 19 all give 20: 1078 + 20 * 20 =
    // 1478, and 19 rows (rock08) give 1458. Width 34 gives 36: 1078 + 36 * 34 = 2302.
    const uint32_t rowBytes = (uint32_t(e.width) + 3) & ~3u;
    EXPECT_EQ(f.size(), 1078 + rowBytes * uint32_t(e.height));
    EXPECT_EQ(Tag(f, 0).substr(0, 2), "BM");
    EXPECT_EQ(Le32(f, 2), f.size());
    EXPECT_EQ(Le32(f, 6), 0u);  // the two reserved words
    EXPECT_EQ(Le32(f, 10), 1078u);
    EXPECT_EQ(Le32(f, 14), 40u);
    EXPECT_EQ(int32_t(Le32(f, 18)), e.width);
    EXPECT_EQ(int32_t(Le32(f, 22)), e.height);  // positive: bottom row first
    EXPECT_EQ(Le16(f, 26), 1u);
    EXPECT_EQ(Le16(f, 28), 8u);
    EXPECT_EQ(Le32(f, 30), 0u);  // no compression
    EXPECT_EQ(Le32(f, 34), 0u);  // image size
    // Offsets 38 and 42 are the horizontal and vertical resolution fields; both must carry the
    // value the committed files have.
    EXPECT_EQ(Le32(f, 38), 2677u);
    EXPECT_EQ(Le32(f, 42), 2677u);
    EXPECT_EQ(Le32(f, 46), 0u);  // colours used
    EXPECT_EQ(Le32(f, 50), 0u);  // colours important
    // The fourth byte of each palette entry is reserved and must be zero.
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(f[54 + i * 4 + 3], 0) << "palette entry " << i;
    // Index 0 is black: the transparent pixel value on an 8-bit screen too.
    EXPECT_EQ(Le32(f, 54) & 0xFFFFFF, 0u);
}

// Walks the chunks after the signature. Each chunk is a 4-byte length, a 4-byte name, the data and
// a 4-byte CRC, so it takes 12 + length bytes.
void CheckPng(const Entry& e, const Bytes& f) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(f.size(), 8u);
    ASSERT_TRUE(std::equal(kSignature, kSignature + 8, f.begin()));
    std::vector<std::string> chunks;
    size_t at = 8;
    // The walk stops when fewer than 12 bytes remain; any such leftover then fails the check after
    // the loop.
    while (at + 12 <= f.size()) {
        const uint32_t length = Be32(f, at);
        // Keeps the CRC read below inside the file.
        ASSERT_LE(at + 12 + length, f.size());
        const std::string name = Tag(f, at + 4);
        // The CRC covers the name and the data (length + 4 bytes), starting from zlib's seed 0.
        EXPECT_EQ(Be32(f, at + 8 + length), crc32(0, f.data() + at + 4, length + 4))
            << name << " CRC";
        if (name == "IHDR") {
            // Within the chunk's data, width is at 0, height at 4, bit depth at 8, colour type at
            // 9 and the interlace method at 12; those data offsets plus 8 give the ones read here.
            ASSERT_EQ(length, 13u);
            EXPECT_EQ(int(Be32(f, at + 8)), e.width);
            EXPECT_EQ(int(Be32(f, at + 12)), e.height);
            EXPECT_EQ(f[at + 16], 8);  // bit depth
            EXPECT_EQ(f[at + 17], e.pngColourType);
            EXPECT_EQ(f[at + 20], 0);  // not interlaced
        }
        chunks.push_back(name);
        at += 12 + length;
    }
    EXPECT_EQ(at, f.size()) << "bytes after the last chunk";
    EXPECT_EQ(chunks, e.chunks);
}

// The common decoded form, so the pixel test treats BMP and PNG alike; ok stays false when
// decoding fails.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // top row first
    bool ok = false;
};

// 8-bit BMP through its palette, bottom row first as stored.
Picture DecodeBmp(const Bytes& f) {
    Picture p;
    p.width = int(Le32(f, 18));
    p.height = int(Le32(f, 22));
    const size_t rowBytes = (size_t(p.width) + 3) & ~size_t(3);
    for (int y = 0; y < p.height; ++y) {
        // Stored rows run bottom-up, so output row y comes from stored row height - 1 - y. With
        // height 20, row 0 comes from 1078 + 19 * rowBytes.
        const size_t row = 1078 + size_t(p.height - 1 - y) * rowBytes;
        for (int x = 0; x < p.width; ++x) {
            // The entry is stored blue, green, red, so the bytes are reversed into RGB order.
            const size_t entry = 54 + size_t(f[row + size_t(x)]) * 4;
            p.rgb.insert(p.rgb.end(), {f[entry + 2], f[entry + 1], f[entry]});
        }
    }
    p.ok = true;
    return p;
}

// The cursor handed to libpng as its I/O pointer, so the decoder reads from memory instead of a
// file.
struct MemoryReader {
    const Bytes* data;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // png_error long-jumps back to the setjmp in DecodePng, so a truncated file yields a Picture
    // with ok false.
    if (reader->at + count > reader->data->size()) png_error(png, "read past the end");
    std::copy_n(reader->data->begin() + long(reader->at), count, out);
    reader->at += count;
}

// As the game's decoder sees it: palettes expanded, no gamma applied.
Picture DecodePng(const Bytes& f) {
    Picture p;
    MemoryReader reader{&f, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Any libpng error lands here; both structures are freed and the default Picture (ok false) is
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Picture{};
    }
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    // After expansion a palette picture also delivers 3 bytes per pixel, as colour type 2 already
    // does at depth 8. The buffer size below relies on that.
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    png_read_update_info(png, info);
    p.width = int(png_get_image_width(png, info));
    p.height = int(png_get_image_height(png, info));
    p.rgb.resize(size_t(p.width * p.height * 3));
    std::vector<png_bytep> rows;
    // One row pointer per row into the single buffer, top row first.
    for (int y = 0; y < p.height; ++y) rows.push_back(p.rgb.data() + size_t(y * p.width * 3));
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    p.ok = true;
    return p;
}

TEST(AssetCatalogue, CommittedFilesHaveTheCataloguedFormats) {
    for (const Entry& e : kCatalogue) {
        SCOPED_TRACE(e.name);
        const Bytes f = Committed(e);
        // 54 bytes cover the fixed headers that CheckWav (up to byte 43) and CheckBmp (up to byte
        // 53) read before looking any further.
        ASSERT_GE(f.size(), 54u);
        switch (e.kind) {
            case Kind::kWav:
                CheckWav(e, f);
                break;
            case Kind::kBmp:
                CheckBmp(e, f);
                break;
            case Kind::kPng:
                CheckPng(e, f);
                break;
        }
    }
}

TEST(AssetCatalogue, PicturesAreOnBlackAndEveryVisiblePixelStaysVisible) {
    for (const Entry& e : kCatalogue) {
        if (e.kind == Kind::kWav) continue;
        SCOPED_TRACE(e.name);
        const Bytes f = Committed(e);
        const Picture p = e.kind == Kind::kBmp ? DecodeBmp(f) : DecodePng(f);
        ASSERT_TRUE(p.ok);
        ASSERT_EQ(p.width, e.width);
        ASSERT_EQ(p.height, e.height);
        int visible = 0;
        int background = 0;
        for (size_t i = 0; i < p.rgb.size(); i += 3) {
            const uint8_t r = p.rgb[i], g = p.rgb[i + 1], b = p.rgb[i + 2];
            // Pure black is the transparent colour and counts as background.
            if (r == 0 && g == 0 && b == 0) {
                ++background;
                continue;
            }
            ++visible;
            // A 16-bit screen keeps the top 5 bits of red and blue: a colour
            // with none of them set would become the transparent value 0.
            EXPECT_TRUE((r >> 3) || (g >> 3) || (b >> 3))
                << "pixel " << i / 3 << " (" << int(r) << ", " << int(g) << ", " << int(b)
                << ") is too dark";
        }
        EXPECT_GT(visible, 0);
        EXPECT_GT(background, 0);
        // For a BMP the palette index matters as well as the colour, so the stored indices are
        // checked too.
        if (e.kind == Kind::kBmp) {
            // On an 8-bit screen only index 0 is transparent: black must be index 0.
            const size_t rowBytes = (size_t(e.width) + 3) & ~size_t(3);
            for (int y = 0; y < e.height; ++y) {
                for (int x = 0; x < e.width; ++x) {
                    // Stored row order does not matter here, since every pixel is checked.
                    const uint8_t index = f[1078 + size_t(y) * rowBytes + size_t(x)];
                    if (index == 0) continue;
                    // Any index other than 0 must map to a colour that is not black, so black can
                    // only come from index 0.
                    EXPECT_NE(Le32(f, 54 + index * 4u) & 0xFFFFFF, 0u) << "index " << int(index);
                }
            }
        }
    }
    // The ship's corners are transparent, so that a rock grazing its bounding
    // box does not count as a hit.
    const Picture ship = DecodePng(Committed(kCatalogue[kAssetShip]));
    // The flat indices of the four corners. For the 29 x 21 ship they are 0, 28, 20 * 29 = 580 and
    // 21 * 29 - 1 = 608.
    for (int corner :
         {0, ship.width - 1, (ship.height - 1) * ship.width, ship.height * ship.width - 1}) {
        const size_t i = size_t(corner) * 3;
        EXPECT_EQ(ship.rgb[i] | ship.rgb[i + 1] | ship.rgb[i + 2], 0)
            << "ship corner pixel " << corner;
    }
}

TEST(AssetCatalogue, SoundsFadeInAndOutAndPeakHighWithoutClipping) {
    for (const Entry& e : kCatalogue) {
        if (e.kind != Kind::kWav) continue;
        SCOPED_TRACE(e.name);
        const Bytes f = Committed(e);
        std::vector<int> samples;
        // Samples start after the 44-byte header; the cast to int16_t gives their sign.
        for (size_t at = 44; at + 1 < f.size(); at += 2) samples.push_back(int16_t(Le16(f, at)));
        ASSERT_FALSE(samples.empty());
        int peak = 0;
        for (int s : samples) peak = std::max(peak, std::abs(s));
        EXPECT_GE(peak, 23197);  // -3 dB: loud enough next to the others
        EXPECT_LT(peak, 32767);  // never at full scale, which would mean clipping
        // No click: the waveform rises from and returns to silence.
        EXPECT_LE(std::abs(samples.front()), 16);
        EXPECT_LE(std::abs(samples.back()), 16);
        // The first 11 samples, about half a millisecond at 22050 Hz, stay small: the fade-in has
        // to start gently.
        for (size_t i = 0; i < 11; ++i) EXPECT_LE(std::abs(samples[i]), 2000) << "sample " << i;
    }
}

// Each asset must start exactly where the previous one ended, with no gap or padding, and the last
// must end at the block's end.
TEST(AssetCatalogue, BlockHoldsTheCommittedFilesOneAfterAnotherInOrder) {
    const uint8_t* next = kEmbeddedAssetBlock;
    for (size_t i = 0; i < kEmbeddedAssetCount; ++i) {
        const EmbeddedAsset& asset = kEmbeddedAssets[i];
        SCOPED_TRACE(kCatalogue[i].name);
        EXPECT_STREQ(asset.name, kCatalogue[i].name);
        EXPECT_EQ(asset.data, next);
        const Bytes f = Committed(kCatalogue[i]);
        ASSERT_EQ(asset.size, f.size());
        EXPECT_TRUE(std::equal(f.begin(), f.end(), asset.data));
        next = asset.data + asset.size;
    }
    EXPECT_EQ(next, kEmbeddedAssetBlock + kEmbeddedAssetBlockSize);
}

TEST(AssetGenerator, ReproducesTheCommittedFilesByteForByte) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the XXXXXX in place, so the pattern is kept in a writable string.
    std::string pattern = (fs::temp_directory_path() / "assetgen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string command = std::string("'") + ASSETGEN_PATH + "' '" + dir.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    size_t made = 0;
    // Counting everything the generator wrote catches files that the catalogue does not list.
    for ([[maybe_unused]] const auto& file : fs::directory_iterator(dir)) ++made;
    EXPECT_EQ(made, kEmbeddedAssetCount);
    for (const Entry& e : kCatalogue) {
        const Bytes again = ReadFile(dir / e.name);
        EXPECT_TRUE(again == Committed(e)) << e.name << " differs from the committed file";
    }
    fs::remove_all(dir);
}

// The desktop icons, made beside the catalogue and not part of it: the same
// generator makes them again, byte for byte, each square at its size.
TEST(AssetGenerator, ReproducesTheCommittedIconsByteForByte) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "assetgen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // The icons directory is created before the generator runs and is passed to it after --icons.
    fs::create_directory(dir / "icons");
    const std::string command = std::string("'") + ASSETGEN_PATH + "' '" + dir.string() +
                                "' --icons '" + (dir / "icons").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    size_t made = 0;
    for ([[maybe_unused]] const auto& file : fs::directory_iterator(dir / "icons")) ++made;
    EXPECT_EQ(made, 6u);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string name = "rockhail-" + std::to_string(size) + ".png";
        const Bytes committed = ReadFile(fs::path(ICONS_DIR) / name);
        ASSERT_GT(committed.size(), 24u) << name;
        // The PNG header's width and height, big-endian at bytes 16 and 20.
        EXPECT_EQ(committed[18] << 8 | committed[19], size) << name;
        // Only the low two bytes of each 32-bit field are compared; that is enough for every size
        // up to 256.
        EXPECT_EQ(committed[22] << 8 | committed[23], size) << name;
        EXPECT_TRUE(ReadFile(dir / "icons" / name) == committed) << name << " differs";
    }
    fs::remove_all(dir);
}

}  // namespace
