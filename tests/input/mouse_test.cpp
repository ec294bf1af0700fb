// The mouse: position, motion, buttons and wheel, the cursor on a windowed
// screen, focus loss, giving the mouse back, and the device's failures.
#include "platform/headless/headless.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/windows/windows.h"
#include "runtime/input/input.h"
#include "tests/input/input_fixture.h"

namespace {

// Fixture for every mouse test. It runs the shared input setup first and then opens the mouse. If
// OpenMouse does not return 1, the test stops before its body runs.
class MouseTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        ASSERT_EQ(OpenMouse(), 1);
    }
    // The screen's area on the desktop: its window's client area here.
    static platform::Rect ClientArea(platform::WindowHandle window) {
        // ClientToScreen turns the client origin (0, 0) into desktop coordinates. The rectangle
        // then spans kWidth by kHeight from that point.
        platform::Point origin{0, 0};
        platform::ClientToScreen(window, &origin);
        return platform::Rect{origin.x, origin.y, origin.x + kWidth, origin.y + kHeight};
    }
};

// Checks each edge on its own, so a failure names the edge that differs and the other edges are
// still checked.
void ExpectRect(const platform::Rect& actual, const platform::Rect& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST_F(MouseTest, PositionIsKeptOnTheScreenAndTheCursorFollowsIt) {
    platform::WindowHandle window = OpenWindowed();
    platform::Rect area = ClientArea(window);
    ASSERT_EQ(ReadMouse(), 1);  // takes the device
    // Moves far past the top-left corner. The position is clamped to 0, but the motion reports the
    // raw amount.
    headless::MoveMouse(-5000, -7000);
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MousePositionX(), 0);
    EXPECT_EQ(MousePositionY(), 0);
    EXPECT_EQ(MouseMotionX(), -5000);
    EXPECT_EQ(MouseMotionY(), -7000);

    // Both moves fall between two reads, so the motion is their sum, 300 + 400 = 700. The position
    // stops at the far edge: kWidth - 1 and kHeight - 1.
    headless::MoveMouse(300, 0);
    headless::MoveMouse(400, 500);
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MousePositionX(), kWidth - 1);
    EXPECT_EQ(MousePositionY(), kHeight - 1);
    EXPECT_EQ(MouseMotionX(), 700);

    // Starting from the corner, x becomes kWidth - 1 - 40 = kWidth - 41 and y becomes kHeight - 1
    // - 1 = kHeight - 2.
    headless::MoveMouse(-40, -1);
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MousePositionX(), kWidth - 41);
    EXPECT_EQ(MousePositionY(), kHeight - 2);
    // While the mouse is held, the desktop cursor is hidden and confined to the client area. It
    // sits at the area's origin plus the screen position.
    headless::CursorView cursor = headless::Cursor();
    EXPECT_FALSE(cursor.visible);
    EXPECT_TRUE(cursor.confined);
    ExpectRect(cursor.clip, area);
    EXPECT_EQ(cursor.position.x, area.left + kWidth - 41);
    EXPECT_EQ(cursor.position.y, area.top + kHeight - 2);

    // Motion is of one read only; a position set from outside is kept as
    // given until the next read moves it.
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MouseMotionX(), 0);
    // A set position is not clamped. The next read adds the motion and clamps: x = -3 + 1 = -2
    // becomes 0, and y = 5000 becomes kHeight - 1.
    SetMousePosition(-3, 5000);
    EXPECT_EQ(MousePositionX(), -3);
    EXPECT_EQ(MousePositionY(), 5000);
    headless::MoveMouse(1, 0);
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MousePositionX(), 0);
    EXPECT_EQ(MousePositionY(), kHeight - 1);
}

TEST_F(MouseTest, TheCursorIsConfinedToTheScreensPlaceInItsWindow) {
    struct Placement {
        int32_t left, top, stretch, right, bottom;
    };
    // With stretch 0, the clip is kWidth by kHeight, offset by (left, top) inside the client area.
    // With stretch 1, the four values are insets from each client edge, e.g. client.left + 10
    // through client.bottom - 40.
    for (Placement p : {Placement{10, 20, 0, 30, 40}, Placement{10, 20, 1, 30, 40}}) {
        SCOPED_TRACE(p.stretch);
        platform::WindowHandle window = OpenWindowed(p.left, p.top, p.stretch, p.right, p.bottom);
        platform::Rect client = ClientArea(window);
        platform::Rect expected{client.left + p.left, client.top + p.top, 0, 0};
        expected.right = p.stretch ? client.right - p.right : expected.left + kWidth;
        expected.bottom = p.stretch ? client.bottom - p.bottom : expected.top + kHeight;
        // Letting the mouse go and taking it again, then reading, makes the cursor clip follow
        // this window's placement.
        SetMouseReleased(0);
        ASSERT_EQ(ReadMouse(), 1);
        ExpectRect(headless::Cursor().clip, expected);
        // Frees the mouse and closes the screen and window, so the next placement starts from
        // nothing.
        SetMouseReleased(1);
        CloseCurrentScreen();
        RemoveWindow(0);
    }
}

TEST_F(MouseTest, ButtonsReadDownWhileHeldAndOnceAfterAQuickClick) {
    OpenWindowed();
    ASSERT_EQ(ReadMouse(), 1);
    // MouseButtonDown counts from 1: headless button n reads as MouseButtonDown(n + 1). Only 1 to
    // 3 are read, so button 3 pressed here shows nowhere, and 0, 4 and -1 read up.
    headless::PressMouseButton(0);
    headless::ReleaseMouseButton(0);  // a tap between two reads
    headless::PressMouseButton(1);
    headless::PressMouseButton(2);
    headless::PressMouseButton(3);  // a fourth button is not looked at
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MouseButtonDown(1), 1);
    EXPECT_EQ(MouseButtonDown(2), 1);
    EXPECT_EQ(MouseButtonDown(3), 1);
    for (int32_t button : {0, 4, -1}) EXPECT_EQ(MouseButtonDown(button), 0);
    // The tap reads down once; held buttons stay down from read to read.
    ASSERT_EQ(ReadMouse(), 1);
    // The tap on button 0 shows in one read only. Button 1, still held, stays down.
    EXPECT_EQ(MouseButtonDown(1), 0);
    EXPECT_EQ(MouseButtonDown(2), 1);
    headless::ReleaseMouseButton(1);
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MouseButtonDown(2), 0);
    EXPECT_EQ(MouseButtonDown(3), 1);
    // A release reads up at once.
    headless::ReleaseMouseButton(2);
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MouseButtonDown(3), 0);
}

TEST_F(MouseTest, OverflowLetsGoOfLeftAndRightAndKeepsThePosition) {
    OpenWindowed();
    ASSERT_EQ(ReadMouse(), 1);
    // Sets a position and three held buttons, so the overflow below can be checked against them.
    headless::MoveMouse(50, 60);
    for (int32_t button : {0, 1, 2}) headless::PressMouseButton(button);
    ASSERT_EQ(ReadMouse(), 1);

    // Thirty moves between two reads make ReadMouse return 0. Buttons 1 and 2 read up, button 3
    // stays down, and none of the thirty moves is applied.
    for (int i = 0; i < 30; ++i) headless::MoveMouse(1, 1);
    EXPECT_EQ(ReadMouse(), 0);
    EXPECT_EQ(MouseButtonDown(1), 0);
    EXPECT_EQ(MouseButtonDown(2), 0);
    EXPECT_EQ(MouseButtonDown(3), 1);
    EXPECT_EQ(MousePositionX(), 50);
    EXPECT_EQ(MousePositionY(), 60);
    EXPECT_EQ(MouseMotionX(), 0);
    // The next events are read normally.
    headless::MoveMouse(6, 0);
    EXPECT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MousePositionX(), 56);
}

TEST_F(MouseTest, AnInactiveScreenFreesTheMouseAndTheFirstReadBackTakesItAgain) {
    OpenWindowed();
    ASSERT_EQ(ReadMouse(), 1);
    headless::MoveMouse(20, 30);
    headless::PressMouseButton(0);
    ASSERT_EQ(ReadMouse(), 1);

    // With the focus gone, the move and the release are not seen. Each read returns 0 and keeps
    // the last state: position (20, 30), zero motion, button 1 down, and the cursor shown and
    // free.
    LoseFocus();
    headless::MoveMouse(5, 5);
    headless::ReleaseMouseButton(0);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(ReadMouse(), 0);
        EXPECT_EQ(MouseMotionX(), 0);
        EXPECT_EQ(MousePositionX(), 20);
        EXPECT_EQ(MousePositionY(), 30);
        EXPECT_EQ(MouseButtonDown(1), 1);
        EXPECT_TRUE(headless::Cursor().visible);
        EXPECT_FALSE(headless::Cursor().confined);
    }

    GiveFocusBack();
    // The first read after the focus returns gives 0 and takes the device again, hiding the
    // cursor. The 7 units before it are dropped, so x goes from 20 to 21.
    headless::MoveMouse(7, 0);  // before the device is taken again: lost
    EXPECT_EQ(ReadMouse(), 0);  // not acquired: takes it again
    EXPECT_FALSE(headless::Cursor().visible);
    headless::MoveMouse(1, 0);
    EXPECT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MousePositionX(), 21);
    // The release in the other window was not seen: taken again, the button
    // is up, and the next press shows.
    EXPECT_EQ(MouseButtonDown(1), 0);
    headless::PressMouseButton(0);
    EXPECT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MouseButtonDown(1), 1);
}

TEST_F(MouseTest, GivingTheMouseBackShowsTheCursorAtOnceAndTakingItWaitsForTheRead) {
    OpenWindowed();
    ASSERT_EQ(ReadMouse(), 1);
    ASSERT_FALSE(headless::Cursor().visible);

    // Letting go shows and frees the cursor at once, without a read. Reads then return 0 and
    // ignore moves, so x stays 0.
    SetMouseReleased(1);
    EXPECT_TRUE(headless::Cursor().visible);
    EXPECT_FALSE(headless::Cursor().confined);
    headless::MoveMouse(9, 9);
    EXPECT_EQ(ReadMouse(), 0);
    EXPECT_EQ(MousePositionX(), 0);
    SetMouseReleased(1);  // every frame while paused: shown once only
    EXPECT_EQ(headless::Cursor().displayCount, 0);

    // The cursor stays shown until a read takes the mouse again. That read hides it, confines it
    // and brings the display count to -1. Moves made while the mouse was free are not applied
    // afterwards, so x becomes 4.
    SetMouseReleased(0);
    EXPECT_TRUE(headless::Cursor().visible);
    EXPECT_EQ(ReadMouse(), 1);
    EXPECT_FALSE(headless::Cursor().visible);
    EXPECT_TRUE(headless::Cursor().confined);
    EXPECT_EQ(headless::Cursor().displayCount, -1);
    headless::MoveMouse(4, 0);
    EXPECT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MousePositionX(), 4);
}

TEST_F(MouseTest, WheelStepsByTheDevicesGranularity) {
    EXPECT_EQ(MouseWheelSteps(), 0);  // no granularity yet: no division by zero
    OpenWindowed();
    ASSERT_EQ(ReadMouse(), 1);
    struct Turn {
        int32_t units;
        int32_t steps;
    };
    // The wheel gives whole steps only, truncated toward zero: 119 units give no step, and -359
    // give -2 rather than -3.
    for (Turn turn : {Turn{240, 2}, Turn{-359, -2}, Turn{119, 0}, Turn{-120, -1}}) {
        headless::TurnWheel(turn.units);
        ASSERT_EQ(ReadMouse(), 1);
        EXPECT_EQ(MouseWheelSteps(), turn.steps) << turn.units;
    }
    // A read with no turn gives zero steps, so the steps belong to one read.
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MouseWheelSteps(), 0);

    // A mouse that cannot say counts every unit as a step.
    headless::FailWheelGranularity(true);
    // Letting the mouse go and taking it again means the mouse is taken after the granularity
    // failure is set.
    SetMouseReleased(1);
    SetMouseReleased(0);
    ASSERT_EQ(ReadMouse(), 1);
    headless::TurnWheel(-3);
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MouseWheelSteps(), -3);
}

TEST_F(MouseTest, AFullScreenTakesTheMouseExclusivelyAndLeavesTheCursorAlone) {
    OpenFull();
    headless::CursorView before = headless::Cursor();
    // A full screen holds the device exclusively for the screen's window. The desktop cursor is
    // neither moved, confined nor counted.
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(platform::ExclusiveMouseWindow(), ScreenWindow());
    headless::MoveMouse(100, 200);
    ASSERT_EQ(ReadMouse(), 1);
    EXPECT_EQ(MousePositionX(), 100);
    EXPECT_EQ(MousePositionY(), 200);
    headless::CursorView after = headless::Cursor();
    EXPECT_EQ(after.displayCount, before.displayCount);
    EXPECT_FALSE(after.confined);
    EXPECT_EQ(after.position.x, before.position.x);

    // Deactivated, the screen gives the device up; reads keep the state.
    LoseFocus();
    EXPECT_EQ(platform::ExclusiveMouseWindow(), 0);
    EXPECT_EQ(ReadMouse(), 0);
    EXPECT_EQ(MousePositionX(), 100);
}

TEST_F(MouseTest, OpeningAgainKeepsTheOneDeviceAndFailuresAreReported) {
    // A second OpenMouse reuses the open device, so two live devices remain. Closing the mouse
    // leaves only the keyboard's, and reads then return 0.
    EXPECT_EQ(headless::LiveInputDevices(), 2);  // keyboard and mouse
    EXPECT_EQ(OpenMouse(), 1);
    EXPECT_EQ(headless::LiveInputDevices(), 2);
    CloseMouse();
    EXPECT_EQ(headless::LiveInputDevices(), 1);
    EXPECT_EQ(ReadMouse(), 0);

    // With the device failing, opening and reading return 0. Letting the mouse go leaves the
    // cursor's display count at 0.
    headless::FailMouseDevice(true);
    EXPECT_EQ(OpenMouse(), 0);
    EXPECT_EQ(ReadMouse(), 0);
    SetMouseReleased(1);
    EXPECT_EQ(headless::Cursor().displayCount, 0);
    CloseMouse();
    headless::FailMouseDevice(false);
    EXPECT_EQ(OpenMouse(), 1);
}

}  // namespace
