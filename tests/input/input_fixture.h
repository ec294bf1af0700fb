// A screen test (the runtime and the screen library started on a fresh
// headless desktop) that also checks the end gives the input devices back,
// with helpers to move the desktop's focus.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"
#include "tests/screen/screen_fixture.h"

class InputTest : public ScreenTest {
  protected:
    void AfterEnd() override {
        ScreenTest::AfterEnd();
        // Ending the program gives every device and the input system back.
        EXPECT_EQ(headless::LiveInputDevices(), 0);
        EXPECT_EQ(headless::LiveInputSystems(), 0);
    }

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
