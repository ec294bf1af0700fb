// How collision tests and blending read sprites. They only read: the sprites
// keep their versions, so the runs that their keyed copies go by are not made
// again every frame, and after a change through a lock the copies show the
// change. Collision tests go by masks of the sprites' solid pixels: a single
// solid pair is found at every column and shift, and each sprite's own key
// decides what is solid.
#include <vector>

#include "tests/screen/sprite_fixture.h"

namespace {

TEST_F(SpriteTest, CollisionAndBlendingLeaveTheSpritesVersions) {
    OpenFormat(7);
    ASSERT_NE(PaintedSprite(1, 20, 20, std::vector<uint32_t>(400, 0xFFFFFF)), nullptr);
    ASSERT_NE(PaintedSprite(2, 20, 20, std::vector<uint32_t>(400, 0x00FF00)), nullptr);
    const uint32_t versions[] = {platform::SurfaceVersion(Sprite(1)->surface),
                                 platform::SurfaceVersion(Sprite(2)->surface)};
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 5, 5), 1);
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 1, 3, 0), 1);
    DrawSpriteBlended(1, 10, 10, 128);
    DrawSpriteBlended(2, 10, 10, -1);
    EXPECT_EQ(platform::SurfaceVersion(Sprite(1)->surface), versions[0]);
    EXPECT_EQ(platform::SurfaceVersion(Sprite(2)->surface), versions[1]);
}

TEST_F(SpriteTest, KeyedDrawingAfterCollisionsShowsTheSpriteAsItIsNow) {
    OpenFormat(7);
    std::vector<uint32_t> pixels(16, 0);
    pixels[5] = 0x123456;
    ASSERT_NE(PaintedSprite(1, 4, 4, pixels), nullptr);
    ASSERT_NE(PaintedSprite(2, 4, 4, std::vector<uint32_t>(16, 0xFFFFFF)), nullptr);
    // Drawn, tested and drawn again as in the game's frames, so that the
    // copies go by the runs; then one pixel more.
    for (int32_t frame = 0; frame < 3; ++frame) {
        DrawSpriteTransparent(1, 0, 0);
        EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 1, 1), 1);
    }
    pixels[10] = 0x654321;
    SetPixels(Sprite(1)->surface, pixels);
    FillScreen(0);
    DrawSpriteTransparent(1, 0, 0);
    EXPECT_EQ(PixelOf(Screen().backBuffer, 1, 1), 0x123456u);
    EXPECT_EQ(PixelOf(Screen().backBuffer, 2, 2), 0x654321u);
}

TEST_F(SpriteTest, CollisionFindsALonePairAtEveryColumn) {
    OpenFormat(7);
    const int32_t w = 7, h = 3;
    for (int32_t column = 0; column < w; ++column)
        for (int32_t other = 0; other < w; ++other) {
            SCOPED_TRACE(testing::Message() << column << " " << other);
            std::vector<uint32_t> one(w * h, 0), two(w * h, 0x01000000);
            one[w + column] = 0x0000FF;
            two[w + other] = 0x800000;
            ASSERT_NE(PaintedSprite(1, w, h, one), nullptr);
            ASSERT_NE(PaintedSprite(2, w, h, two), nullptr);
            EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 0, 0), column == other ? 1 : 0);
            // Shifted by one column, so the pixels fall in the other half of a pair.
            EXPECT_EQ(CheckSpritePixelCollision(1, 1, 0, 2, 0, 0), column + 1 == other ? 1 : 0);
        }
}

TEST_F(SpriteTest, CollisionGoesByEachSpritesOwnKey) {
    OpenFormat(7);
    // Odd widths, so that the last pixel is read alone; keys other than 0, set
    // on the surfaces directly (the sprite store always sets 0).
    const uint32_t key1 = 0x102030, key2 = 0x405060;
    ASSERT_NE(PaintedSprite(1, 3, 1, {key1, key1 | 0x01000000, key1}), nullptr);
    ASSERT_NE(PaintedSprite(2, 3, 1, {key2, key2, key2}), nullptr);
    platform::SetColorKey(Sprite(1)->surface, key1, key1);
    platform::SetColorKey(Sprite(2)->surface, key2, key2);
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 0, 0), 0);
    SetPixels(Sprite(2)->surface, {key2, key2, 0});
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 0, 0), 0);
    SetPixels(Sprite(1)->surface, {key1, key1, key2});
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 0, 0), 1);
    // A new key alone, the pixels unchanged: the answer follows it.
    platform::SetColorKey(Sprite(2)->surface, 0, 0);
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 0, 0), 0);
}

}  // namespace
