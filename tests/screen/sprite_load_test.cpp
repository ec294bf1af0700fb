// Loading sprites from pictures in memory: the conversion to every screen
// format from every kind of source, the pictures an 8-bit screen refuses,
// damaged pictures, the decoder handed back when a picture is refused, and
// the game's own 24 pictures.
#include <algorithm>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "platform/system/system.h"
#include "runtime/core/lifecycle.h"
#include "runtime/screen/sprite_internal.h"  // SetSpriteLoadLimit
#include "tests/screen/bmp_fixture.h"  // PutLittleEndian
#include "tests/screen/sprite_fixture.h"

namespace {

// Nine colours, 3 x 3, top row first: the odd width leaves padding in every
// stored row. B, G and H are near-black: each channel below the step of its
// 16-bit field (G: green 4, a step on 5-6-5 but not on 5-5-5). C is black.
const Colours kColours = {
    0xF88410, 0x050306, 0x000000,  // A B C
    0x123456, 0xFFFFFF, 0x8000FF,  // D E F
    0x000400, 0x070007, 0x080808,  // G H I
};
// The same pixels on a 5-5-5 and a 5-6-5 screen. The near-black ones become
// 0, the transparent value (G keeps its green step on 5-6-5 only).
const Colours k555 = {0x7E02, 0, 0, 0x08CA, 0x7FFF, 0x401F, 0, 0, 0x0421};
const Colours k565 = {0xFC22, 0, 0, 0x11AA, 0xFFFF, 0x801F, 0x0020, 0, 0x0841};

// Red and blue trade places: the pixels of a screen with red in the low byte.
Colours RedLow(const Colours& colours) {
    Colours swapped;
    for (uint32_t c : colours)
        swapped.push_back((c & 0xFF) << 16 | (c & 0xFF00FF00) | (c >> 16 & 0xFF));
    return swapped;
}

std::vector<uint8_t> DecodedRows(const Colours& colours, int32_t bytes, uint8_t fourth) {
    std::vector<uint8_t> rows;
    for (uint32_t c : colours) {
        rows.insert(rows.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                 static_cast<uint8_t>(c >> 16)});
        if (bytes == 4) rows.push_back(fourth);
    }
    return rows;
}

struct Source {
    const char* name;
    std::vector<uint8_t> data;
    int32_t fakeAnswer;  // 0: not a decoded picture
};

std::vector<Source> TrueColourSources() {
    Colours indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    Colours withFourth;
    for (uint32_t c : kColours) withFourth.push_back(c | 0xAB000000);
    const uint8_t fake[] = {'F', 'A', 'K', 'E'};
    std::vector<uint8_t> fakeData(fake, fake + 4);
    return {
        {"24-bit BMP", MakeBmp(3, 3, 24, kColours), 0},
        {"32-bit BMP, fourth byte set", MakeBmp(3, 3, 32, withFourth), 0},
        {"8-bit BMP", MakeBmp(3, 3, 8, indices, kColours), 0},
        {"4-bit BMP", MakeBmp(3, 3, 4, indices, kColours), 0},
        {"decoded, 3 bytes a pixel", fakeData, 1},
        {"decoded, 4 bytes a pixel", fakeData, 2},
    };
}

class SpriteLoadTest : public SpriteTest {
  protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ASSERT_EQ(AddImageDecoder(&kFakeDecoder), 1);
    }
    static void Deliver(int32_t answer, int32_t width, int32_t height, const Colours& colours) {
        FakePicture& fake = Fake();
        fake.answer = answer;
        fake.width = width;
        fake.height = height;
        fake.rows = DecodedRows(colours, answer == 2 ? 4 : 3, 0xCD);
    }
    // The number holds no sprite and nothing of the attempt stayed behind.
    void ExpectEmpty(intptr_t number, size_t heapBlocks) {
        EXPECT_EQ(Sprite(number), nullptr);
        EXPECT_EQ(GetSpriteWidth(number), 0);
        EXPECT_EQ(platform::HeapBlockCount(ProgramHeap), heapBlocks);
        EXPECT_FALSE(Fake().open);
    }
};

TEST_F(SpriteLoadTest, TrueColourPicturesOnEveryScreenFormat) {
    Colours indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int32_t code = 1; code <= 7; ++code) {
        SCOPED_TRACE(code);
        OpenFormat(code);
        // 24 and 32-bit pixels keep red where the format code says; a 32-bit
        // pixel's fourth byte is 0.
        const Colours expected = code == 2                ? k555
                                 : code == 3              ? k565
                                 : code == 4 || code == 6 ? RedLow(kColours)
                                                          : kColours;
        for (const Source& source : TrueColourSources()) {
            SCOPED_TRACE(source.name);
            if (source.fakeAnswer) Deliver(source.fakeAnswer, 3, 3, kColours);
            size_t heapBlocks = platform::HeapBlockCount(ProgramHeap);
            intptr_t result = LoadSpriteFromMemory(5, source.data.data(), source.data.size());
            bool eightBitBmp = std::string(source.name) == "8-bit BMP";
            if (code == 1 && !eightBitBmp) {
                // An 8-bit screen takes 8-bit BMP pictures only.
                EXPECT_EQ(result, 0);
                ExpectEmpty(5, heapBlocks);
                continue;
            }
            ASSERT_NE(result, 0);
            SpriteRecord* sprite = Sprite(5);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(result, reinterpret_cast<intptr_t>(sprite->surface));
            EXPECT_EQ(GetSpriteWidth(5), 3);
            EXPECT_EQ(GetSpriteHeight(5), 3);
            // The 8-bit screen keeps the palette indices as they are.
            EXPECT_EQ(PixelsOf(sprite->surface), code == 1 ? indices : expected);
            uint32_t key = 1;
            EXPECT_EQ(platform::GetColorKey(sprite->surface, &key, nullptr), platform::DD_OK);
            EXPECT_EQ(key, 0u);
            // The conversion buffer is gone, the decoder is done.
            EXPECT_EQ(platform::HeapBlockCount(ProgramHeap), heapBlocks);
            EXPECT_FALSE(Fake().open);
        }
    }
}

TEST_F(SpriteLoadTest, SixteenBitPicturesOnEveryScreenFormat) {
    // Red, green, blue at full strength, the least blue, black, mid grey; 3 x 2.
    const Colours words = {0x7C00, 0x03E0, 0x001F, 0x0001, 0x0000, 0x4210};
    struct Case {
        int32_t code;
        Colours expected;
    };
    const Colours trueColour = {0xF80000, 0x00F800, 0x0000F8, 0x000008, 0, 0x808080};
    for (const Case& c : {Case{2, words}, Case{3, {0xF800, 0x07C0, 0x001F, 0x0001, 0, 0x8410}},
                          Case{4, RedLow(trueColour)}, Case{5, trueColour},
                          Case{6, RedLow(trueColour)}, Case{7, trueColour}}) {
        SCOPED_TRACE(c.code);
        OpenFormat(c.code);
        std::vector<uint8_t> bmp = MakeBmp(3, 2, 16, words);
        ASSERT_NE(LoadSpriteFromMemory(0, bmp.data(), bmp.size()), 0);
        EXPECT_EQ(PixelsOf(Sprite(0)->surface), c.expected);
    }
    OpenFormat(1);
    std::vector<uint8_t> bmp = MakeBmp(3, 2, 16, words);
    EXPECT_EQ(LoadSpriteFromMemory(0, bmp.data(), bmp.size()), 0);
    EXPECT_EQ(Sprite(0), nullptr);
}

TEST_F(SpriteLoadTest, OneBitPicturesComeOutBlackAndWhite) {
    OpenFormat(7);
    // The colour table says red and yellow; 10 wide, so the second stored
    // byte of each row gives two pixels.
    Colours bits = {1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    std::vector<uint8_t> bmp = MakeBmp(10, 2, 1, bits, {0xFF0000, 0xFFFF00});
    ASSERT_NE(LoadSpriteFromMemory(0, bmp.data(), bmp.size()), 0);
    Colours expected;
    for (uint32_t bit : bits) expected.push_back(bit ? 0xFFFFFF : 0);
    EXPECT_EQ(PixelsOf(Sprite(0)->surface), expected);
}

TEST_F(SpriteLoadTest, NearBlackIsTransparentOnSixteenBitScreensOnly) {
    // A near-black pixel next to a white one: on a 16-bit screen it packs to
    // the transparent 0, so the background shows through it and it does not
    // collide; on a 32-bit screen it stays a solid pixel.
    struct Case {
        int32_t code;
        bool solid;
    } cases[] = {{2, false}, {3, false}, {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        OpenFormat(c.code);
        std::vector<uint8_t> bmp = MakeBmp(2, 1, 24, {0x070307, 0xFFFFFF});
        ASSERT_NE(LoadSpriteFromMemory(0, bmp.data(), bmp.size()), 0);
        ASSERT_NE(CreateBlankSprite(1, 1, 1), 0);
        SetPixels(Sprite(1)->surface, {0x1234});
        EXPECT_EQ(CheckSpritePixelCollision(0, 0, 0, 1, 0, 0), c.solid ? 1 : 0);
        EXPECT_EQ(CheckSpritePixelCollision(0, 0, 0, 1, 1, 0), 1);
        uint32_t background = c.code == 7 ? 0x00FFFFFFu : c.code == 2 ? 0x7FFFu : 0xFFFFu;
        FillScreen(0xFFFFFF);
        DrawSpriteTransparent(0, 0, 0);
        EXPECT_EQ(PixelOf(Screen().backBuffer, 0, 0) != background, c.solid);
    }
}

TEST_F(SpriteLoadTest, RefusedAndDamagedPicturesLeaveTheNumberEmpty) {
    OpenFormat(7);
    ASSERT_EQ(RegisterPngDecoder(), 1);
    std::vector<uint8_t> good = MakeBmp(3, 3, 24, kColours);
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bmp = good;
        if (bmp.size() < at + 4) return bmp;
        const uint8_t bytes[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                 static_cast<uint8_t>(value >> 16),
                                 static_cast<uint8_t>(value >> 24)};
        std::copy(bytes, bytes + 4, bmp.begin() + static_cast<ptrdiff_t>(at));
        return bmp;
    };
    const EmbeddedAsset& ship = kEmbeddedAssets[kAssetShip];
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"pixel rows beyond the data", patched(10, 5000)},
        {"negative height", patched(22, static_cast<uint32_t>(-3))},
        {"zero width", patched(18, 0)},
        {"width beyond a sprite's reach", patched(18, 40000)},
        {"bit count 7", patched(28, 7)},
        {"rows cut short", std::vector<uint8_t>(good.begin(), good.end() - 5)},
        {"only the letters B and M", {'B', 'M'}},
        {"PNG cut inside its header", std::vector<uint8_t>(ship.data, ship.data + 30)},
        {"no decoder takes it", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"nothing at all", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever the number held before is released.
        ASSERT_NE(LoadSpriteFromMemory(9, good.data(), good.size()), 0);
        size_t heapBlocks = platform::HeapBlockCount(ProgramHeap);
        EXPECT_EQ(LoadSpriteFromMemory(9, c.data.data(), c.data.size()), 0);
        ExpectEmpty(9, heapBlocks);
    }
    // A null picture, and AutoNumber: nothing is left in the registry.
    EXPECT_EQ(LoadSpriteFromMemory(9, nullptr, 100), 0);
    int32_t count = SpriteCount();
    EXPECT_EQ(LoadSpriteFromMemory(AutoNumber, cases[0].data.data(), cases[0].data.size()), 0);
    EXPECT_EQ(SpriteCount(), count);
}

TEST_F(SpriteLoadTest, RunLengthPicturesLoadOnlyWhereTheyAreExpanded) {
    // 2 x 2, bottom row first: a run of two index-1 pixels, end of line; one
    // index-2 pixel, a move one to the right (the pixel it skips stays
    // unwritten), end of picture.
    std::vector<uint8_t> bmp = MakeBmp(2, 2, 8, {0, 0, 0, 0}, {0x000000, 0x112233, 0x445566});
    bmp[30] = 1;  // compression: run-length 8-bit
    size_t rows = bmp.size() - 8;
    bmp.resize(rows);
    bmp.insert(bmp.end(), {2, 1, 0, 0, 1, 2, 0, 2, 1, 0, 0, 1});
    OpenFormat(7);
    ASSERT_NE(LoadSpriteFromMemory(0, bmp.data(), bmp.size()), 0);
    EXPECT_EQ(PixelsOf(Sprite(0)->surface), (Colours{0x445566, 0, 0x112233, 0x112233}));
    // An 8-bit screen copies stored rows as they are, and these have none.
    OpenFormat(1);
    EXPECT_EQ(LoadSpriteFromMemory(0, bmp.data(), bmp.size()), 0);
    EXPECT_EQ(Sprite(0), nullptr);
}

TEST_F(SpriteLoadTest, ADeclaredSizeBeyondASpritesReachCostsNoBuffer) {
    // Tiny run-length pictures that declare sides a surface may not have: the
    // sprite is refused before any expansion buffer is made for them.
    struct Case {
        const char* name;
        int32_t code;
        int32_t width;
        int32_t height;
    };
    for (const Case& c : {Case{"32767 x 32767 on 32 bits", 7, 32767, 32767},
                          Case{"32767 x 4200 on 16 bits", 3, 32767, 4200}}) {
        SCOPED_TRACE(c.name);
        OpenFormat(c.code);
        std::vector<uint8_t> bmp = MakeBmp(1, 1, 8, {0}, {0x112233});
        bmp.resize(bmp.size() - 4);  // the stored row gives way to run-length data
        bmp.insert(bmp.end(), {2, 0, 0, 1});
        bmp[30] = 1;
        const uint8_t sides[] = {static_cast<uint8_t>(c.width), static_cast<uint8_t>(c.width >> 8),
                                 static_cast<uint8_t>(c.height),
                                 static_cast<uint8_t>(c.height >> 8)};
        std::copy(sides, sides + 2, bmp.begin() + 18);
        std::copy(sides + 2, sides + 4, bmp.begin() + 22);
        size_t peak = platform::HeapPeakBytes(ProgramHeap);
        EXPECT_EQ(LoadSpriteFromMemory(0, bmp.data(), bmp.size()), 0);
        EXPECT_EQ(Sprite(0), nullptr);
        EXPECT_EQ(platform::HeapPeakBytes(ProgramHeap), peak);
    }
}

TEST_F(SpriteLoadTest, AnExpandedPictureCostsItsSpriteAndOneRow) {
    // 1024 x 256 at 8 bits, run-length: a run of three index-1 pixels at the
    // bottom left, end of line, a move up to the top row, a run of two there,
    // end of picture. Expanded whole, it would take 768 KiB beside the sprite;
    // one row is 3 KiB.
    constexpr int32_t kWidth = 1024, kHeight = 256;
    std::vector<uint8_t> bmp = MakeBmp(1, 1, 8, {0}, {0, 0x112233});
    bmp.resize(bmp.size() - 4);
    bmp.insert(bmp.end(), {3, 1, 0, 0, 0, 2, 0, kHeight - 2, 2, 1, 0, 1});
    bmp[30] = 1;
    PutLittleEndian(bmp, 18, kWidth, 4);
    PutLittleEndian(bmp, 22, kHeight, 4);
    for (int32_t code : {2, 7}) {
        SCOPED_TRACE(code);
        OpenFormat(code);
        size_t peak = platform::HeapPeakBytes(ProgramHeap);
        ASSERT_NE(LoadSpriteFromMemory(0, bmp.data(), bmp.size()), 0);
        EXPECT_LE(platform::HeapPeakBytes(ProgramHeap), peak + 4 * size_t{kWidth});
        Colours pixels = PixelsOf(Sprite(0)->surface);
        ASSERT_EQ(pixels.size(), size_t{kWidth} * kHeight);
        uint32_t colour = code == 2 ? 0x0886 : 0x112233;
        size_t bottom = size_t{kWidth} * (kHeight - 1);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), pixels.size() - 5);
        for (size_t at : {bottom, bottom + 1, bottom + 2, size_t{0}, size_t{1}})
            EXPECT_EQ(pixels[at], colour) << at;
    }
}

TEST_F(SpriteLoadTest, PicturesBeyondTheLoadLimitAreRefusedBeforeAnythingIsMade) {
    OpenFormat(7);
    const uint8_t fake[] = {'F', 'A', 'K', 'E'};
    // 4 bytes a pixel: 10 x 10 fills a limit of 400 bytes, 10 x 11 is beyond it.
    SetSpriteLoadLimit(400);
    std::vector<uint8_t> fits = MakeBmp(10, 10, 24, Colours(100, 0x112233));
    std::vector<uint8_t> beyond = MakeBmp(10, 11, 24, Colours(110, 0x112233));
    EXPECT_NE(LoadSpriteFromMemory(0, fits.data(), fits.size()), 0);
    EXPECT_EQ(LoadSpriteFromMemory(1, beyond.data(), beyond.size()), 0);
    EXPECT_EQ(Sprite(1), nullptr);
    // A decoded picture beyond it is handed back to its decoder undecoded.
    Deliver(2, 10, 11, {});
    Fake().decodes = 0;
    EXPECT_EQ(LoadSpriteFromMemory(2, fake, sizeof fake), 0);
    EXPECT_EQ(Fake().decodes, 1);
    EXPECT_EQ(Fake().pitch, 0);
    SetSpriteLoadLimit(platform::kMaxSurfaceBytes);
    EXPECT_NE(LoadSpriteFromMemory(1, beyond.data(), beyond.size()), 0);
}

TEST_F(SpriteLoadTest, PicturesWithChannelMasksShowTheirColours) {
    // 5-6-5 words, red, green, blue, white (the masks follow the header).
    std::vector<uint8_t> bmp = MakeBmp(4, 1, 16, {0xF800, 0x07E0, 0x001F, 0xFFFF});
    bmp[30] = 3;
    const uint8_t masks[] = {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
    bmp.insert(bmp.begin() + 54, masks, masks + sizeof masks);
    bmp[10] += sizeof masks;
    for (int32_t code : {3, 7}) {
        SCOPED_TRACE(code);
        OpenFormat(code);
        ASSERT_NE(LoadSpriteFromMemory(0, bmp.data(), bmp.size()), 0);
        const Colours expected = code == 3 ? Colours{0xF800, 0x07E0, 0x001F, 0xFFFF}
                                           : Colours{0xF80000, 0x00FC00, 0x0000F8, 0xF8FCF8};
        EXPECT_EQ(PixelsOf(Sprite(0)->surface), expected);
    }
    // A 32-bit picture whose pixels hold JPEG data is refused, not shown.
    std::vector<uint8_t> jpeg = MakeBmp(2, 2, 32, {1, 2, 3, 4});
    jpeg[30] = 4;
    EXPECT_EQ(LoadSpriteFromMemory(0, jpeg.data(), jpeg.size()), 0);
    // Run-length 4-bit pictures are expanded: a run of two pixels alternating
    // indices 1 and 2, end of picture.
    std::vector<uint8_t> rle4 = MakeBmp(2, 1, 4, {0, 0}, {0, 0x112233, 0x445566});
    rle4[30] = 2;
    rle4.resize(rle4.size() - 4);
    rle4.insert(rle4.end(), {2, 0x12, 0, 1});
    ASSERT_NE(LoadSpriteFromMemory(0, rle4.data(), rle4.size()), 0);
    EXPECT_EQ(PixelsOf(Sprite(0)->surface), (Colours{0x112233, 0x445566}));
}

TEST_F(SpriteLoadTest, DecodersAreHandedBackWhenTheSpriteCannotBeMade) {
    const uint8_t fake[] = {'F', 'A', 'K', 'E'};
    struct Case {
        const char* name;
        int32_t code;
        int32_t width;
        int32_t height;
    };
    for (const Case& c : {Case{"8-bit screen", 1, 2, 2}, Case{"too wide", 7, 40000, 1},
                          Case{"too tall", 7, 1, 40000}, Case{"no width", 7, 0, 5}}) {
        SCOPED_TRACE(c.name);
        OpenFormat(c.code);
        Deliver(2, c.width, c.height, {});
        Fake().decodes = 0;
        size_t heapBlocks = platform::HeapBlockCount(ProgramHeap);
        EXPECT_EQ(LoadSpriteFromMemory(3, fake, sizeof fake), 0);
        ExpectEmpty(3, heapBlocks);
        // Ended without a buffer: nothing was decoded.
        EXPECT_EQ(Fake().decodes, 1);
        EXPECT_EQ(Fake().pitch, 0);
    }
}

TEST_F(SpriteLoadTest, PictureDamagedPastItsHeaderShowsBlackWhereItHasNoRows) {
    OpenFormat(7);
    const uint8_t fake[] = {'F', 'A', 'K', 'E'};
    Deliver(1, 3, 3, kColours);
    Fake().damagedAfter = 1;
    ASSERT_NE(LoadSpriteFromMemory(3, fake, sizeof fake), 0);
    Colours expected(9, 0);
    std::copy(kColours.begin(), kColours.begin() + 3, expected.begin());
    EXPECT_EQ(PixelsOf(Sprite(3)->surface), expected);
}

TEST_F(SpriteLoadTest, AutoNumberedSpritesAreNamedByTheirRecord) {
    OpenFormat(7);
    std::vector<uint8_t> bmp = MakeBmp(3, 3, 24, kColours);
    intptr_t number = LoadSpriteFromMemory(AutoNumber, bmp.data(), bmp.size());
    ASSERT_NE(number, 0);
    EXPECT_EQ(Sprite(number), reinterpret_cast<SpriteRecord*>(number));
    EXPECT_EQ(GetSpriteWidth(number), 3);
    ReleaseSprite(number);
    EXPECT_EQ(Sprite(number), nullptr);
}

TEST_F(SpriteLoadTest, NoSpriteBeforeAScreenIsOpen) {
    std::vector<uint8_t> bmp = MakeBmp(3, 3, 8, {0, 1, 2, 3, 4, 5, 6, 7, 8}, kColours);
    EXPECT_EQ(LoadSpriteFromMemory(0, bmp.data(), bmp.size()), 0);
    EXPECT_EQ(CreateBlankSprite(1, 10, 10), 0);
    EXPECT_EQ(SpriteCount(), 0);
}

TEST_F(SpriteLoadTest, TheGamesPicturesLoadWithTheirCatalogueSizes) {
    OpenFormat(7);
    ASSERT_EQ(RegisterPngDecoder(), 1);
    struct Picture {
        int asset;  // catalogue position, 0-based
        intptr_t number;
        int32_t width;
        int32_t height;
    };
    const Picture pictures[] = {
        {3, 0, 29, 21},   {4, 2, 18, 20},   {5, 3, 17, 20},   {6, 4, 19, 20},   {7, 5, 19, 20},
        {8, 6, 19, 20},   {9, 7, 17, 20},   {10, 8, 18, 20},  {11, 9, 19, 19},  {12, 10, 17, 20},
        {13, 11, 19, 20}, {14, 12, 34, 34}, {15, 13, 34, 34}, {16, 14, 34, 34}, {17, 15, 34, 34},
        {18, 16, 16, 8},  {19, 17, 17, 15}, {20, 18, 18, 20}, {21, 19, 20, 14}, {22, 99, 185, 28},
        {23, 100, 15, 6}, {24, 101, 15, 6}, {25, 102, 15, 6}, {26, 103, 15, 6},
    };
    for (bool lengthKnown : {true, false}) {
        for (const Picture& p : pictures) {
            SCOPED_TRACE(kEmbeddedAssets[p.asset].name);
            const EmbeddedAsset& asset = kEmbeddedAssets[p.asset];
            size_t heapBlocks = platform::HeapBlockCount(ProgramHeap);
            intptr_t result = lengthKnown ? LoadSpriteFromMemory(p.number, asset.data, asset.size)
                                          : LoadSpriteFromMemory(p.number, asset.data);
            ASSERT_NE(result, 0);
            EXPECT_EQ(GetSpriteWidth(p.number), p.width);
            EXPECT_EQ(GetSpriteHeight(p.number), p.height);
            // Black background, something drawn, and no fourth byte anywhere.
            bool black = false, drawn = false, fourth = false;
            for (uint32_t pixel : PixelsOf(Sprite(p.number)->surface)) {
                black |= pixel == 0;
                drawn |= pixel != 0;
                fourth |= (pixel >> 24) != 0;
            }
            EXPECT_TRUE(black);
            EXPECT_TRUE(drawn);
            EXPECT_FALSE(fourth);
            EXPECT_EQ(platform::HeapBlockCount(ProgramHeap), heapBlocks);
        }
    }
    EXPECT_EQ(SpriteCount(), 24);
}

}  // namespace
