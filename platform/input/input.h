// input: a keyboard device and a mouse device.
//
// The keyboard gives 256 bytes of state by keyboard scan code (bit 7 set:
// down). The mouse gives buffered events: relative X, Y and wheel motion and
// three buttons. A device must be acquired before it is read; with foreground
// cooperation it can be acquired and read only while its window is the
// foreground window, and it is unacquired when the window loses it. The
// backend feeds both devices from the outside (see the Feed functions).
// Results are the usual input result codes. Depends on: windows.h.
#pragma once

#include <cstdint>

#include "platform/windows/windows.h"  // WindowHandle

namespace platform {

using InputResult = int32_t;
constexpr InputResult DI_OK = 0;
constexpr InputResult DI_BUFFEROVERFLOW = 1;
constexpr InputResult DIERR_NOTACQUIRED = static_cast<int32_t>(0x8007000C);
constexpr InputResult DIERR_INPUTLOST = static_cast<int32_t>(0x8007001E);
constexpr InputResult DIERR_INVALIDPARAM = static_cast<int32_t>(0x80070057);
constexpr InputResult DIERR_OTHERAPPHASPRIO = static_cast<int32_t>(0x80070005);

// Cooperative flags.
constexpr uint32_t DISCL_EXCLUSIVE = 0x01;
constexpr uint32_t DISCL_NONEXCLUSIVE = 0x02;
constexpr uint32_t DISCL_FOREGROUND = 0x04;
constexpr uint32_t DISCL_BACKGROUND = 0x08;
constexpr uint32_t DISCL_NOWINKEY = 0x10;

// Keyboard scan codes the runtime names (every key of a standard PC keyboard
// has one; extended keys have bit 7 set, e.g. right Control 0x9D).
constexpr int32_t DIK_ESCAPE = 0x01;
constexpr int32_t DIK_TAB = 0x0F;
constexpr int32_t DIK_RETURN = 0x1C;
constexpr int32_t DIK_LCONTROL = 0x1D;
constexpr int32_t DIK_LSHIFT = 0x2A;
constexpr int32_t DIK_RSHIFT = 0x36;
constexpr int32_t DIK_LMENU = 0x38;
constexpr int32_t DIK_SPACE = 0x39;
constexpr int32_t DIK_RCONTROL = 0x9D;
constexpr int32_t DIK_RMENU = 0xB8;

// Offsets of mouse events: the axes and the buttons.
constexpr uint32_t DIMOFS_X = 0;
constexpr uint32_t DIMOFS_Y = 4;
constexpr uint32_t DIMOFS_Z = 8;
constexpr uint32_t DIMOFS_BUTTON0 = 12;
constexpr uint32_t DIMOFS_BUTTON1 = 13;
constexpr uint32_t DIMOFS_BUTTON2 = 14;
constexpr uint32_t DIMOFS_BUTTON3 = 15;

struct MouseEvent {
    uint32_t offset;  // DIMOFS_
    uint32_t data;    // motion (signed) or button state (0x80: down)
    uint32_t timeStamp;
    uint32_t sequence;
};

enum class InputDeviceKind { Keyboard, Mouse };

struct InputSystem;
struct InputDevice;

// The input system; null when there is none.
InputSystem* CreateInputSystem();
void ReleaseInputSystem(InputSystem* system);
// Null when the device cannot be made.
InputDevice* CreateInputDevice(InputSystem* system, InputDeviceKind kind);
void ReleaseInputDevice(InputDevice* device);

InputResult SetInputCooperativeLevel(InputDevice* device, WindowHandle window, uint32_t flags);
// Mouse: how many events the buffer holds (more pending: DI_BUFFEROVERFLOW).
InputResult SetBufferSize(InputDevice* device, uint32_t events);
// Mouse: device units per wheel step.
InputResult GetWheelGranularity(InputDevice* device, uint32_t* units);
// Fails with DIERR_OTHERAPPHASPRIO while a foreground device's window is not
// the foreground window. Acquiring clears what was buffered before.
InputResult Acquire(InputDevice* device);
InputResult Unacquire(InputDevice* device);

// Keyboard: the state of all 256 keys; a key that went down since the last
// read (while acquired) reads down, even if it is up again. DIERR_NOTACQUIRED
// when not acquired; DIERR_INPUTLOST when the window lost the foreground
// since (the device is then unacquired).
InputResult GetKeyboardState(InputDevice* device, uint8_t state[256]);
// Mouse: takes up to *count buffered events, oldest first, and sets *count to
// how many. DI_BUFFEROVERFLOW when events were lost because the buffer was
// full (those that fitted are delivered and the overflow is cleared).
InputResult GetMouseData(InputDevice* device, MouseEvent* events, uint32_t* count);

// What the backend feeds in from the outside (ignored by devices that are not
// acquired).
void FeedKey(int32_t scanCode, bool down);
void FeedMouseMotion(int32_t dx, int32_t dy);
void FeedMouseWheel(int32_t units);
void FeedMouseButton(int32_t button, bool down);  // 0 left, 1 right, 2 middle
// The wheel's device units per step (the SDL backend gives 120 per notch).
constexpr uint32_t kWheelUnitsPerStep = 120;

// Game pads. The keyboard device sees a pad's buttons as the keys they stand
// for (the program's table, SetPadKeys), held while any pad or the keyboard
// holds them. Pads are told apart by a number of the backend's choosing.
enum class PadButton {
    A,  // the lower face button
    B,  // the right one
    X,  // the left one
    Y,  // the upper one
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,  // the triggers, pulled far enough (see FeedPadTrigger)
    RightTrigger,
};
enum class PadTrigger { Left, Right };
constexpr int kPadButtonCount = static_cast<int>(PadButton::RightTrigger) + 1;
// The key (scan code) each button stands for, by PadButton; 0: none. Until
// this is called no button stands for a key.
void SetPadKeys(const uint8_t keys[kPadButtonCount]);
void FeedPadButton(int32_t pad, PadButton button, bool down);
// A trigger's travel, 0 (let go) to kPadTriggerFull: it holds its button from
// half way down until it is back below a quarter, so that a finger resting
// near the middle does not make it chatter.
constexpr int32_t kPadTriggerFull = 32767;
void FeedPadTrigger(int32_t pad, PadTrigger trigger, int32_t travel);
// The pad is gone: whatever it held is let go.
void FeedPadRemoved(int32_t pad);

}  // namespace platform
