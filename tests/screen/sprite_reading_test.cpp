// Collision tests and blending only read the sprites: the sprites keep their
// versions, so the runs that their keyed copies go by are not made again
// every frame. After a change through a lock the copies show the change.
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

}  // namespace
