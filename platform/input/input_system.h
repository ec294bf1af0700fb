// input_system: what the common input code offers its backends and tests.
//
// The runtime never includes this: it sees input.h only. A backend asks here
// whether the mouse is taken exclusively (it then hides the cursor and reports
// relative motion only); tests make parts of the input service fail, count
// what is alive and start afresh. Depends on: input.h, windows.h.
#pragma once

#include <cstdint>

#include "platform/input/input.h"      // InputDeviceKind
#include "platform/windows/windows.h"  // WindowHandle

namespace platform {

// The key state that the pads hold (bit 7 for a held key) is added to `keys`.
void AddPadKeys(uint8_t keys[256]);
// Every pad is forgotten, with what it held, and the buttons stand for no key.
void ResetPads();
// A key went down: every acquired keyboard reads it down at its next read,
// even if it is let go before (a pad's button press comes this way too).
void LatchKeyPress(int32_t scanCode);

// The window of an acquired exclusive mouse device, 0 when there is none.
WindowHandle ExclusiveMouseWindow();

// What is made to fail: the input system's creation, a kind of device's
// creation, the wheel's granularity (a mouse without a wheel).
struct InputFailures {
    bool system = false;
    bool keyboard = false;
    bool mouse = false;
    bool wheelGranularity = false;
};
void SetInputFailures(const InputFailures& failures);

// Systems and devices made and not yet released.
int32_t LiveInputSystems();
int32_t LiveInputDevices();

// Lets every key go, clears the failures and the event numbering, and empties
// and unacquires the devices still alive (they stay valid). For tests.
void ResetInputSystem();

}  // namespace platform
