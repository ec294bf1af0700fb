// Sprite collision: the rectangle test that locks nothing, solid pixels meeting
// at the edge of the overlap, transparent overlaps, a sprite against itself,
// the unit compared at each depth, positions at the ends of the range, and
// sprites that cannot be locked.
#include <climits>
#include <vector>

#include "runtime/drawing/drawing_output.h"
#include "tests/screen/sprite_fixture.h"

namespace {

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
}

}  // namespace
