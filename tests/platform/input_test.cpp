// The platform's keyboard and mouse devices on the headless desktop.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/windows/windows.h"

using namespace platform;

namespace {

// Non-exclusive foreground access is the level every fixture device gets unless a test passes
// another. Later tests show that such devices are lost when the window loses the foreground.
constexpr uint32_t kForeground = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;

// Each test gets a fresh headless desktop with one visible window and one input system. Devices
// made through Device or Mouse are recorded so that TearDown can release them and check that
// nothing stays live.
class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        // The resets clear the windows, tick counts, key states and armed failure switches that an
        // earlier test left behind. The window class is registered before CreateWindow names it.
        headless::ResetWindows();
        headless::ResetClocks();
        headless::ResetInput();
        RegisterWindowClass("Plain", DefWindowProc, 0);
        window = CreateWindow("Plain", "game", WS_CAPTION | WS_VISIBLE, 0, 10, 10, 300, 200, 0);
        system = CreateInputSystem();
        // Every helper passes this system on, so the test stops here if it could not be created.
        ASSERT_NE(system, nullptr);
    }
    void TearDown() override {
        // Devices are released before the system that made them. A test that releases a device
        // itself must also remove it from this list.
        for (InputDevice* device : devices) ReleaseInputDevice(device);
        ReleaseInputSystem(system);
        // Both counts must reach zero once everything is released. This catches a device or system
        // that release left live.
        EXPECT_EQ(headless::LiveInputDevices(), 0);
        EXPECT_EQ(headless::LiveInputSystems(), 0);
        // The input state is reset only after the counts are checked, so failure switches such as
        // FailInputSystem do not reach the next test.
        headless::ResetInput();
        headless::ResetWindows();
    }

    // EXPECT is used rather than ASSERT because gtest's ASSERT cannot return from a function that
    // returns a value. A null device is therefore still recorded and returned.
    InputDevice* Device(InputDeviceKind kind, uint32_t flags = kForeground) {
        InputDevice* device = CreateInputDevice(system, kind);
        EXPECT_NE(device, nullptr);
        devices.push_back(device);
        EXPECT_EQ(SetInputCooperativeLevel(device, window, flags), DI_OK);
        return device;
    }
    // An acquired mouse whose buffer holds `size` events.
    InputDevice* Mouse(uint32_t size, uint32_t flags = kForeground) {
        // The cooperative level is set inside Device and the buffer size is set before Acquire, so
        // each test starts with an acquired mouse and an empty buffer of that size.
        InputDevice* mouse = Device(InputDeviceKind::Mouse, flags);
        EXPECT_EQ(SetBufferSize(mouse, size), DI_OK);
        EXPECT_EQ(Acquire(mouse), DI_OK);
        return mouse;
    }
    void LoseForeground() {
        // A window belonging to another program takes desktop focus. The ASSERT guards the tests
        // that depend on foreground devices being lost.
        WindowHandle other = headless::CreateOtherProgramWindow("other");
        headless::GiveDesktopFocus(other);
        ASSERT_NE(GetForegroundWindow(), window);
    }

    WindowHandle window = 0;
    InputSystem* system = nullptr;
    std::vector<InputDevice*> devices;
};

struct Read {
    InputResult result;
    std::vector<MouseEvent> events;
};

// count goes in holding the capacity and comes back holding how many events were delivered. The
// resize trims the unused slots. The default room of 64 is larger than any buffer these tests set,
// so one read drains the mouse.
Read ReadMouse(InputDevice* mouse, uint32_t room = 64) {
    std::vector<MouseEvent> events(room);
    uint32_t count = room;
    InputResult result = GetMouseData(mouse, events.data(), &count);
    events.resize(count);
    return Read{result, events};
}

TEST_F(Input, KeyboardReadsTheWholeKeyStateOnlyWhileAcquired) {
    InputDevice* keyboard = Device(InputDeviceKind::Keyboard);
    uint8_t state[256];
    // Reading before Acquire fails rather than returning a stale state.
    EXPECT_EQ(GetKeyboardState(keyboard, state), DIERR_NOTACQUIRED);

    // A key held before the device is acquired reads down: the keyboard is one.
    headless::PressKey(DIK_SPACE);
    EXPECT_EQ(Acquire(keyboard), DI_OK);
    headless::PressKey(DIK_RCONTROL);
    // Codes outside 0..255 must be ignored, not written past the 256-byte state array.
    headless::PressKey(256);  // not a key: ignored
    headless::PressKey(-1);
    ASSERT_EQ(GetKeyboardState(keyboard, state), DI_OK);
    // All 256 entries are checked: 0x80 for the two held keys and 0 everywhere else. This proves
    // the out-of-range presses touched nothing.
    for (int32_t code = 0; code < 256; ++code) {
        bool down = code == DIK_SPACE || code == DIK_RCONTROL;
        EXPECT_EQ(state[code], down ? 0x80 : 0) << code;
    }
    headless::ReleaseKey(DIK_SPACE);
    ASSERT_EQ(GetKeyboardState(keyboard, state), DI_OK);
    EXPECT_EQ(state[DIK_SPACE], 0);
    EXPECT_EQ(state[DIK_RCONTROL], 0x80);

    EXPECT_EQ(Unacquire(keyboard), DI_OK);
    EXPECT_EQ(GetKeyboardState(keyboard, state), DIERR_NOTACQUIRED);
}

TEST_F(Input, ReadingPumpsTheOutsideEventsFirst) {
    InputDevice* keyboard = Device(InputDeviceKind::Keyboard);
    InputDevice* mouse = Mouse(8);
    ASSERT_EQ(Acquire(keyboard), DI_OK);
    // The hook presses Escape and moves the mouse only when a read pumps outside events. Seeing
    // both in the reads therefore shows that the pump runs before the state is read.
    headless::SetPumpHook([](int32_t) {
        headless::PressKey(DIK_ESCAPE);
        headless::MoveMouse(3, 0);
    });
    uint8_t state[256];
    ASSERT_EQ(GetKeyboardState(keyboard, state), DI_OK);
    EXPECT_EQ(state[DIK_ESCAPE], 0x80);
    Read read = ReadMouse(mouse);
    EXPECT_EQ(read.result, DI_OK);
    EXPECT_FALSE(read.events.empty());
}

TEST_F(Input, ForegroundDeviceIsLostWithItsWindowAndAcquiredOnlyInTheForeground) {
    InputDevice* keyboard = Device(InputDeviceKind::Keyboard);
    InputDevice* mouse = Mouse(8);
    InputDevice* background =
        Device(InputDeviceKind::Keyboard, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    ASSERT_EQ(Acquire(keyboard), DI_OK);
    ASSERT_EQ(Acquire(background), DI_OK);

    LoseForeground();
    headless::MoveMouse(1, 1);  // the mouse is lost at this feed; the motion is not kept
    uint8_t state[256];
    // The first read after the loss reports DIERR_INPUTLOST once; from then on the device reads as
    // unacquired.
    EXPECT_EQ(GetKeyboardState(keyboard, state), DIERR_INPUTLOST);
    EXPECT_EQ(GetKeyboardState(keyboard, state), DIERR_NOTACQUIRED);
    EXPECT_EQ(ReadMouse(mouse).result, DIERR_INPUTLOST);
    EXPECT_EQ(ReadMouse(mouse).result, DIERR_NOTACQUIRED);
    EXPECT_EQ(GetKeyboardState(background, state), DI_OK);
    // While another program's window has the foreground, a foreground device cannot be reacquired.
    EXPECT_EQ(Acquire(keyboard), DIERR_OTHERAPPHASPRIO);

    headless::GiveDesktopFocus(window);
    EXPECT_EQ(Acquire(keyboard), DI_OK);
    EXPECT_EQ(GetKeyboardState(keyboard, state), DI_OK);
    EXPECT_EQ(Acquire(mouse), DI_OK);
    Read read = ReadMouse(mouse);
    EXPECT_EQ(read.result, DI_OK);
    // The read is empty because motion fed while the mouse was lost was not kept.
    EXPECT_TRUE(read.events.empty());
}

TEST_F(Input, MouseEventsCarryOffsetDataTimeAndSequence) {
    InputDevice* mouse = Mouse(16);
    headless::SetTickCount(500);
    headless::MoveMouse(-5, 7);
    headless::MoveMouse(0, 2);  // a zero axis gives no event
    headless::SetTickCount(510);
    headless::TurnWheel(-int32_t{kWheelUnitsPerStep});
    headless::PressMouseButton(0);
    headless::PressMouseButton(2);
    headless::ReleaseMouseButton(1);
    headless::PressMouseButton(4);  // no such button
    headless::MoveMouse(0, 0);      // nothing at all

    Read read = ReadMouse(mouse);
    EXPECT_EQ(read.result, DI_OK);
    struct Expected {
        uint32_t offset;
        int32_t data;
        uint32_t time;
        uint32_t sequence;
    };
    // The move (-5, 7) gives an X and a Y event that share time 500 and sequence 1. The move (0,
    // 2) gives only a Y event, with sequence 2. One wheel step down gives -120, which is
    // -kWheelUnitsPerStep, at time 510. Presses give 0x80 and the release gives 0. Button 4 and
    // the (0, 0) move add nothing, which leaves seven events with sequences 1 to 6.
    const Expected expected[] = {
        {DIMOFS_X, -5, 500, 1},      {DIMOFS_Y, 7, 500, 1},          {DIMOFS_Y, 2, 500, 2},
        {DIMOFS_Z, -120, 510, 3},    {DIMOFS_BUTTON0, 0x80, 510, 4}, {DIMOFS_BUTTON2, 0x80, 510, 5},
        {DIMOFS_BUTTON1, 0, 510, 6},
    };
    ASSERT_EQ(read.events.size(), std::size(expected));
    for (size_t i = 0; i < read.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.events[i].offset, expected[i].offset);
        // data is unsigned, so it is cast to compare negative motions.
        EXPECT_EQ(static_cast<int32_t>(read.events[i].data), expected[i].data);
        EXPECT_EQ(read.events[i].timeStamp, expected[i].time);
        EXPECT_EQ(read.events[i].sequence, expected[i].sequence);
    }
    // A read removes the events it returns.
    EXPECT_TRUE(ReadMouse(mouse).events.empty());
}

TEST_F(Input, MouseBufferKeepsWhatFitsReportsTheOverflowOnceAndEmptiesOnAcquire) {
    InputDevice* mouse = Mouse(3);
    // The buffer holds three events, so it keeps the moves 1, 2 and 3 and drops 4 and 5.
    for (int32_t i = 1; i <= 5; ++i) headless::MoveMouse(i, 0);

    // A smaller read leaves the rest for the next one.
    Read first = ReadMouse(mouse, 2);
    // The overflow is reported on this first read even though the read takes only two events. The
    // next read returns the remaining event with DI_OK, so the overflow is reported only once.
    EXPECT_EQ(first.result, DI_BUFFEROVERFLOW);
    ASSERT_EQ(first.events.size(), 2u);
    EXPECT_EQ(first.events[0].data, 1u);
    EXPECT_EQ(first.events[1].data, 2u);
    Read second = ReadMouse(mouse);
    EXPECT_EQ(second.result, DI_OK);
    ASSERT_EQ(second.events.size(), 1u);
    EXPECT_EQ(second.events[0].data, 3u);

    // Events of an unacquired device are not kept; acquiring drops the old ones.
    headless::MoveMouse(9, 0);
    EXPECT_EQ(Unacquire(mouse), DI_OK);
    headless::MoveMouse(10, 0);
    for (int32_t i = 0; i < 4; ++i) headless::MoveMouse(1, 0);  // overflowing, unseen
    EXPECT_EQ(Acquire(mouse), DI_OK);
    headless::MoveMouse(11, 0);
    Read after = ReadMouse(mouse);
    EXPECT_EQ(after.result, DI_OK);
    ASSERT_EQ(after.events.size(), 1u);
    EXPECT_EQ(after.events[0].data, 11u);
}

TEST_F(Input, FailuresAndBadArgumentsAreReported) {
    InputDevice* keyboard = Device(InputDeviceKind::Keyboard);
    InputDevice* mouse = Device(InputDeviceKind::Mouse);
    uint32_t units = 0;
    EXPECT_EQ(GetWheelGranularity(mouse, &units), DI_OK);
    EXPECT_EQ(units, kWheelUnitsPerStep);

    struct Level {
        WindowHandle window;
        uint32_t flags;
    };
    // The invalid levels are: foreground without choosing exclusive or non-exclusive; both
    // exclusive and non-exclusive; neither foreground nor background; both foreground and
    // background; no window; and a handle that names no window.
    const Level bad[] = {
        {window, DISCL_FOREGROUND},
        {window, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND},
        {window, DISCL_NONEXCLUSIVE},
        {window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND},
        {0, kForeground},
        {window + 1000, kForeground},
    };
    for (const Level& level : bad)
        EXPECT_EQ(SetInputCooperativeLevel(mouse, level.window, level.flags), DIERR_INVALIDPARAM)
            << level.flags;

    // Each operation on the wrong kind of device, or on none.
    uint8_t state[256];
    MouseEvent events[4];
    uint32_t count = 4;
    EXPECT_EQ(GetKeyboardState(mouse, state), DIERR_INVALIDPARAM);
    EXPECT_EQ(GetMouseData(keyboard, events, &count), DIERR_INVALIDPARAM);
    EXPECT_EQ(SetBufferSize(keyboard, 24), DIERR_INVALIDPARAM);
    EXPECT_EQ(GetWheelGranularity(keyboard, &units), DIERR_INVALIDPARAM);
    EXPECT_EQ(GetKeyboardState(nullptr, state), DIERR_INVALIDPARAM);
    EXPECT_EQ(GetMouseData(mouse, nullptr, &count), DIERR_INVALIDPARAM);
    EXPECT_EQ(Acquire(nullptr), DIERR_INVALIDPARAM);

    headless::FailWheelGranularity(true);
    units = 7;
    // A failed call must leave units holding the 7 it was given.
    EXPECT_NE(GetWheelGranularity(mouse, &units), DI_OK);
    EXPECT_EQ(units, 7u);
    headless::FailKeyboardDevice(true);
    EXPECT_EQ(CreateInputDevice(system, InputDeviceKind::Keyboard), nullptr);
    headless::FailMouseDevice(true);
    EXPECT_EQ(CreateInputDevice(system, InputDeviceKind::Mouse), nullptr);
    EXPECT_EQ(CreateInputDevice(nullptr, InputDeviceKind::Mouse), nullptr);
    headless::FailInputSystem(true);
    EXPECT_EQ(CreateInputSystem(), nullptr);
    // The failed creations leave only the fixture's two devices and its one system live.
    EXPECT_EQ(headless::LiveInputDevices(), 2);
    EXPECT_EQ(headless::LiveInputSystems(), 1);
}

TEST_F(Input, AnExclusiveMouseIsReportedToTheBackendWhileAcquired) {
    EXPECT_EQ(ExclusiveMouseWindow(), 0);
    InputDevice* shared = Mouse(4);
    EXPECT_EQ(ExclusiveMouseWindow(), 0);
    ReleaseInputDevice(shared);
    // The list is cleared so that TearDown does not release the shared mouse a second time.
    devices.clear();

    InputDevice* exclusive = Mouse(4, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    EXPECT_EQ(ExclusiveMouseWindow(), window);
    LoseForeground();
    // Losing the foreground unacquires the exclusive mouse, and the backend then reports no
    // exclusive window.
    EXPECT_EQ(ExclusiveMouseWindow(), 0);
    headless::GiveDesktopFocus(window);
    EXPECT_EQ(Acquire(exclusive), DI_OK);
    EXPECT_EQ(ExclusiveMouseWindow(), window);
    Unacquire(exclusive);
    EXPECT_EQ(ExclusiveMouseWindow(), 0);
}

}  // namespace
