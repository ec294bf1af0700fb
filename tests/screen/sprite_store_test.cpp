// The sprite store: blank sprites, numbers taken again, releasing, the
// sprites' drawing output, and loaded sprites kept across a display that is
// taken away.
#include <vector>

#include "assets/embedded_assets.h"
#include "platform/display/display_internal.h"  // the device's surfaces
#include "runtime/drawing/drawing_output.h"
#include "tests/screen/sprite_fixture.h"

namespace {

TEST_F(SpriteTest, BlankSpritesAreTransparentUntilDrawnInto) {
    OpenFormat(7);
    intptr_t result = CreateBlankSprite(1, 1280, 400);
    ASSERT_NE(result, 0);
    SpriteRecord* sprite = Sprite(1);
    EXPECT_EQ(result, reinterpret_cast<intptr_t>(sprite->surface));
    EXPECT_EQ(GetSpriteWidth(1), 1280);
    EXPECT_EQ(GetSpriteHeight(1), 400);
    EXPECT_EQ(GetSpriteWidth(2), 0);  // never loaded
    uint32_t key = 1;
    EXPECT_EQ(platform::GetColorKey(sprite->surface, &key, nullptr), platform::DD_OK);
    EXPECT_EQ(key, 0u);
    for (uint32_t pixel : PixelsOf(sprite->surface)) ASSERT_EQ(pixel, 0u);
    // Drawn over a white screen, it changes nothing.
    FillScreen(0xFFFFFF);
    std::vector<uint32_t> before = PixelsOf(Screen().backBuffer);
    DrawSpriteTransparent(1, -100, 0);
    EXPECT_EQ(PixelsOf(Screen().backBuffer), before);
}

TEST_F(SpriteTest, SizesTheSurfaceCannotTakeAreRefused) {
    OpenFormat(7);
    for (auto [width, height] : {std::pair{0, 5}, {5, -1}, {40000, 1}, {1, 65536 + 1}}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(CreateBlankSprite(4, width, height), 0);
        EXPECT_EQ(Sprite(4), nullptr);
    }
    int32_t count = SpriteCount();
    EXPECT_EQ(CreateBlankSprite(AutoNumber, 0, 0), 0);
    EXPECT_EQ(SpriteCount(), count);
}

TEST_F(SpriteTest, TakingANumberAgainReleasesItsSprite) {
    OpenFormat(7);
    ASSERT_NE(CreateBlankSprite(3, 10, 10), 0);
    size_t surfaces = Screen().device->surfaces.size();
    ASSERT_NE(CreateBlankSprite(3, 4, 6), 0);
    EXPECT_EQ(Screen().device->surfaces.size(), surfaces);  // the first one went
    EXPECT_EQ(GetSpriteWidth(3), 4);
    EXPECT_EQ(GetSpriteHeight(3), 6);

    ReleaseSprite(3);
    EXPECT_EQ(Sprite(3), nullptr);
    EXPECT_EQ(GetSpriteHeight(3), 0);
    ReleaseSprite(3);    // nothing left: nothing happens
    ReleaseSprite(500);  // beyond the table
}

TEST_F(SpriteTest, SpriteOutputLetsOneSpriteBeDrawnIntoAtATime) {
    OpenFormat(7);
    EXPECT_EQ(GetSpriteOutput(1), nullptr);  // no such sprite
    ASSERT_NE(CreateBlankSprite(1, 20, 10), 0);
    ASSERT_NE(CreateBlankSprite(2, 5, 5), 0);
    SpriteRecord* sprite = Sprite(1);

    DrawingOutput* output = GetSpriteOutput(1);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->kind, OutputDirectAccess);
    EXPECT_NE(output->context, nullptr);
    EXPECT_EQ(output->width, 20);
    EXPECT_EQ(output->height, 10);
    EXPECT_GE(output->pitch, 20 * 4);
    EXPECT_NE(output->pixels, nullptr);
    EXPECT_EQ(output->depth, 32);
    EXPECT_EQ(output->pixelFormat, 7);
    EXPECT_EQ(GetSpriteOutput(1), nullptr);  // in progress
    EXPECT_EQ(GetSpriteOutput(2), nullptr);  // one record for all sprites

    // Pixel access and back: a pixel written through memory stays.
    uint8_t* pixels = output->getPixels();
    ASSERT_EQ(pixels, output->pixels);
    const uint32_t white = 0xFFFFFF;
    std::memcpy(pixels + 3 * output->pitch + 7 * 4, &white, 4);
    EXPECT_NE(output->getContext(), nullptr);
    output->getPixels();
    output->stop();
    EXPECT_EQ(PixelOf(sprite->surface, 7, 3), white);

    // Stopped: the next drawing may start, on any sprite.
    output = GetSpriteOutput(2);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->width, 5);
    // Releasing the sprite being drawn into ends the drawing with it.
    ReleaseSprite(2);
    ASSERT_EQ(GetSpriteOutput(1), output);
    output->getPixels();
    output->stop();
    platform::LockedSurface locked{};
    EXPECT_EQ(platform::Lock(sprite->surface, &locked), platform::DD_OK);
    platform::Unlock(sprite->surface);
}

TEST_F(SpriteTest, LoadedSpritesComeBackAfterTheDisplayIsTakenAway) {
    ASSERT_EQ(RegisterPngDecoder(), 1);
    for (int32_t code : {3, 7}) {
        SCOPED_TRACE(code);
        OpenFormat(code);
        const EmbeddedAsset& ship = kEmbeddedAssets[kAssetShip];
        const EmbeddedAsset& rock = kEmbeddedAssets[kAssetFirstRock];
        const EmbeddedAsset& logo = kEmbeddedAssets[kAssetLogo];
        ASSERT_NE(LoadSpriteFromMemory(0, ship.data, ship.size), 0);
        ASSERT_NE(LoadSpriteFromMemory(2, rock.data, rock.size), 0);
        ASSERT_NE(LoadSpriteFromMemory(99, logo.data, logo.size), 0);
        // A star field drawn into a blank sprite after loading.
        ASSERT_NE(CreateBlankSprite(1, 1280, 400), 0);
        std::vector<uint32_t> stars(1280 * 400, 0);
        for (size_t i = 7; i < stars.size(); i += 997) stars[i] = 0xFFFF;
        SetPixels(Sprite(1)->surface, stars);

        std::vector<std::vector<uint32_t>> before;
        for (intptr_t number : {0, 1, 2, 99}) before.push_back(PixelsOf(Sprite(number)->surface));
        FillScreen(0x402010);
        DrawSpriteTransparent(0, 30, 40);
        DrawSpriteTransparent(99, 600, 390);
        std::vector<uint32_t> drawn = PixelsOf(Screen().backBuffer);
        int32_t hit = CheckSpritePixelCollision(0, 0, 0, 2, 10, 5);

        platform::WindowHandle other = headless::CreateOtherProgramWindow("other");
        headless::GiveDesktopFocus(other);
        headless::TakeSurfacesAway();
        headless::GiveDesktopFocus(ScreenWindow());
        PresentFrame();  // finds the display lost and puts everything back

        size_t i = 0;
        for (intptr_t number : {0, 1, 2, 99}) {
            SCOPED_TRACE(number);
            EXPECT_EQ(PixelsOf(Sprite(number)->surface), before[i++]);
            EXPECT_EQ(Sprite(number)->backup, nullptr);
        }
        FillScreen(0x402010);
        DrawSpriteTransparent(0, 30, 40);
        DrawSpriteTransparent(99, 600, 390);
        EXPECT_EQ(PixelsOf(Screen().backBuffer), drawn);
        EXPECT_EQ(CheckSpritePixelCollision(0, 0, 0, 2, 10, 5), hit);
    }
}

}  // namespace
