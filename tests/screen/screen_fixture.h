// A test with the runtime and the screen library started on a fresh headless
// desktop of 1024 x 768, with helpers to open screens, make sprites and read
// surfaces back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/display/display.h"
#include "platform/headless/headless.h"
#include "platform/windows/windows.h"
#include "runtime/core/objects.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/screen_internal.h"
#include "runtime/screen/sprite.h"
#include "runtime/window/window.h"
#include "tests/runtime_fixture.h"

class ScreenTest : public RuntimeTest {
  protected:
    static constexpr int32_t kWidth = 640;
    static constexpr int32_t kHeight = 400;

    ScreenTest() : RuntimeTest(1024, 768) {}

    void SetUp() override {
        RuntimeTest::SetUp();
        ASSERT_NE(InitScreenLibrary(), 0);
    }
    void AfterEnd() override {
        // Whatever was open, the end gives the cursor back as it was.
        EXPECT_EQ(headless::Cursor().displayCount, 0);
    }

    // Window 0, captioned, client area 640 x 400, with a windowed screen in it.
    platform::WindowHandle OpenWindowed(int32_t left = 0, int32_t top = 0, int32_t stretch = 0,
                                        int32_t right = 0, int32_t bottom = 0) {
        platform::WindowHandle window = OpenWindow(0, 100, 50, kWidth, kHeight, "game");
        EXPECT_NE(window, 0);
        EXPECT_NE(OpenWindowedScreen(window, left, top, kWidth, kHeight, stretch, right, bottom),
                  0);
        EXPECT_EQ(platform::GetForegroundWindow(), window);
        return window;
    }
    static void OpenFull(int32_t depth = 32) {
        ASSERT_NE(OpenScreen(kWidth, kHeight, depth, "Rockhail"), 0);
    }

    // A sprite of the open screen's format whose every byte is `fill`, put
    // straight into the registry as the sprite loader would.
    static SpriteRecord* MakeSprite(intptr_t number, int32_t width, int32_t height, uint8_t fill) {
        ScreenState& screen = Screen();
        auto* sprite = static_cast<SpriteRecord*>(AllocateObject(screen.sprites, number));
        if (!sprite) return nullptr;
        platform::Surface* surface = nullptr;
        EXPECT_EQ(platform::CreateSurface(screen.device, platform::SurfaceKind::OffScreen, width,
                                          height, &surface),
                  platform::DD_OK);
        sprite->surface = surface;
        sprite->width = static_cast<int16_t>(width);
        sprite->height = static_cast<int16_t>(height);
        FillSurface(surface, fill);
        return sprite;
    }

    static void FillSurface(platform::Surface* surface, uint8_t fill) {
        platform::LockedSurface locked{};
        ASSERT_EQ(platform::Lock(surface, &locked), platform::DD_OK);
        int32_t bytes = static_cast<int32_t>(locked.format.bits / 8);
        for (int32_t y = 0; y < locked.height; ++y)
            std::memset(locked.pixels + static_cast<size_t>(y) * locked.pitch, fill,
                        static_cast<size_t>(locked.width) * bytes);
        platform::Unlock(surface);
    }

    // The pixel bytes of a surface, rows without padding; empty when it
    // cannot be locked.
    static std::vector<uint8_t> Pixels(platform::Surface* surface) {
        std::vector<uint8_t> bytes;
        platform::LockedSurface locked{};
        if (platform::Lock(surface, &locked) != platform::DD_OK) return bytes;
        size_t row = static_cast<size_t>(locked.width) * (locked.format.bits / 8);
        for (int32_t y = 0; y < locked.height; ++y) {
            const uint8_t* from = locked.pixels + static_cast<size_t>(y) * locked.pitch;
            bytes.insert(bytes.end(), from, from + row);
        }
        platform::Unlock(surface);
        return bytes;
    }

    static int32_t SpriteCount() {
        int32_t count = 0;
        ForEachObject(
            Screen().sprites,
            [](intptr_t, void*, void* user) {
                ++*static_cast<int32_t*>(user);
                return 1;
            },
            &count);
        return count;
    }
};
