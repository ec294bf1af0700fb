// Sprite collision: the rectangle test that locks nothing, solid pixels meeting
// at the edge of the overlap, transparent overlaps, a sprite against itself,
// the unit compared at each depth, positions at the ends of the range,
// sprites that cannot be locked, and the answers of the game's sprites and of
// sprites wider than a strip of the masks against a pixel-by-pixel reference.
#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "assets/embedded_assets.h"
#include "platform/gdi/gdi.h"
#include "platform/headless/headless.h"
#include "runtime/drawing/drawing_output.h"
#include "tests/screen/sprite_fixture.h"

namespace {

// A sprite as the reference sees it: whether each pixel is solid, top row first.
struct Solid {
    int32_t width;
    int32_t height;
    std::vector<bool> pixels;
};

// The reference on a 32-bit screen: a pixel is solid when its low three
// bytes are not 0.
Solid SolidOf(intptr_t number, const std::vector<uint32_t>& values) {
    Solid solid{GetSpriteWidth(number), GetSpriteHeight(number), {}};
    for (uint32_t value : values) solid.pixels.push_back((value & 0xFFFFFF) != 0);
    return solid;
}

// Every position of the plane that both sprites cover, one at a time.
int32_t ReferenceHit(const Solid& a, int32_t x1, int32_t y1, const Solid& b, int32_t x2,
                     int32_t y2) {
    int64_t left = std::max<int64_t>(x1, x2),
            right = std::min<int64_t>(int64_t{x1} + a.width, int64_t{x2} + b.width);
    int64_t top = std::max<int64_t>(y1, y2),
            bottom = std::min<int64_t>(int64_t{y1} + a.height, int64_t{y2} + b.height);
    for (int64_t y = top; y < bottom; ++y)
        for (int64_t x = left; x < right; ++x)
            if (a.pixels[(y - y1) * a.width + (x - x1)] && b.pixels[(y - y2) * b.width + (x - x2)])
                return 1;
    return 0;
}

class CollisionTest : public SpriteTest {
  protected:
    // 20 x 20 sprites: 1 solid in its last column at row `lastRow` only, 2
    // solid in its first column at row `firstRow` only.
    void TwoSprites(int32_t lastRow, int32_t firstRow) {
        std::vector<uint32_t> one(400, 0), two(400, 0);
        one[lastRow * 20 + 19] = 0xFFFFFF;
        two[firstRow * 20] = 0x00FF00;
        ASSERT_NE(PaintedSprite(1, 20, 20, one), nullptr);
        ASSERT_NE(PaintedSprite(2, 20, 20, two), nullptr);
    }
};

TEST_F(CollisionTest, TouchingRectanglesMeetNowhereAndLockNothing) {
    OpenFormat(7);
    TwoSprites(5, 5);
    uint32_t versions[] = {platform::SurfaceVersion(Sprite(1)->surface),
                           platform::SurfaceVersion(Sprite(2)->surface)};
    struct Place {
        int32_t x2;
        int32_t y2;
    };
    for (const Place& p : {Place{20, 0}, Place{-20, 0}, Place{0, 20}, Place{0, -20},
                           Place{INT_MIN, INT_MIN}, Place{INT_MAX, 0}}) {
        SCOPED_TRACE(testing::Message() << p.x2 << ", " << p.y2);
        EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, p.x2, p.y2), 0);
    }
    EXPECT_EQ(platform::SurfaceVersion(Sprite(1)->surface), versions[0]);
    EXPECT_EQ(platform::SurfaceVersion(Sprite(2)->surface), versions[1]);
}

TEST_F(CollisionTest, OneColumnOfOverlapHitsOnlyWhereBothAreSolid) {
    OpenFormat(7);
    struct Case {
        int32_t lastRow;
        int32_t firstRow;
        int32_t y2;
        int32_t hit;
    };
    for (const Case& c : {Case{5, 5, 0, 1}, Case{5, 6, 0, 0}, Case{5, 6, -1, 1},
                          Case{0, 19, -19, 1}, Case{0, 19, -20, 0}, Case{19, 0, 19, 1}}) {
        SCOPED_TRACE(testing::Message() << c.lastRow << " " << c.firstRow << " " << c.y2);
        TwoSprites(c.lastRow, c.firstRow);
        EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 19, c.y2), c.hit);
        // The same pair asked the other way round.
        EXPECT_EQ(CheckSpritePixelCollision(2, 19, c.y2, 1, 0, 0), c.hit);
        // Far from the origin, the answer is the same.
        EXPECT_EQ(CheckSpritePixelCollision(1, INT_MAX - 30, INT_MIN + 30, 2, INT_MAX - 11,
                                            INT_MIN + 30 + c.y2),
                  c.hit);
    }
}

TEST_F(CollisionTest, OverlapOfTransparentPixelsIsNoHit) {
    OpenFormat(7);
    // A ring: solid border, transparent inside; a dot that fits inside it.
    std::vector<uint32_t> ring(100, 0x808080);
    for (int32_t y = 1; y < 9; ++y)
        for (int32_t x = 1; x < 9; ++x) ring[y * 10 + x] = 0;
    ASSERT_NE(PaintedSprite(1, 10, 10, ring), nullptr);
    ASSERT_NE(PaintedSprite(2, 3, 3, std::vector<uint32_t>(9, 0x0000FF)), nullptr);
    EXPECT_EQ(CheckSpritePixelCollision(1, 100, 100, 2, 103, 103), 0);
    EXPECT_EQ(CheckSpritePixelCollision(1, 100, 100, 2, 101, 101), 0);
    EXPECT_EQ(CheckSpritePixelCollision(1, 100, 100, 2, 100, 101), 1);
    EXPECT_EQ(CheckSpritePixelCollision(1, 100, 100, 2, 107, 107), 1);
}

TEST_F(CollisionTest, SpriteAgainstItself) {
    OpenFormat(7);
    std::vector<uint32_t> dot(16, 0);
    dot[15] = 0x010101;
    ASSERT_NE(PaintedSprite(1, 4, 4, dot), nullptr);
    ASSERT_NE(CreateBlankSprite(2, 4, 4), 0);
    // Locked once and read on both sides.
    EXPECT_EQ(CheckSpritePixelCollision(1, 7, 7, 1, 7, 7), 1);
    EXPECT_EQ(CheckSpritePixelCollision(1, 7, 7, 1, 8, 7), 0);
    EXPECT_EQ(CheckSpritePixelCollision(2, 7, 7, 2, 7, 7), 0);
}

TEST_F(CollisionTest, EachDepthComparesItsOwnUnit) {
    struct Case {
        int32_t code;
        uint32_t pixel;  // the only bits set in the first sprite's one pixel
        int32_t hit;
    };
    const Case cases[] = {
        {1, 0x80, 1},       {3, 0x8000, 1},     {3, 0x0001, 1},
        {4, 0x800000, 1},   {4, 0x000001, 1},   {7, 0x800000, 1},
        {7, 0x000001, 1},   {7, 0x01000000, 0},  // only the fourth byte: transparent
        {6, 0xFF000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << ", 0x" << std::hex << c.pixel);
        OpenFormat(c.code);
        ASSERT_NE(PaintedSprite(1, 1, 1, {c.pixel}), nullptr);
        ASSERT_NE(PaintedSprite(2, 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)), nullptr);
        EXPECT_EQ(CheckSpritePixelCollision(1, 5, 5, 2, 4, 4), c.hit);
        EXPECT_EQ(CheckSpritePixelCollision(2, 4, 4, 1, 5, 5), c.hit);
        EXPECT_EQ(CheckSpritePixelCollision(1, 5, 5, 2, 6, 6), 0);
    }
}

TEST_F(CollisionTest, UnknownOrHeldSpritesNeverHit) {
    OpenFormat(7);
    ASSERT_NE(PaintedSprite(1, 4, 4, std::vector<uint32_t>(16, 0xFFFFFF)), nullptr);
    ASSERT_NE(PaintedSprite(2, 4, 4, std::vector<uint32_t>(16, 0xFFFFFF)), nullptr);
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 3, 0, 0), 0);
    EXPECT_EQ(CheckSpritePixelCollision(3, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 1, 1), 1);

    // Sprite 2 locked by a drawing: no answer but 0, and sprite 1 is given back.
    DrawingOutput* output = GetSpriteOutput(2);
    ASSERT_NE(output, nullptr);
    ASSERT_NE(output->getPixels(), nullptr);
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 1, 1), 0);
    EXPECT_EQ(CheckSpritePixelCollision(2, 0, 0, 1, 1, 1), 0);
    platform::LockedSurface locked{};
    ASSERT_EQ(platform::Lock(Sprite(1)->surface, &locked), platform::DD_OK);
    platform::Unlock(Sprite(1)->surface);
    output->stop();
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 1, 1), 1);

    // Lost with the display: 0, though their masks were made before; once
    // restored (pixels cleared) they answer as their pixels are now.
    headless::TakeSurfacesAway();
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 1, 1), 0);
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 1, 0, 0), 0);
    ASSERT_EQ(platform::Restore(Sprite(1)->surface), platform::DD_OK);
    ASSERT_EQ(platform::Restore(Sprite(2)->surface), platform::DD_OK);
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 1, 1), 0);
    SetPixels(Sprite(1)->surface, std::vector<uint32_t>(16, 0xFFFFFF));
    SetPixels(Sprite(2)->surface, std::vector<uint32_t>(16, 0xFFFFFF));
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 1, 1), 1);
}

// Answers are kept from one call to the next while no surface changes: a hit
// must end as soon as a surface is taken in any way, even with no other call
// in between, and come back when it is given back unchanged.
TEST_F(CollisionTest, ASurfaceTakenAfterAHitEndsIt) {
    OpenFormat(7);
    platform::LockedSurface locked{};
    platform::DeviceContext* context = nullptr;
    struct Case {
        const char* name;
        void (*take)(platform::Surface*, platform::LockedSurface*, platform::DeviceContext**);
        void (*give)(platform::Surface*, platform::DeviceContext*);
    };
    const Case cases[] = {
        {"locked",
         [](platform::Surface* s, platform::LockedSurface* l, platform::DeviceContext**) {
             ASSERT_EQ(platform::Lock(s, l), platform::DD_OK);
         },
         [](platform::Surface* s, platform::DeviceContext*) { platform::UnlockUnchanged(s); }},
        {"device context",
         [](platform::Surface* s, platform::LockedSurface*, platform::DeviceContext** c) {
             ASSERT_EQ(platform::GetDC(s, c), platform::DD_OK);
         },
         [](platform::Surface* s, platform::DeviceContext* c) { platform::ReleaseDC(s, c); }},
        {"lost",
         [](platform::Surface*, platform::LockedSurface*, platform::DeviceContext**) {
             headless::TakeSurfacesAway();
         },
         nullptr},
        {"released",
         [](platform::Surface* s, platform::LockedSurface*, platform::DeviceContext**) {
             platform::ReleaseSurface(s);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(PaintedSprite(1, 4, 4, std::vector<uint32_t>(16, 0xFFFFFF)), nullptr);
        ASSERT_NE(PaintedSprite(2, 4, 4, std::vector<uint32_t>(16, 0xFFFFFF)), nullptr);
        // Twice: the first makes the masks, the second finds both holding.
        EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 1, 1), 1);
        EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 1, 1), 1);
        c.take(Sprite(2)->surface, &locked, &context);
        EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 1, 1), 0);
        EXPECT_EQ(CheckSpritePixelCollision(2, 1, 1, 1, 0, 0), 0);
        EXPECT_EQ(CheckSpritePixelCollision(2, 1, 1, 2, 1, 1), 0);
        if (!c.give) continue;
        c.give(Sprite(2)->surface, context);
        EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 1, 1), 1);
    }
}

}  // namespace

namespace {

class CollisionReferenceTest : public SpriteTest {
  protected:
    // Checks `placements` random placements of every pair of the sprites, in
    // both orders, against the reference. A placement puts both sprites
    // within `spread` columns and `spreadY` rows of a corner near 0, near
    // either end of the 32-bit range (both ends of it in kind 4), or anywhere.
    static void CompareWithReference(const std::vector<intptr_t>& numbers, int32_t spread,
                                     int32_t spreadY, int32_t placements) {
        std::vector<Solid> solids;
        for (intptr_t number : numbers)
            solids.push_back(SolidOf(number, PixelsOf(Sprite(number)->surface)));
        std::mt19937 random(16);
        auto uniform = [&](int64_t low, int64_t high) {  // [low, high]
            return static_cast<int32_t>(std::uniform_int_distribution<int64_t>(low, high)(random));
        };
        auto corner = [&](int32_t kind, int32_t spread) -> int32_t {
            switch (kind) {
                case 0:
                    return uniform(-spread, 0);
                case 1:
                    return uniform(INT_MIN, INT_MIN + 2);
                case 2:
                    return uniform(INT_MAX - 2 * spread, INT_MAX - spread);
                default:
                    return uniform(INT_MIN, INT_MAX - spread);
            }
        };
        int32_t hits = 0, nearMisses = 0;
        for (int32_t i = 0; i < placements; ++i) {
            size_t one = random() % numbers.size(), two = random() % numbers.size();
            int32_t kind = uniform(0, 4);
            // Kind 4: x at the low end of the range, y at the high end.
            int32_t x = corner(kind == 4 ? 1 : kind, spread);
            int32_t y = corner(kind == 4 ? 2 : kind, spreadY);
            int32_t x1 = x + uniform(0, spread), y1 = y + uniform(0, spreadY);
            int32_t x2 = x + uniform(0, spread), y2 = y + uniform(0, spreadY);
            int32_t expected = ReferenceHit(solids[one], x1, y1, solids[two], x2, y2);
            int32_t answer = CheckSpritePixelCollision(numbers[one], x1, y1, numbers[two], x2, y2);
            int32_t reversed =
                CheckSpritePixelCollision(numbers[two], x2, y2, numbers[one], x1, y1);
            if (answer != expected || reversed != expected) {
                ADD_FAILURE() << "sprites " << numbers[one] << " at " << x1 << ", " << y1 << " and "
                              << numbers[two] << " at " << x2 << ", " << y2 << ": expected "
                              << expected << ", got " << answer << " and " << reversed;
                return;
            }
            bool overlap = int64_t{x2} < int64_t{x1} + solids[one].width &&
                           int64_t{x1} < int64_t{x2} + solids[two].width &&
                           int64_t{y2} < int64_t{y1} + solids[one].height &&
                           int64_t{y1} < int64_t{y2} + solids[two].height;
            hits += expected;
            nearMisses += overlap && !expected;
        }
        // The placements reach both answers where the rectangles overlap.
        EXPECT_GT(hits, placements / 50);
        EXPECT_GT(nearMisses, placements / 200);
    }
};

TEST_F(CollisionReferenceTest, GameShipAndRocksAnswerAsThePixelByPixelReference) {
    ASSERT_EQ(RegisterPngDecoder(), 1);
    OpenFormat(7);
    const EmbeddedAsset& ship = kEmbeddedAssets[kAssetShip];
    ASSERT_NE(LoadSpriteFromMemory(0, ship.data, ship.size), 0);
    std::vector<intptr_t> numbers{0};
    for (int32_t frame = 0; frame < 10; ++frame) {
        const EmbeddedAsset& rock = kEmbeddedAssets[kAssetFirstRock + frame];
        ASSERT_NE(LoadSpriteFromMemory(2 + frame, rock.data, rock.size), 0);
        numbers.push_back(2 + frame);
    }
    CompareWithReference(numbers, 40, 40, 1000000);
}

TEST_F(CollisionReferenceTest, SpritesWiderThanAStripAnswerAsTheReference) {
    OpenFormat(7);
    // Sparse random pictures across the strips' edges, and one solid row.
    struct Size {
        int32_t width;
        int32_t height;
    };
    const Size sizes[] = {{1, 3}, {63, 2}, {64, 3}, {65, 4}, {130, 3}, {200, 2}};
    std::mt19937 random(64);
    std::vector<intptr_t> numbers;
    for (const Size& size : sizes) {
        std::vector<uint32_t> pixels(static_cast<size_t>(size.width) * size.height);
        for (uint32_t& pixel : pixels) pixel = random() % 8 == 0 ? 0x808080 : 0;
        intptr_t number = 20 + static_cast<intptr_t>(numbers.size());
        ASSERT_NE(PaintedSprite(number, size.width, size.height, pixels), nullptr);
        numbers.push_back(number);
    }
    ASSERT_NE(PaintedSprite(30, 150, 1, std::vector<uint32_t>(150, 0x0000FF)), nullptr);
    numbers.push_back(30);
    CompareWithReference(numbers, 220, 4, 200000);
}

}  // namespace
