// Sprites whose surfaces cannot be locked, as when the display is taken away
// between making a surface and filling it. This program is linked with
// platform::Lock wrapped (see tests/screen/CMakeLists.txt), so a test can make
// a chosen lock fail.
#include <vector>

#include "platform/system/system.h"
#include "runtime/core/lifecycle.h"
#include "tests/screen/sprite_fixture.h"

namespace {

// Locks still to succeed before one fails; negative: none fails.
int32_t locksBeforeFailure = -1;

}  // namespace

extern "C" platform::DisplayResult __real__ZN8platform4LockEPNS_7SurfaceEPNS_13LockedSurfaceE(
    platform::Surface* surface, platform::LockedSurface* locked);

extern "C" platform::DisplayResult __wrap__ZN8platform4LockEPNS_7SurfaceEPNS_13LockedSurfaceE(
    platform::Surface* surface, platform::LockedSurface* locked) {
    if (locksBeforeFailure == 0) {
        locksBeforeFailure = -1;
        return platform::DDERR_SURFACELOST;
    }
    if (locksBeforeFailure > 0) --locksBeforeFailure;
    return __real__ZN8platform4LockEPNS_7SurfaceEPNS_13LockedSurfaceE(surface, locked);
}

namespace {

class SpriteLockTest : public SpriteTest {
  protected:
    void TearDown() override {
        locksBeforeFailure = -1;
        SpriteTest::TearDown();
    }
    // Every sprite surface can be locked (and so is locked by nothing).
    static void ExpectUnlocked(intptr_t number) {
        platform::LockedSurface locked{};
        EXPECT_EQ(platform::Lock(Sprite(number)->surface, &locked), platform::DD_OK);
        platform::Unlock(Sprite(number)->surface);
    }
};

TEST_F(SpriteLockTest, LoadWhoseLockFailsKeepsTheSpriteWithUnsetPixels) {
    OpenFormat(7);
    std::vector<uint8_t> bmp = MakeBmp(3, 2, 8, {1, 1, 1, 1, 1, 1}, {0, 0xFFFFFF});
    size_t heapBlocks = platform::HeapBlockCount(ProgramHeap);
    locksBeforeFailure = 0;
    EXPECT_EQ(LoadSpriteFromMemory(4, bmp.data(), bmp.size()), 0);
    // Still registered, of the picture's size, with none of its pixels; the
    // expansion buffer is gone.
    ASSERT_NE(Sprite(4), nullptr);
    EXPECT_EQ(GetSpriteWidth(4), 3);
    EXPECT_EQ(GetSpriteHeight(4), 2);
    EXPECT_EQ(PixelsOf(Sprite(4)->surface), std::vector<uint32_t>(6, 0));
    EXPECT_EQ(platform::HeapBlockCount(ProgramHeap), heapBlocks);
    // Loading it again works and replaces it.
    EXPECT_NE(LoadSpriteFromMemory(4, bmp.data(), bmp.size()), 0);
    EXPECT_EQ(PixelOf(Sprite(4)->surface, 2, 1), 0xFFFFFFu);
}

TEST_F(SpriteLockTest, CollisionWhoseSecondLockFailsGivesTheFirstBack) {
    OpenFormat(7);
    ASSERT_NE(PaintedSprite(1, 4, 4, std::vector<uint32_t>(16, 0xFFFFFF)), nullptr);
    ASSERT_NE(PaintedSprite(2, 4, 4, std::vector<uint32_t>(16, 0xFFFFFF)), nullptr);
    for (int32_t failing : {0, 1}) {
        SCOPED_TRACE(failing);
        locksBeforeFailure = failing;
        EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 2, 2), 0);
        ExpectUnlocked(1);
        ExpectUnlocked(2);
    }
    EXPECT_EQ(CheckSpritePixelCollision(1, 0, 0, 2, 2, 2), 1);
}

TEST_F(SpriteLockTest, BlendWhoseLocksFailDrawsNothingAndHoldsNothing) {
    OpenFormat(7);
    ASSERT_NE(PaintedSprite(1, 2, 2, std::vector<uint32_t>(4, 0xFFFFFF)), nullptr);
    // The sprite, the back buffer, the work surface.
    for (int32_t failing : {0, 1, 2}) {
        SCOPED_TRACE(failing);
        FillScreen(0);
        locksBeforeFailure = failing;
        DrawSpriteBlended(1, 0, 0, 255);
        locksBeforeFailure = -1;
        EXPECT_EQ(PixelOf(Screen().backBuffer, 0, 0), 0u);
        ExpectUnlocked(1);
        EXPECT_EQ(PixelOf(Screen().workSurface, 0, 0), 0u);  // lockable again
    }
}

}  // namespace
