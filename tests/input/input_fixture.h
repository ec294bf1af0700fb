// A test with the runtime and the screen library started on a fresh headless
// desktop, with helpers to open a screen and to move the desktop's focus.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/windows.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"
#include "runtime/window/window.h"
#include "tests/runtime_fixture.h"

class InputTest : public RuntimeTest {
  protected:
    static constexpr int32_t kWidth = 640;
    static constexpr int32_t kHeight = 400;

    InputTest() : RuntimeTest(1024, 768) {}

    void SetUp() override {
        RuntimeTest::SetUp();
        ASSERT_NE(InitScreenLibrary(), 0);
    }
    void AfterEnd() override {
        // Ending the program gives every device and the input system back.
        EXPECT_EQ(headless::LiveInputDevices(), 0);
        EXPECT_EQ(headless::LiveInputSystems(), 0);
    }

    // Window 0, captioned, its client area 640 x 400 at about 100, 50, with a
    // windowed screen in it; returns its handle.
    platform::WindowHandle OpenWindowed(int32_t left = 0, int32_t top = 0, int32_t stretch = 0,
                                        int32_t right = 0, int32_t bottom = 0) {
        platform::WindowHandle window = OpenWindow(0, 100, 50, kWidth, kHeight, "game");
        EXPECT_NE(window, 0);
        EXPECT_NE(OpenWindowedScreen(window, left, top, kWidth, kHeight, stretch, right, bottom),
                  0);
        EXPECT_EQ(platform::GetForegroundWindow(), window);
        return window;
    }
    static void OpenFull() { ASSERT_NE(OpenScreen(kWidth, kHeight, 32, "game"), 0); }

    // Another program's window takes the desktop's focus.
    static void LoseFocus() {
        headless::GiveDesktopFocus(headless::CreateOtherProgramWindow("other"));
        ASSERT_EQ(ScreenHasFocus(), 0);
    }
    static void GiveFocusBack() {
        headless::GiveDesktopFocus(ScreenWindow());
        ASSERT_EQ(ScreenHasFocus(), 1);
    }
};
