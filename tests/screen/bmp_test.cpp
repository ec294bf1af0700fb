// The BMP reader: header checks against the data, expansion of 1, 4 and 8-bit
// pictures into 24-bit rows, run-length 8-bit data with its escapes, and
// damaged or truncated pictures.
#include "runtime/screen/bmp.h"

#include <gtest/gtest.h>

#include <vector>

#include "assets/embedded_assets.h"
#include "tests/screen/bmp_fixture.h"

namespace {

// Deterministic pseudo-random pixel values, one per pixel, each below 2^bits. The seed depends
// only on the bit count, so a failing case repeats exactly, and each depth gets its own sequence.
std::vector<uint32_t> SomeValues(size_t count, int bits) {
    std::vector<uint32_t> values;
    uint32_t state = 99u + bits;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        // The shift is taken only below 32 bits, since shifting a 32-bit value by 32 is undefined;
        // at 32 bits the mask is 0 - 1, all ones. At 4 bits the mask is 16 - 1 = 15.
        values.push_back((state >> 8) & ((bits >= 32 ? 0 : 1u << bits) - 1));
    }
    return values;
}

// Reads the header first and expands only if it is accepted. result is -1 for a refused header,
// otherwise the expander's own return (1 whole, 0 stopped), and a refused header gives an empty
// vector. The 0xEE fill marks bytes that were never written, since the tests expect padding and
// skipped pixels to come back 0.
std::vector<uint8_t> Expand(const std::vector<uint8_t>& picture, int32_t* result) {
    BmpInfo info;
    if (!ReadBmpHeader(picture.data(), picture.size(), &info)) {
        *result = -1;
        return {};
    }
    // Exactly the buffer the sprite loader makes, so that a write beyond it is caught.
    std::vector<uint8_t> buffer(info.expandedSize, 0xEE);
    *result = ExpandPaletteBitmap(picture.data(), picture.size(), buffer.data(),
                                  info.expandedRowLength, buffer.size());
    return buffer;
}

// Pixel (x, y) of stored row y in an expanded buffer: blue, green, red.
std::vector<uint8_t> At(const std::vector<uint8_t>& buffer, int32_t width, int32_t x, int32_t y) {
    // Each expanded row is width * 3 bytes plus width & 3 bytes of padding, which makes it a
    // multiple of 4: width 10 gives 30 + 2 = 32, width 7 gives 21 + 3 = 24. y counts stored rows,
    // so nothing is turned over.
    size_t at = y * (width * 3 + (width & 3)) + x * 3;
    return {buffer[at], buffer[at + 1], buffer[at + 2]};
}

// Entries are 4 bytes. The first three, blue, green and red, are what the expander should write,
// in the order At returns them.
std::vector<uint8_t> Entry(const std::vector<uint8_t>& palette, uint32_t index) {
    return {palette[4 * index], palette[4 * index + 1], palette[4 * index + 2]};
}

const std::vector<uint8_t> kBlack = {0, 0, 0};

TEST(BmpTest, ExpandsPalettePicturesOfOddWidths) {
    struct Case {
        int bits;
        int32_t width;
        int32_t height;
        size_t expandedRowLength;
    };
    // Widths 10, 5, 18 and 7 leave row padding of 2, 1, 2 and 3 bytes. For example, 18 wide at 8
    // bits is 54 + 2 = 56.
    const Case cases[] = {
        {1, 10, 3, 30 + 2}, {4, 5, 3, 15 + 1}, {8, 18, 2, 54 + 2}, {8, 7, 3, 21 + 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " wide");
        BmpPicture picture{c.width, c.height, static_cast<uint16_t>(c.bits), 0, {}, {}};
        // A 1-bit picture's table says red and yellow; it still comes out black and white.
        picture.palette = c.bits == 1 ? std::vector<uint8_t>{0, 0, 255, 0, 0, 255, 255, 0}
                                      : MakeBmpPalette(1 << c.bits);
        // One value per pixel in stored order, each small enough to be a valid index at this
        // depth.
        std::vector<uint32_t> values = SomeValues(size_t(c.width) * c.height, c.bits);
        picture.pixels = PackBmpRows(c.width, c.height, c.bits, values);
        std::vector<uint8_t> data = WriteBmp(picture);

        BmpInfo info;
        ASSERT_TRUE(ReadBmpHeader(data.data(), data.size(), &info));
        EXPECT_EQ(info.expandedRowLength, c.expandedRowLength);
        // The expanded size holds one row more than the picture: 10 wide and 3 high gives 32 * 4 =
        // 128 bytes.
        EXPECT_EQ(info.expandedSize, c.expandedRowLength * (c.height + 1));
        int32_t result = 0;
        std::vector<uint8_t> buffer = Expand(data, &result);
        EXPECT_EQ(result, 1);
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                // Both values and At count stored rows, so value y * width + x is pixel (x, y).
                uint32_t v = values[y * c.width + x];
                std::vector<uint8_t> expected =
                    c.bits == 1 ? std::vector<uint8_t>(3, v ? 255 : 0) : Entry(picture.palette, v);
                ASSERT_EQ(At(buffer, c.width, x, y), expected) << x << "," << y;
            }
            // The row's padding stays black.
            for (size_t i = c.width * 3; i < c.expandedRowLength; ++i) {
                ASSERT_EQ(buffer[y * c.expandedRowLength + i], 0);
            }
        }
        // So does the spare row.
        for (size_t i = c.height * c.expandedRowLength; i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], 0);
        }
    }
}

// Run-length data of either depth with every escape, and the palette index
// each pixel gets; -1 where the data skips a pixel, which stays black.
TEST(BmpTest, RunLengthDataWithItsEscapes) {
    // Row 0 gets 3 + 3 pixels; the absolute run of three is odd, so a pad byte keeps the next pair
    // on a 2-byte boundary. After row 1's two pixels the move goes from (2, 1) to (5, 2), which
    // leaves the rest of row 1 and the start of row 2 black.
    const std::vector<uint8_t> eightBit = {
        3, 5,                  // row 0: three pixels of index 5
        0, 3, 7,  8,  9,  0,   // three indices and a pad byte
        0, 0,                  // end of line
        2, 1,                  // row 1: two pixels of 1
        0, 2, 3,  1,           // move 3 right and 1 down: (5, 2)
        2, 4,                  // two pixels of 4
        0, 0,                  // end of line: (0, 3)
        0, 4, 10, 11, 12, 13,  // four indices, no pad
        0, 1,                  // end of picture
    };
    // A run alternates the two nibbles of its byte, high first, so 5, 0x12 gives 1 2 1 2 1. The
    // absolute run of three fills two bytes, an even count, so it has no pad. The move takes (3,
    // 1) to (5, 1), and the run of one uses only the high nibble 9.
    const std::vector<uint8_t> fourBit = {
        5, 0x12,              // row 0: 1 2 1 2 1
        0, 0,                 // end of line
        0, 3,    0x34, 0x50,  // row 1: three indices 3 4 5 in two bytes, no pad
        0, 2,    2,    0,     // move 2 right
        1, 0x9A,              // one pixel of 9
        0, 1,                 // end of picture
    };
    struct Case {
        BmpPicture picture;
        std::vector<std::vector<int32_t>> expected;  // rows, top first
    };
    // Compression 1 goes with 8 bits and compression 2 with 4 bits. Tables of 256 and 16 entries
    // cover every index the data uses.
    const Case cases[] = {
        {{8, 4, 8, 1, MakeBmpPalette(256), eightBit},
         {{5, 5, 5, 7, 8, 9, -1, -1},
          {1, 1, -1, -1, -1, -1, -1, -1},
          {-1, -1, -1, -1, -1, 4, 4, -1},
          {10, 11, 12, 13, -1, -1, -1, -1}}},
        {{6, 2, 4, 2, MakeBmpPalette(16), fourBit}, {{1, 2, 1, 2, 1, -1}, {3, 4, 5, -1, -1, 9}}},
    };
    for (const Case& c : cases) {
        const BmpPicture& picture = c.picture;
        SCOPED_TRACE(picture.bits);
        int32_t result = 0;
        std::vector<uint8_t> buffer = Expand(WriteBmp(picture), &result);
        EXPECT_EQ(result, 1);
        // expected must have one row per picture row; row y of it is compared with stored row y.
        ASSERT_EQ(c.expected.size(), static_cast<size_t>(picture.height));
        for (int32_t y = 0; y < picture.height; ++y) {
            for (int32_t x = 0; x < picture.width; ++x) {
                // -1 pixels must be black, which shows the expander clears what the data skips.
                int32_t index = c.expected[y][x];
                EXPECT_EQ(At(buffer, picture.width, x, y),
                          index < 0 ? kBlack : Entry(picture.palette, index))
                    << x << "," << y;
            }
        }
    }
}

TEST(BmpTest, RunLength8StopsAtTheEndOfTheDataOrTheBuffer) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    // Take "a run beyond the buffer": it starts with a move of 0 right and 2 down, onto the spare
    // row, and then asks for 255 pixels. In "a run above the top row", two ends of line put the
    // run on row 2, which the buffer has but the picture does not.
    const Case cases[] = {
        {"no end marker", {2, 9}},
        {"half a pair", {2, 9, 0}},
        {"a cut move", {2, 9, 0, 2, 1}},
        {"a cut absolute run", {2, 9, 0, 5, 1, 2}},
        {"a move beyond the buffer", {2, 9, 0, 2, 0, 200, 1, 9, 0, 1}},
        {"a run beyond the buffer", {0, 2, 0, 2, 255, 9, 0, 1}},
        {"an absolute run beyond the buffer", {0, 2, 3, 2, 0, 4, 9, 9, 9, 9, 0, 1}},
        // Inside the buffer (rows are 3 * 3 + 3 bytes, with a spare row) but
        // outside the picture.
        {"a run past the end of its row", {4, 9, 0, 1}},
        {"an absolute run past the end of its row", {2, 9, 0, 3, 9, 9, 9, 0, 0, 1}},
        {"a run above the top row", {2, 9, 0, 0, 0, 0, 1, 9, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The picture is 3 by 2 at 8 bits, so expanded rows are 3 * 3 + 3 = 12 bytes and the
        // buffer is 36 bytes with its spare row.
        BmpPicture picture{3, 2, 8, 1, MakeBmpPalette(256), c.data};
        int32_t result = 0;
        std::vector<uint8_t> buffer = Expand(WriteBmp(picture), &result);
        // 0 means the header was accepted and the expansion stopped, not refused (-1). Data that
        // begins with a run of two 9s must still show index 9 at (0, 0); data that begins with an
        // escape never wrote there.
        EXPECT_EQ(result, 0);
        // What came before the fault is kept.
        EXPECT_EQ(At(buffer, 3, 0, 0), c.data[0] ? Entry(picture.palette, 9) : kBlack);
    }
}

// Each channel's bits move to the top of its byte, with the bits below left zero. Red 0x1F under
// mask 0xF800 gives 0xF8, green 0x3F under 0x07E0 gives 0xFC, and a one-bit mask gives 0x80. An
// 8-bit mask passes its byte unchanged, and a zero mask yields 0.
TEST(BmpTest, ChannelMasksOfAnyContiguousRunUpToEightBits) {
    struct Case {
        const char* name;
        uint16_t bits;
        uint32_t masks[3];  // red, green, blue
        uint32_t pixel;
        std::vector<uint8_t> expanded;  // blue, green, red
    };
    const Case cases[] = {
        {"5-6-5", 16, {0xF800, 0x07E0, 0x001F}, 0xF81F, {0xF8, 0, 0xF8}},
        {"5-6-5 green", 16, {0xF800, 0x07E0, 0x001F}, 0x07E0, {0, 0xFC, 0}},
        {"4-4-4 high", 16, {0xF000, 0x0F00, 0x00F0}, 0x8421, {0x20, 0x40, 0x80}},
        {"red low", 32, {0x0000FF, 0x00FF00, 0xFF0000}, 0x00563412, {0x56, 0x34, 0x12}},
        {"in the high bytes",
         32,
         {0xFF000000, 0x00FF0000, 0x0000FF00},
         0x12345678,
         {0x56, 0x34, 0x12}},
        {"one bit each, no blue", 32, {0x4, 0x2, 0}, 0x6, {0, 0x80, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This is a 1 by 1 picture with compression 3. The masks take the palette's place right
        // after the 40-byte header.
        BmpPicture picture{1, 1, c.bits, 3, {}, PackBmpRows(1, 1, c.bits, {c.pixel})};
        // Three 4-byte little-endian masks, in the order red, green, blue.
        picture.palette.resize(12);
        for (int i = 0; i < 3; ++i) PutLittleEndian(picture.palette, 4 * i, c.masks[i], 4);
        std::vector<uint8_t> data = WriteBmp(picture);
        BmpInfo info;
        ASSERT_TRUE(ReadBmpHeader(data.data(), data.size(), &info));
        EXPECT_TRUE(info.bitfields);
        std::vector<uint8_t> buffer(info.expandedSize, 0xEE);
        EXPECT_EQ(ExpandBitfieldBitmap(data.data(), data.size(), buffer.data(),
                                       info.expandedRowLength, buffer.size()),
                  1);
        EXPECT_EQ(At(buffer, 1, 0, 0), c.expanded);
    }
}

TEST(BmpTest, CompressionsAndMasksThatAreNotReadAreRefused) {
    // Builds a 2 by 2 picture with 64 bytes of pixel data, a full table at 8 bits or less, and the
    // given masks appended after the table. A header size other than 40 widens the information
    // header with zeros.
    auto picture = [](uint16_t bits, uint32_t compression, std::vector<uint32_t> masks,
                      uint32_t infoSize = 40) {
        BmpPicture p{2, 2, bits, compression, {}, std::vector<uint8_t>(64, 0x55)};
        if (bits <= 8) p.palette = MakeBmpPalette(1 << bits);
        for (uint32_t mask : masks)
            for (int i = 0; i < 4; ++i) p.palette.push_back(static_cast<uint8_t>(mask >> (8 * i)));
        std::vector<uint8_t> data = WriteBmp(p);
        if (infoSize != 40) {
            // A longer header: the masks are inside it, the colour table after it.
            PutLittleEndian(data, 14, infoSize, 4);
            // With no table, as in the 16-bit case, the masks stay at the start of the longer
            // header and the zeros follow them. Without masks, the zeros follow the 40 bytes
            // directly.
            data.insert(data.begin() + 54 + 4 * static_cast<ptrdiff_t>(masks.size()), infoSize - 40,
                        0);
            // The pixel offset is 54, plus the extra header bytes, plus the table and masks.
            PutLittleEndian(data, 10, static_cast<uint32_t>(54 + infoSize - 40 + p.palette.size()),
                            4);
        }
        return data;
    };
    const std::vector<uint32_t> k565 = {0xF800, 0x07E0, 0x001F};
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    // Under a 64-byte header, compressions 3 and 4 are Huffman and 24-bit run-length; under 40
    // bytes, 4 and 5 are JPEG and PNG. The mask cases each break one rule: 0x05E0 leaves bit 9 out
    // of its run, 0x1FF0000 is 9 bits wide, 0x1F0000 lies above a 16-bit pixel, and 0x0FE0 shares
    // bit 11 with 0xF800.
    const Case cases[] = {
        {"Huffman under the 64-byte header", picture(1, 3, {}, 64)},
        {"24-bit run-length under the 64-byte header", picture(24, 4, {}, 64)},
        {"JPEG", picture(24, 4, {})},
        {"PNG", picture(24, 5, {})},
        {"an unknown compression", picture(8, 9, {})},
        {"run-length 8-bit at 24 bits", picture(24, 1, {})},
        {"run-length 4-bit at 8 bits", picture(8, 2, {})},
        {"masks at 24 bits", picture(24, 3, k565)},
        {"masks at 8 bits", picture(8, 3, k565)},
        {"masks missing", picture(16, 3, {})},
        {"a mask with a gap", picture(16, 3, {0xF800, 0x05E0, 0x001F})},
        {"a mask of 9 bits", picture(32, 3, {0x1FF0000, 0xFF00, 0xFF})},
        {"a mask past 16 bits", picture(16, 3, {0x1F0000, 0x07E0, 0x001F})},
        {"masks that overlap", picture(16, 3, {0xF800, 0x0FE0, 0x001F})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpInfo info;
        EXPECT_EQ(ReadBmpHeader(c.data.data(), c.data.size(), &info), 0);
    }
    // The same masks inside a longer header are read.
    std::vector<uint8_t> inside = picture(16, 3, k565, 56);
    BmpInfo info;
    ASSERT_EQ(ReadBmpHeader(inside.data(), inside.size(), &info), 1);
    EXPECT_EQ(info.greenMask, 0x07E0u);
}

// The run-length data is one pixel of index 0, one of index 200, then end of picture. Only four
// table bytes are written, one entry, so index 200 has no colour and must come out black.
TEST(BmpTest, IndicesBeyondTheColourTableAreBlack) {
    // The data ends two entries after the table's start: index 200 has no entry.
    BmpPicture picture{2, 1, 8, 1, {10, 20, 30, 0}, {1, 0, 1, 200, 0, 1}};
    int32_t result = 0;
    std::vector<uint8_t> buffer = Expand(WriteBmp(picture), &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(At(buffer, 2, 0, 0), (std::vector<uint8_t>{10, 20, 30}));
    EXPECT_EQ(At(buffer, 2, 1, 0), kBlack);
}

// A 24-bit picture has no palette, so ExpandPaletteBitmap returns 0. The buffer must still come
// back all 0, with none of the 0xEE fill left.
TEST(BmpTest, PicturesNotExpandedLeaveTheBufferBlack) {
    BmpPicture deep{3, 2, 24, 0, {}, std::vector<uint8_t>(24, 0x77)};
    for (const BmpPicture& picture : {deep}) {
        std::vector<uint8_t> data = WriteBmp(picture);
        std::vector<uint8_t> buffer(64, 0xEE);
        EXPECT_EQ(ExpandPaletteBitmap(data.data(), data.size(), buffer.data(), 12, buffer.size()),
                  0);
        EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0));
    }

    // A buffer or a row length too small for the rows is refused before any write.
    BmpPicture plain{4, 2, 8, 0, MakeBmpPalette(256), std::vector<uint8_t>(8, 3)};
    // At 4 wide and 8 bits, rows need at least 4 * 3 = 12 bytes and the picture 2 * 12 = 24. That
    // makes 23 bytes or an 11-byte row one short, while the spare row is not required.
    std::vector<uint8_t> data = WriteBmp(plain);
    std::vector<uint8_t> buffer(24, 0xEE);
    EXPECT_EQ(ExpandPaletteBitmap(data.data(), data.size(), buffer.data(), 12, 23), 0);
    EXPECT_EQ(ExpandPaletteBitmap(data.data(), data.size(), buffer.data(), 11, 24), 0);
    // After both refusals, every byte of the buffer reads 0.
    EXPECT_EQ(buffer, std::vector<uint8_t>(24, 0));
    EXPECT_EQ(ExpandPaletteBitmap(data.data(), data.size(), buffer.data(), 12, 24), 1);
    // Without a destination, the same valid picture is refused.
    EXPECT_EQ(ExpandPaletteBitmap(data.data(), data.size(), nullptr, 12, 24), 0);
}

// rowLength is the stored row padded to 4 bytes: 5 pixels at 16 bits are 10 bytes, padded to 12,
// and 18 at 8 bits become 20. plainRows is 1 for uncompressed and mask pictures and 0 for
// compressions 1 and 2.
TEST(BmpTest, HeaderOfEveryDepth) {
    struct Case {
        int bits;
        int32_t width;
        uint32_t compression;
        size_t rowLength;
        int32_t plainRows;
    };
    const Case cases[] = {
        {1, 10, 0, 4, 1},  {4, 5, 0, 4, 1},   {4, 5, 2, 4, 0},   {8, 18, 0, 20, 1},
        {8, 18, 1, 20, 0}, {16, 5, 0, 12, 1}, {24, 7, 0, 24, 1}, {32, 3, 0, 12, 1},
        {32, 3, 3, 12, 1}, {16, 5, 3, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, compression " << c.compression);
        BmpPicture picture{c.width, 3, static_cast<uint16_t>(c.bits), c.compression, {}, {}};
        if (c.bits <= 8) picture.palette = MakeBmpPalette(1 << c.bits);
        // Channel masks after the header: red, green, blue.
        if (c.compression == 3) picture.palette = {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
        // Plain pictures get exactly three stored rows. Run-length ones get a single 0, 0 pair,
        // which the header check accepts.
        picture.pixels.assign(c.plainRows ? c.rowLength * 3 : 2, 0);
        std::vector<uint8_t> data = WriteBmp(picture);
        BmpInfo info;
        ASSERT_TRUE(ReadBmpHeader(data.data(), data.size(), &info));
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, 3);
        EXPECT_EQ(info.bitsPerPixel, c.bits);
        EXPECT_EQ(info.compression, static_cast<int32_t>(c.compression));
        // pixelOffset also counts the table or the 12 bytes of masks.
        EXPECT_EQ(info.pixelOffset, 54 + picture.palette.size());
        EXPECT_EQ(info.rowLength, c.rowLength);
        EXPECT_EQ(info.plainRows, c.plainRows);
    }
}

// Starts from a valid 3 by 2 8-bit picture and breaks one thing per case: it either overwrites a
// field at its byte offset (10 pixel offset, 14 header size, 18 width, 22 height, 28 bits) or cuts
// the data.
TEST(BmpTest, DamagedHeadersAreRefused) {
    BmpPicture picture{3, 2, 8, 0, MakeBmpPalette(256), std::vector<uint8_t>(8, 1)};
    const std::vector<uint8_t> good = WriteBmp(picture);
    struct Case {
        const char* what;
        size_t at;  // the field changed, or the length cut
        uint32_t value;
        int bytes;  // 0: cut the data to `at` bytes
    };
    // n is the whole file's length, so a cut to n - 1 loses one pixel byte.
    const size_t n = good.size();
    const Case cases[] = {
        {"not BM", 1, 'N', 1},
        {"header cut short", 53, 0, 0},
        {"rows cut short", n - 1, 0, 0},
        {"information header too short", 14, 12, 4},
        {"information header beyond the data", 14, 0xFFFFFFF0u, 4},
        {"width 0", 18, 0, 4},
        {"negative width", 18, static_cast<uint32_t>(-3), 4},
        {"negative height", 22, static_cast<uint32_t>(-2), 4},
        {"height 0", 22, 0, 4},
        {"too wide", 18, 40000, 4},
        {"too high", 22, 32768, 4},
        {"2 bits", 28, 2, 2},
        {"0 bits", 28, 0, 2},
        {"64 bits", 28, 64, 2},
        {"pixels beyond the data", 10, static_cast<uint32_t>(n + 1), 4},
        {"pixels inside the headers", 10, 20, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> data = good;
        if (c.bytes == 0) {
            data.resize(c.at);
        } else {
            PutLittleEndian(data, c.at, c.value, c.bytes);
        }
        BmpInfo info;
        // Width is set to 99 first, so the next check shows that a refused header clears the info.
        info.width = 99;
        EXPECT_EQ(ReadBmpHeader(data.data(), data.size(), &info), 0);
        EXPECT_EQ(info.width, 0);  // cleared
        std::vector<uint8_t> buffer(64, 0xEE);
        // ExpandPaletteBitmap reads the header itself and must refuse the same data.
        EXPECT_EQ(ExpandPaletteBitmap(data.data(), data.size(), buffer.data(), 12, 64), 0);
    }
    // Null data and a null info must give 0.
    EXPECT_EQ(ReadBmpHeader(nullptr, 100, nullptr), 0);

    // The largest sides, whose rows come to 4 GB, against 64 bytes of pixels.
    BmpPicture huge{32767, 32767, 32, 0, {}, std::vector<uint8_t>(64)};
    // 32767 is one below the refused 32768, but 32767 rows of 32767 * 4 bytes come to
    // 4,294,705,156 bytes. That is far more than the 64 given, so the header is refused.
    std::vector<uint8_t> hugeData = WriteBmp(huge);
    BmpInfo hugeInfo;
    EXPECT_EQ(ReadBmpHeader(hugeData.data(), hugeData.size(), &hugeInfo), 0);

    // A run-length picture whose headers fill the data has no room for a colour table.
    BmpPicture runLength{3, 2, 8, 1, {}, {}};
    // WriteBmp writes 54 bytes here, headers only, so a run-length picture has no table bytes to
    // read.
    std::vector<uint8_t> data = WriteBmp(runLength);
    BmpInfo info;
    EXPECT_EQ(ReadBmpHeader(data.data(), data.size(), &info), 0);
}

TEST(BmpTest, EveryTruncationIsRefusedOrStopsInsideTheData) {
    BmpPicture plain{5, 3, 4, 0, MakeBmpPalette(16), {}};
    plain.pixels = PackBmpRows(5, 3, 4, SomeValues(15, 4));
    // Three 1s, an odd absolute run with its pad, end of line, a move of (1, 1), four 2s, end of
    // line, five 3s, end of picture. This covers each escape that draws or moves.
    BmpPicture runLength{8,
                         4,
                         8,
                         1,
                         MakeBmpPalette(4),
                         {3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 1, 4, 2, 0, 0, 5, 3, 0, 1}};
    for (const BmpPicture& picture : {plain, runLength}) {
        std::vector<uint8_t> whole = WriteBmp(picture);
        // Every proper prefix, from 0 bytes up, must come out refused (-1) or stopped (0), never
        // 1. Only the whole picture returns 1.
        for (size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(testing::Message() << length << " of " << whole.size() << " bytes");
            // Exactly this many bytes, so that reading beyond them is caught.
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
            int32_t result = 0;
            // Only result is checked; the buffer does not matter here.
            Expand(cut, &result);
            EXPECT_NE(result, 1);
        }
        int32_t result = 0;
        Expand(whole, &result);
        EXPECT_EQ(result, 1);
    }
}

// Every BMP among the embedded assets must read as 8 bits, 17 to 34 pixels wide, and expand whole.
// The count pins the number of such assets at 14.
TEST(BmpTest, TheGamesPicturesExpandWhole) {
    int count = 0;
    for (const EmbeddedAsset& asset : kEmbeddedAssets) {
        if (!IsBmpPicture(asset.data, asset.size)) continue;
        SCOPED_TRACE(asset.name);
        ++count;
        BmpInfo info;
        ASSERT_TRUE(ReadBmpHeader(asset.data, asset.size, &info));
        EXPECT_EQ(info.bitsPerPixel, 8);
        EXPECT_GE(info.width, 17);
        EXPECT_LE(info.width, 34);
        std::vector<uint8_t> buffer(info.expandedSize);
        EXPECT_EQ(ExpandPaletteBitmap(asset.data, asset.size, buffer.data(), info.expandedRowLength,
                                      buffer.size()),
                  1);
        // A caller that does not know the length gets the same rows.
        std::vector<uint8_t> again(info.expandedSize);
        // With a length of 10,000,000 in place of the asset's size, the expansion must still
        // return 1 and write identical rows.
        EXPECT_EQ(ExpandPaletteBitmap(asset.data, 10000000, again.data(), info.expandedRowLength,
                                      again.size()),
                  1);
        EXPECT_EQ(again, buffer);
    }
    EXPECT_EQ(count, 14);
}

}  // namespace
