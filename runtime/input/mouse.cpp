// mouse: buffered mouse events made into a per-frame state: a position kept
// inside the screen, the motion of the last read, the wheel and three buttons.
//
// The mouse is taken only while the screen has the focus and the caller has
// not given it back. On a windowed screen the desktop's cursor is confined to
// the screen's area, hidden, and moved along with the position, so that it
// reappears where the player left it; on a full screen the device is taken
// exclusively. Depends on: screen (window, size, placement, focus),
// platform/input/input.h, platform/windows/windows.h (the cursor).
#include <cstdint>

#include "platform/input/input.h"          // the mouse device and its events
#include "platform/system/clamp.h"         // ClampTo32, ClampWithin
#include "platform/windows/windows.h"      // GetWindowRect, ClipCursor, ShowCursor, SetCursorPos
#include "runtime/input/input.h"           // what this file implements
#include "runtime/input/input_internal.h"  // UseInputLibrary, UnacquireMouse
#include "runtime/screen/screen.h"         // the screen's window, size, placement and focus

namespace {

constexpr uint32_t kBufferedEvents = 24;

struct MouseState {
    int32_t x;  // 0 to screen width - 1
    int32_t y;
    int32_t motionX;  // of the last read
    int32_t motionY;
    int32_t wheel;  // device units of the last read
    int32_t left;   // 1 down, 0 up
    int32_t right;
    int32_t middle;
    int32_t granularity;  // device units per wheel step; 0 until first acquired
};

// 1: set up and acquire at the next read; 2: acquired.
enum Acquisition : int32_t { SetUp = 1, Acquired = 2 };

struct Mouse {
    MouseState state{};
    platform::InputDevice* device = nullptr;
    bool started = false;  // holds a use of the input library
    int32_t acquisition = SetUp;
    bool released = false;      // the caller gave the mouse back
    bool cursorVisible = true;  // false while this library hides the cursor
    // Each button as its last event left it (1 down). A read shows a button
    // down if it is held or went down since the last read, so that a click
    // quicker than a frame is not lost.
    int32_t held[3]{};
    platform::MouseEvent events[kBufferedEvents]{};
    platform::InputResult lastResult = platform::DI_OK;
};

Mouse mouse;

// The windowed screen's area on the desktop, from its window's outer
// rectangle and the screen's placement in it.
platform::Rect ScreenArea() {
    platform::Rect window{0, 0, 0, 0};
    platform::GetWindowRect(ScreenWindow(), &window);
    platform::Rect insets = ScreenInsets();
    platform::Rect area;
    area.left = platform::ClampTo32(int64_t{window.left} + insets.left);
    area.top = platform::ClampTo32(int64_t{window.top} + insets.top);
    if (ScreenStretched()) {
        area.right = platform::ClampTo32(int64_t{window.right} - insets.right);
        area.bottom = platform::ClampTo32(int64_t{window.bottom} - insets.bottom);
    } else {
        area.right = platform::ClampTo32(int64_t{area.left} + ScreenWidth());
        area.bottom = platform::ClampTo32(int64_t{area.top} + ScreenHeight());
    }
    return area;
}

// Takes the device. What the buttons did while it was not taken was never
// seen (a release in another window above all): they start up again, and the
// next press shows.
bool TakeDevice() {
    if (platform::Acquire(mouse.device) != platform::DI_OK) return false;
    mouse.state.left = mouse.state.right = mouse.state.middle = 0;
    mouse.held[0] = mouse.held[1] = mouse.held[2] = 0;
    return true;
}

// Binds the device to the screen window and takes it; on any failure the
// next read tries again.
void SetUpDevice() {
    uint32_t level = platform::DISCL_FOREGROUND | (ScreenIsWindowed() ? platform::DISCL_NONEXCLUSIVE
                                                                      : platform::DISCL_EXCLUSIVE);
    if (platform::SetInputCooperativeLevel(mouse.device, ScreenWindow(), level) != platform::DI_OK)
        return;
    if (platform::SetBufferSize(mouse.device, kBufferedEvents) != platform::DI_OK) return;
    if (!TakeDevice()) return;
    mouse.acquisition = Acquired;
    uint32_t units = 0;
    // A mouse without a wheel reports nothing on it: any granularity will do.
    if (platform::GetWheelGranularity(mouse.device, &units) == platform::DI_OK)
        mouse.state.granularity = platform::ClampTo32(units);
    else
        mouse.state.granularity = 1;
}

// Gives the mouse back to the desktop; the acquisition stage stays, so a
// later read takes the device again through its "not acquired" answer.
void FreeMouse() {
    if (!mouse.device) return;
    if (ScreenIsWindowed()) platform::ClipCursor(nullptr);
    if (!mouse.cursorVisible) {
        platform::ShowCursor(true);
        mouse.cursorVisible = true;
    }
    platform::Unacquire(mouse.device);
}

void UseEvents(uint32_t count) {
    int64_t motionX = 0, motionY = 0, wheel = 0;
    int32_t pressed[3] = {0, 0, 0};
    for (uint32_t i = 0; i < count; ++i) {
        const platform::MouseEvent& event = mouse.events[i];
        switch (event.offset) {
            case platform::DIMOFS_X:
                motionX += static_cast<int32_t>(event.data);
                break;
            case platform::DIMOFS_Y:
                motionY += static_cast<int32_t>(event.data);
                break;
            case platform::DIMOFS_Z:
                wheel += static_cast<int32_t>(event.data);
                break;
            case platform::DIMOFS_BUTTON0:
            case platform::DIMOFS_BUTTON1:
            case platform::DIMOFS_BUTTON2: {
                uint32_t button = event.offset - platform::DIMOFS_BUTTON0;
                mouse.held[button] = (event.data & 0x80) ? 1 : 0;
                pressed[button] |= mouse.held[button];
                break;
            }
            default:  // a fourth button: not used
                break;
        }
    }
    mouse.state.left = mouse.held[0] | pressed[0];
    mouse.state.right = mouse.held[1] | pressed[1];
    mouse.state.middle = mouse.held[2] | pressed[2];
    mouse.state.motionX = platform::ClampTo32(motionX);
    mouse.state.motionY = platform::ClampTo32(motionY);
    mouse.state.wheel = platform::ClampTo32(wheel);
    mouse.state.x = platform::ClampWithin(mouse.state.x + motionX, 0, ScreenWidth());
    mouse.state.y = platform::ClampWithin(mouse.state.y + motionY, 0, ScreenHeight());
}

}  // namespace

void UnacquireMouse() {
    if (mouse.device) platform::Unacquire(mouse.device);
}

int32_t OpenMouse() {
    platform::InputSystem* system = UseInputLibrary(mouse.started);
    if (!system) return 0;
    // Opened already: it stays as it is, with its one device.
    if (mouse.device) return 1;
    mouse.device = platform::CreateInputDevice(system, platform::InputDeviceKind::Mouse);
    if (!mouse.device) return 0;
    mouse.cursorVisible = true;
    mouse.acquisition = SetUp;
    mouse.released = false;
    return 1;
}

int32_t ReadMouse() {
    mouse.state.motionX = mouse.state.motionY = mouse.state.wheel = 0;
    if (!mouse.device) return 0;
    if (mouse.released || !ScreenHasFocus()) {
        FreeMouse();
        return 0;
    }
    bool windowed = ScreenIsWindowed();
    platform::Rect area{0, 0, 0, 0};
    if (windowed) {
        area = ScreenArea();
        platform::ClipCursor(&area);
        if (mouse.cursorVisible) {
            platform::ShowCursor(false);
            mouse.cursorVisible = false;
        }
    }
    if (mouse.acquisition == SetUp) SetUpDevice();

    uint32_t count = kBufferedEvents;
    mouse.lastResult = platform::GetMouseData(mouse.device, mouse.events, &count);
    switch (mouse.lastResult) {
        case platform::DI_OK:
            UseEvents(count);
            if (windowed)
                platform::SetCursorPos(platform::ClampTo32(int64_t{area.left} + mouse.state.x),
                                       platform::ClampTo32(int64_t{area.top} + mouse.state.y));
            return 1;
        case platform::DI_BUFFEROVERFLOW:
            // Releases may be among the lost events: the buttons the game acts
            // on must not stay down for ever.
            mouse.state.left = mouse.state.right = 0;
            mouse.held[0] = mouse.held[1] = 0;
            return 0;
        case platform::DIERR_INPUTLOST:
        case platform::DIERR_NOTACQUIRED:
            if (ScreenHasFocus()) TakeDevice();
            return 0;
        default:
            return 0;
    }
}

void SetMouseReleased(int32_t released) {
    if (released == 1) {
        mouse.acquisition = SetUp;
        mouse.released = true;
        FreeMouse();
    } else {
        mouse.released = false;
    }
}

void CloseMouse() {
    if (!mouse.started) return;
    platform::ClipCursor(nullptr);
    if (mouse.device) {
        if (!mouse.cursorVisible) platform::ShowCursor(true);
        platform::ReleaseInputDevice(mouse.device);
    }
    UnloadInputLibrary();
    mouse = Mouse{};
}

int32_t MousePositionX() {
    return mouse.state.x;
}
int32_t MousePositionY() {
    return mouse.state.y;
}
int32_t MouseMotionX() {
    return mouse.state.motionX;
}
int32_t MouseMotionY() {
    return mouse.state.motionY;
}

int32_t MouseWheelSteps() {
    int64_t granularity = mouse.state.granularity == 0 ? 1 : mouse.state.granularity;
    return platform::ClampTo32(int64_t{mouse.state.wheel} / granularity);
}

int32_t MouseButtonDown(int32_t button) {
    switch (button) {
        case 1:
            return mouse.state.left;
        case 2:
            return mouse.state.right;
        case 3:
            return mouse.state.middle;
        default:
            return 0;
    }
}

void SetMousePosition(int32_t x, int32_t y) {
    mouse.state.x = x;
    mouse.state.y = y;
}
